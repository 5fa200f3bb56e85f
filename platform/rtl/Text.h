// Byte-string helpers: ASCII-only case folding, as the programs compare names.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace rtl {

char LowerAscii(char c);
char UpperAscii(char c);
std::string LowerCase(const std::string& s);   // ASCII letters only
std::string UpperCase(const std::string& s);   // ASCII letters only
bool SameText(const std::string& a, const std::string& b);
bool StartsText(const std::string& prefix, const std::string& s);  // prefix of s, ignoring ASCII case
// s cut at every delim: k delimiters give k + 1 parts, empty ones included.
std::vector<std::string> SplitAt(const std::string& s, char delim);
// The number of bytes of the character that starts at i: a whole UTF-8 sequence (a lead byte
// 0xC2 to 0xF4 and its continuation bytes), else one byte (a text in the ANSI code page).
size_t CharLength(const std::string& s, size_t i);
// The first bytes of s, at most max of them, never ending inside a character as CharLength
// reads it: a UTF-8 text stays UTF-8, and an ANSI text is cut at any byte.
std::string CutUtf8(const std::string& s, size_t max);

} // namespace rtl
