/*
 * Keeps an INI file as an ordered list of sections, each an ordered list of key and value pairs.
 * The constructor parses the file once. Reads and writes then work on memory through the two Find
 * overloads, which return the first section whose name matches without regard to case. UpdateFile
 * writes the whole list back as one replacement, and nothing reaches the file before it is called.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"

namespace rtl {

namespace {

std::string Trim(const std::string& s)
{
    // Only spaces and tabs count as blanks; the parser never passes a line break to Trim.
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
bool HasBreak(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

} // namespace

TMemIniFile::TMemIniFile(const std::string& fileName) : fileName_(fileName)
{
    // A missing or unreadable file leaves an empty ini, which can still be filled and written.
    if (!FileExists(fileName)) return;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const Exception&) {
        return;
    }
    std::string text(bytes.begin(), bytes.end());
    Section* current = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = text.find_first_of("\r\n", i);
        if (e == std::string::npos) e = text.size();
        std::string line = Trim(text.substr(i, e - i));
        i = e;
        // CR, LF and CR LF each end one line; "\r\r" counts as two line ends, and the empty line
        // between them is skipped.
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[' && line.back() == ']') {
            std::string name = Trim(line.substr(1, line.size() - 2));
            // A repeated header reopens the earlier section, so its keys join the first one's.
            current = Find(name);
            if (!current) {
                sections_.push_back({name, {}});
                current = &sections_.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        // Lines before the first header and lines without "=" are dropped.
        if (!current || eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        bool dup = false;
        for (const auto& en : current->entries)
            if (SameText(en.key, key)) dup = true;   // the first one counts
        // Example: "[Main]", " Key = v ", "key=w" gives Main holding Key with value "v"; the third
        // line is dropped as a duplicate.
        if (!dup) current->entries.push_back({key, Trim(line.substr(eq + 1))});
    }
}

const TMemIniFile::Section* TMemIniFile::Find(const std::string& section) const
{
    for (const auto& s : sections_)
        if (SameText(s.name, section)) return &s;
    return nullptr;
}

TMemIniFile::Section* TMemIniFile::Find(const std::string& section)
{
    for (auto& s : sections_)
        if (SameText(s.name, section)) return &s;
    return nullptr;
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) const
{
    if (const Section* s = Find(section))
        for (const auto& en : s->entries)
            if (SameText(en.key, ident)) return en.value;
    return def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // Refused: CR, LF or NUL anywhere, an empty or padded key, "=" in the key, "]" in the section
    // name, a padded section name; each of these would read back differently from what was
    // written.
    if (HasBreak(value) || HasBreak(section) || HasBreak(ident) || Trim(ident).empty() || ident.find('=') != std::string::npos ||
        section.find(']') != std::string::npos || Trim(ident) != ident || Trim(section) != section)
        throw EIniFileException("Unable to write to " + fileName_);
    Section* s = Find(section);
    if (!s) {
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    for (auto& en : s->entries) {
        // An existing key keeps its first spelling; only its value changes.
        if (SameText(en.key, ident)) {
            en.value = value;
            return;
        }
    }
    s->entries.push_back({ident, value});
}

bool TMemIniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    if (const Section* s = Find(section))
        for (const auto& en : s->entries)
            if (SameText(en.key, ident)) return true;
    return false;
}

std::vector<std::string> TMemIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> keys;
    if (const Section* s = Find(section))
        for (const auto& en : s->entries) keys.push_back(en.key);
    return keys;
}

void TMemIniFile::EraseSection(const std::string& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (SameText(it->name, section)) {
            // Only the first match goes; the parser and WriteString both reuse an existing
            // section, so no second one of the same name exists.
            sections_.erase(it);
            return;
        }
    }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    if (Section* s = Find(section)) {
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
            if (SameText(it->key, ident)) {
                s->entries.erase(it);
                return;
            }
        }
    }
}

void TMemIniFile::UpdateFile() const
{
    std::string text;
    for (const auto& s : sections_) {
        // Each section becomes its header, its lines and a blank line; a section with no keys
        // still writes its header, so SectionExists survives a round trip.
        text += "[" + s.name + "]\r\n";
        for (const auto& en : s.entries) text += en.key + "=" + en.value + "\r\n";
        text += "\r\n";
    }
    try {
        WriteFileAtomic(fileName_, text.data(), text.size());
    } catch (const Exception&) {
        // Any failure of the write, whatever its class, reaches the caller as EIniFileException.
        throw EIniFileException("Unable to write to " + fileName_);
    }
}

} // namespace rtl
