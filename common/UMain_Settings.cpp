/*
 * Looks up, adds and rewrites lines of the settings list RecList, and loads it from a file; two
 * static helpers search any string list by line prefix. Keys are compared with rtl::SameText and
 * the first match wins, while AddRec and SaveToRec edit matching lines in place.
 */
#include "common/UMain_Settings.h"

#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Text.h"

namespace {

// The key of a value line: the text before the first "="; a line without "=" has none.
std::string KeyOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

} // namespace

std::string TUSettings::GetRec(const std::string& name) const
{
    for (const std::string& line : RecList.Items()) {
        if (Empty(line)) continue;
        // With an empty name, a bare switch line's empty key matches, and the whole line is
        // returned below.
        if (!rtl::SameText(KeyOf(line), name)) continue;
        const auto eq = line.find('=');
        return eq == std::string::npos ? line : line.substr(eq + 1);
    }
    return "";
}

void TUSettings::AddRec(const std::string& text)
{
    if (Empty(text)) return;
    // A switch word is its own key here, so adding it twice keeps one line.
    auto keyOrWord = [](const std::string& line) {
        const auto eq = line.find('=');
        return eq == std::string::npos ? line : line.substr(0, eq);
    };
    const std::string key = keyOrWord(text);
    for (std::string& line : RecList.Items()) {
        // Switches and keys share one set of names: adding "Log" replaces a line "Log=1", and
        // adding "Log=2" replaces a bare "Log".
        if (rtl::SameText(keyOrWord(line), key)) {
            line = text;
            return;
        }
    }
    RecList.Add(text);
}

bool TUSettings::SaveToRec(const std::string& name, const std::string& value)
{
    if (Empty(name) || Empty(value) || name.find('=') != std::string::npos) return false;
    bool changed = false;
    for (std::string& line : RecList.Items()) {
        // Switch words are skipped, so a switch never turns into a value line; unlike AddRec,
        // nothing is appended when no key matches.
        if (line.find('=') == std::string::npos) continue;
        if (rtl::SameText(KeyOf(line), name)) {
            line = name + "=" + value;
            changed = true;
        }
    }
    return changed;
}

void TUSettings::LoadRec(const std::string& fileName)
{
    RecList.Clear();
    if (!rtl::FileExists(fileName)) return;
    rtl::TStringList lines;
    // The file goes into a local list that is moved in only after LoadFromFile returned, so a
    // raise leaves the list as cleared above.
    lines.LoadFromFile(fileName);
    RecList = std::move(lines);
}

int TUSettings::IndexOfText(const rtl::TStringList& list, const std::string& prefix, bool last)
{
    int result = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (!rtl::StartsText(prefix, list[i])) continue;
        result = i;
        // With last set, the scan runs on to the end and keeps the latest match.
        if (!last) break;
    }
    return result;
}

int TUSettings::CountOfText(const rtl::TStringList& list, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : list.Items())
        if (rtl::StartsText(prefix, line)) ++n;
    return n;
}
