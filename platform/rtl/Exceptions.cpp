/*
 * Throws the runtime's exception types with fixed message texts and parses integer text, raising
 * EConvertError on any text it refuses.
 */
#include "Exceptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace rtl {

void RaiseOpenError(const std::string& fileName) { throw EFOpenError("Cannot open file " + fileName); }
void RaiseCreateError(const std::string& fileName) { throw EFCreateError("Cannot create file " + fileName); }
void RaiseReadError() { throw EReadError("Stream read error"); }
void RaiseWriteError() { throw EWriteError("Stream write error"); }
void RaiseListError(int64_t index) { throw EListError("List index out of bounds (" + std::to_string(index) + ")"); }
void RaiseConvertError(const std::string& text) { throw EConvertError("'" + text + "' is not a valid integer value"); }
void RaiseRangeError() { throw ERangeError("Range check error"); }
void RaiseInOutError(int code) { throw EInOutError("I/O error " + std::to_string(code)); }

int StrToInt(const std::string& text)
{
    // Decimal, with an optional sign and "$" for hexadecimal, as the class library accepts.
    std::string s = text;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) { neg = s[i] == '-'; ++i; }
    int base = 10;
    if (i < s.size() && s[i] == '$') { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
    // A sign or prefix with no digits after it, or empty text, is refused.
    if (i >= s.size()) RaiseConvertError(text);
    long long v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else RaiseConvertError(text);
        v = v * base + d;
        // Capping at INT_MAX + 1 keeps v from overflowing long long and still lets "-2147483648"
        // through: v reaches 2147483648, and negation gives INT_MIN.
        if (v > (long long)INT_MAX + 1) RaiseConvertError(text);
    }
    if (neg) v = -v;
    // Positive "2147483648" passes the loop cap but fails here.
    if (v > INT_MAX || v < INT_MIN) RaiseConvertError(text);
    return static_cast<int>(v);
}

} // namespace rtl
