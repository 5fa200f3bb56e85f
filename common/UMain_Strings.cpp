/*
 * Splits and rejoins delimited text, converts numbers and key names, and lists shortcut texts.
 * LeftString and ReverseString cut s with rtl::SplitAt and rebuild the result through JoinPart,
 * which puts delim only between parts already joined.
 */
#include "common/UMain_Strings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/KeyNames.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <vector>

namespace {

// An empty part met while the result is still empty leaves no trace.
void JoinPart(std::string& result, const std::string& part, char delim)
{
    if (result.empty()) result = part;
    else result += delim + part;
}

} // namespace

std::string TUStrings::ChangeChars(const std::string& s, char fromChar, char toChar)
{
    std::string result = s;
    std::replace(result.begin(), result.end(), fromChar, toChar);
    return result;
}

std::string TUStrings::LeftString(const std::string& s, char delim, int n)
{
    std::vector<std::string> parts = rtl::SplitAt(s, delim);
    // Signed arithmetic, so an n above the part count gives a negative keep and no loop instead of
    // a wrapped size: "a/b/c" with n 1 keeps 2 parts and gives "a/b".
    long long keep = static_cast<long long>(parts.size()) - std::max(n, 0);
    std::string result;
    for (long long i = 0; i < keep; ++i) JoinPart(result, parts[static_cast<size_t>(i)], delim);
    return result;
}

std::string TUStrings::ReverseString(const std::string& s, char delim, int n)
{
    std::vector<std::string> parts = rtl::SplitAt(s, delim);
    long long first = std::max(n, 0);
    std::string result;
    // "a/b/c" with n 1 walks indices 2 and 1 and gives "c/b"; with n 3 the loop never runs.
    for (long long i = static_cast<long long>(parts.size()) - 1; i >= first; --i)
        JoinPart(result, parts[static_cast<size_t>(i)], delim);
    return result;
}

int TUStrings::StrToIntE(const std::string& s, int def)
{
    try {
        return rtl::StrToInt(s);
    } catch (const rtl::EConvertError&) {
        return def;
    }
}

uint16_t TUStrings::VirtualKey(const std::string& keyName)
{
    return rtl::VirtualKeyCode(keyName);
}

rtl::TStringList TUStrings::ShortcutList()
{
    rtl::TStringList list;
    const char* const modifiers[] = {"", "Ctrl+", "Alt+", "Shift+"};
    for (const char* m : modifiers)
        for (char d = '0'; d <= '9'; ++d) list.Add(m + std::string(1, d));
    for (const char* m : modifiers)
        for (int f = 1; f <= 12; ++f) list.Add(m + std::string("F") + std::to_string(f));
    for (const char* m : modifiers)
        for (char c = 'A'; c <= 'Z'; ++c) list.Add(m + std::string(1, c));
    for (const char* t : {"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del", "Alt+BkSp"}) list.Add(t);
    return list;
}
