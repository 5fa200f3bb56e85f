/*
 * Converts between a RegKey tree and a line-based text store. FormatStore writes the header, then
 * the root's values, then each key depth-first as a "key" line holding its full quoted path,
 * followed by its values. ParseStore reads these lines back: each key line creates the keys along
 * its path and makes the last one current, and the value lines that follow land in it. Names match
 * without ASCII case through rtl::SameText.
 */
#include "platform/win/RegistryStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Text.h"

namespace win {

namespace {

const char kHeader[] = "ZENTREL-REGISTRY 1";

// Escapes backslash, quote and control bytes so every string stays on one line. A tab becomes \t,
// byte 0x01 becomes \x01, and bytes from 0x80 pass unchanged.
std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

void FormatKey(const RegKey& key, std::vector<std::string>& path, std::string& out)
{
    // The root has no key line. Its values follow the header directly.
    if (!path.empty()) {
        out += "key";
        for (const auto& p : path) out += " " + Quote(p);
        out += "\n";
    }
    for (const auto& v : key.values) {
        if (v.type == TRegDataType::rdInteger)
            out += "integer " + Quote(v.name) + " " + std::to_string(v.number) + "\n";
        else
            out += "string " + Quote(v.name) + " " + Quote(v.text) + "\n";
    }
    // Each key gets its own line even without values, so empty keys survive a round trip.
    for (const auto& sub : key.subkeys) {
        path.push_back(sub->name);
        FormatKey(*sub, path, out);
        path.pop_back();
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at pos (after blanks); false when there is none or it is broken.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& out)
{
    while (pos < line.size() && line[pos] == ' ') ++pos;
    // On success, pos ends just past the closing quote, ready for the next field.
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size()) return false;
        char e = line[pos++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Exactly two hex digits must follow \x, in either case.
            if (pos + 2 > line.size()) return false;
            int h = HexDigit(line[pos]), l = HexDigit(line[pos + 1]);
            if (h < 0 || l < 0) return false;
            out += static_cast<char>(h * 16 + l);
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    // Reaching the end of the line without a closing quote fails.
    return false;
}

bool AtEnd(const std::string& line, size_t pos)
{
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return pos == line.size();
}

} // namespace

// Moving the subkeys into pending keeps destruction iterative, so a deep tree does not nest
// destructor calls.
RegKey::~RegKey()
{
    // Every key below is taken out of its parent before the parent goes, so each destructor
    // that runs here finds no subkeys of its own.
    std::vector<std::unique_ptr<RegKey>> pending = std::move(subkeys);
    while (!pending.empty()) {
        std::unique_ptr<RegKey> key = std::move(pending.back());
        pending.pop_back();
        for (auto& sub : key->subkeys) pending.push_back(std::move(sub));
        key->subkeys.clear();
    }
}

RegKey* RegKey::FindSubKey(const std::string& n) const
{
    for (const auto& sub : subkeys)
        if (rtl::SameText(sub->name, n)) return sub.get();
    return nullptr;
}

// With path {"a","b"} and only "a" present, create appends "b" under "a" and sets *created.
// Without create, the result is nullptr. An empty path returns this key. created is only ever set
// to true.
RegKey* RegKey::Descend(const std::vector<std::string>& path, bool create, bool* created)
{
    RegKey* key = this;
    for (const auto& part : path) {
        RegKey* next = key->FindSubKey(part);
        if (!next) {
            if (!create) return nullptr;
            auto fresh = std::make_unique<RegKey>();
            fresh->name = part;
            next = fresh.get();
            key->subkeys.push_back(std::move(fresh));
            if (created) *created = true;
        }
        key = next;
    }
    return key;
}

const RegValue* RegKey::FindValue(const std::string& n) const
{
    for (const auto& v : values)
        if (rtl::SameText(v.name, n)) return &v;
    return nullptr;
}

void RegKey::SetValue(const RegValue& value)
{
    for (auto& v : values) {
        if (rtl::SameText(v.name, value.name)) {
            // The old spelling is kept: writing "COLOR" over "Color" leaves the name "Color".
            std::string keepName = v.name;
            v = value;
            v.name = keepName;
            return;
        }
    }
    // New values go at the end, so file order follows insertion order.
    values.push_back(value);
}

bool RegKey::RemoveValue(const std::string& n)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (rtl::SameText(it->name, n)) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

bool RegKey::RemoveSubKey(const std::string& n)
{
    for (auto it = subkeys.begin(); it != subkeys.end(); ++it) {
        if (rtl::SameText((*it)->name, n)) {
            subkeys.erase(it);
            return true;
        }
    }
    return false;
}

std::string FormatStore(const RegKey& root)
{
    std::string out = std::string(kHeader) + "\n";
    std::vector<std::string> path;
    FormatKey(root, path, out);
    return out;
}

bool ParseStore(const std::string& text, RegKey& root, std::string& error)
{
    // root is reset first, so after a failure it holds what was parsed before the bad line.
    root = RegKey{};
    RegKey* current = &root;
    size_t start = 0;
    int lineNo = 0;
    bool headerSeen = false;
    auto fail = [&](const std::string& what) {
        error = what + " in line " + std::to_string(lineNo);
        return false;
    };
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still read. A trailing newline adds no extra line.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!headerSeen) {
            // The header must be exactly the first line. Even a blank line before it fails.
            if (line != kHeader) return fail("missing header");
            headerSeen = true;
            continue;
        }
        if (line.empty()) continue;
        size_t sp = line.find(' ');
        std::string word = line.substr(0, sp);
        size_t pos = sp == std::string::npos ? line.size() : sp;
        if (word == "key") {
            std::vector<std::string> path;
            std::string part;
            while (!AtEnd(line, pos)) {
                if (!ReadQuoted(line, pos, part)) return fail("bad key name");
                // Empty names or names with a backslash could not be reached through SplitKey, so
                // they are refused.
                if (part.empty() || part.find('\\') != std::string::npos) return fail("bad key name");
                path.push_back(part);
                if (path.size() > MaxKeyDepth)
                    return fail("key nested deeper than " + std::to_string(MaxKeyDepth) + " levels");
            }
            if (path.empty()) return fail("key without name");
            // Key lines may repeat or extend earlier paths, because Descend reuses existing keys.
            current = root.Descend(path, true, nullptr);
        } else if (word == "string" || word == "integer") {
            RegValue v;
            if (!ReadQuoted(line, pos, v.name)) return fail("bad value name");
            if (word == "string") {
                // A string line must end after the text, though trailing blanks are allowed.
                if (!ReadQuoted(line, pos, v.text) || !AtEnd(line, pos)) return fail("bad string value");
            } else {
                v.type = TRegDataType::rdInteger;
                while (pos < line.size() && line[pos] == ' ') ++pos;
                std::string num = line.substr(pos);
                if (num.empty()) return fail("bad integer value");
                errno = 0;
                char* endp = nullptr;
                long long n = std::strtoll(num.c_str(), &endp, 10);
                // endp rejects trailing text such as "12x", and the range check rejects values
                // like 2147483648.
                if (errno != 0 || *endp != '\0' || n < INT32_MIN || n > INT32_MAX || num[0] == ' ')
                    return fail("bad integer value");
                v.number = static_cast<int32_t>(n);
            }
            // A value name repeated within one key overwrites the earlier value but keeps its
            // first spelling.
            current->SetValue(v);
        } else {
            return fail("unknown entry");
        }
    }
    if (!headerSeen && !text.empty()) return fail("missing header");
    return true;
}

} // namespace win
