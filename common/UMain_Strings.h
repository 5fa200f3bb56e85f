// The utility object's string and key-name routines.
#pragma once
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <string>

// Class-level routines: they use no field of the utility object and work without one.
struct TUStrings {
    // s with every fromChar replaced by toChar (byte for byte).
    static std::string ChangeChars(const std::string& s, char fromChar, char toChar);
    // The parts of s (cut at delim, a delimiter at the end giving an empty last part) without
    // the last n, joined by delim; empty when n is at least the number of parts. A negative n
    // counts as 0.
    static std::string LeftString(const std::string& s, char delim, int n);
    // The parts of s from the last down to part n, joined by delim in that order; empty when
    // n is past the last part. A negative n counts as 0.
    static std::string ReverseString(const std::string& s, char delim, int n);
    // s as a signed 32-bit integer (leading blanks, a sign, decimal digits or hexadecimal
    // after "$" or "0x"), or def when it is not a valid integer.
    static int StrToIntE(const std::string& s, int def);
    // The key code of a key name ("ESC", "pgup", "F5"), 0 for a name not known.
    static uint16_t VirtualKey(const std::string& keyName);
    // The texts of the common keyboard shortcuts, 199 of them.
    static rtl::TStringList ShortcutList();
};
