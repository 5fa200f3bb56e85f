/*
 * Text helpers with ASCII-only case folding, plus splitting and cutting. CutUtf8 walks the string
 * one character at a time with CharLength, so a cut falls only between whole sequences. Any byte
 * that does not start a complete, well-formed sequence counts as a one-byte character.
 */
#include "Text.h"

namespace rtl {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string LowerCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r) c = LowerAscii(c);
    return r;
}

std::string UpperCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r) c = UpperAscii(c);
    return r;
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool StartsText(const std::string& prefix, const std::string& s)
{
    // Only the first prefix.size() bytes of s are compared, and an empty prefix always matches.
    return s.size() >= prefix.size() && SameText(prefix, s.substr(0, prefix.size()));
}

std::vector<std::string> SplitAt(const std::string& s, char delim)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (c == delim) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is pushed after the loop, so "" gives one empty part and "a," gives "a" and
    // "".
    parts.push_back(part);
    return parts;
}

size_t CharLength(const std::string& s, size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    // For example, lead 0xE2 gives 3, while 0xC0, 0xC1 and 0xF5 to 0xFF fall to 1.
    const size_t n = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    // A sequence cut off by the end of s, or one with a byte not of the form 10xxxxxx, counts as a
    // single byte.
    if (n == 1 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

std::string CutUtf8(const std::string& s, size_t max)
{
    if (s.size() <= max) return s;
    size_t n = 0;
    while (n < s.size()) {
        const size_t next = n + CharLength(s, n);
        // Example: "a" followed by C3 A9, with max 2. The 'a' ends at 1, but the two-byte
        // character would end at 3, so the result is "a".
        if (next > max) break;
        n = next;
    }
    return s.substr(0, n);
}

} // namespace rtl
