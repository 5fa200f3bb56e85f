/*
 * Converts between plain values and their forms in desktop entry files. DesktopExecValue quotes
 * each argument first and string-escapes the joined line last, so DesktopSplitExec must unescape
 * before it reads quotes. DesktopEntryText writes values untouched.
 */
#include "platform/win/DesktopEntry.h"

#include <cstring>

namespace win {

std::string DesktopEscapeString(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            // Only the blank at index 0 becomes \s and later blanks stay literal, e.g. " a b" ->
            // "\s a b".
            out += i == 0 ? "\\s" : " ";
            break;
        default: out += c;
        }
    }
    return out;
}

std::string DesktopUnescapeString(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing after it and is copied as it stands.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        switch (char e = value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += e;
        }
    }
    return out;
}

std::string DesktopExecArg(const std::string& arg)
{
    static const char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument is quoted so that it comes back as one empty argument. strchr also matches
    // the terminating NUL, which is why a '\0' byte is kept from counting as reserved.
    bool quote = arg.empty();
    for (char c : arg)
        if (std::strchr(kReserved, c) && c != '\0') quote = true;
    std::string out;
    if (quote) out += '"';
    for (char c : arg) {
        // '%' is doubled whether or not the argument is quoted, e.g. 50% -> 50%%.
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

std::string DesktopExecValue(const std::vector<std::string>& argv, const std::string& fieldCodes)
{
    std::string line;
    for (const auto& a : argv) {
        if (!line.empty()) line += ' ';
        line += DesktopExecArg(a);
    }
    // The field codes are appended after quoting, so "%f" stays a field code and is not turned
    // into "%%f".
    if (!fieldCodes.empty()) line += (line.empty() ? "" : " ") + fieldCodes;
    return DesktopEscapeString(line);
}

bool DesktopSplitExec(const std::string& value, std::vector<std::string>& argv)
{
    // Undo the string escapes first.
    const std::string line = DesktopUnescapeString(value);
    argv.clear();
    std::string cur;
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character literally, which undoes the
            // escapes DesktopExecArg added.
            if (c == '\\' && i + 1 < line.size()) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
                cur += '%';
                ++i;
            } else {
                cur += c;
            }
            continue;
        }
        // Outside quotes only a space separates arguments. A run of spaces makes no empty
        // arguments because inArg is already false.
        if (c == ' ') {
            if (inArg) argv.push_back(cur);
            cur.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            cur += '%';
            ++i;
        } else {
            cur += c;
        }
    }
    // When a quote is left open, argv keeps the arguments split before it.
    if (quoted) return false;
    if (inArg) argv.push_back(cur);
    return true;
}

std::string DesktopEntryText(const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "[Desktop Entry]\n";
    for (const auto& [k, v] : keys) text += k + "=" + v + "\n";
    return text;
}

} // namespace win
