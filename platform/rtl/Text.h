// Byte-string helpers: ASCII-only case folding, as the programs compare names.
#pragma once
#include <string>

namespace rtl {

char LowerAscii(char c);
char UpperAscii(char c);
std::string LowerCase(const std::string& s);   // ASCII letters only
std::string UpperCase(const std::string& s);   // ASCII letters only
bool SameText(const std::string& a, const std::string& b);
bool StartsText(const std::string& prefix, const std::string& s);  // prefix of s, ignoring ASCII case
std::string IntToStr(long long v);

} // namespace rtl
