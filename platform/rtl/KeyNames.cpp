/*
 * Converts between virtual-key codes, key names and the text of menu shortcuts. KeyName names one
 * code from a switch, the digit and letter ranges, the numpad and function-key ranges, and
 * OtherKeyName last. ShortCutToText puts modifier words before that name, and TextToShortCut
 * inverts it by comparing the key text with KeyName of each code in turn. VirtualKeyCode stands
 * apart and uses only the fixed table kVirtualKeys.
 */
#include "KeyNames.h"

#include "Text.h"

#include <array>
#include <string_view>

namespace rtl {

namespace {

// Several names may share one code, as "BS", "BKSP" and "BACKSPACE" do.
struct NamedKey {
    std::string_view name;
    uint16_t code;
};

// The utility object's table of key names, as the programs spell them in settings.
constexpr std::array<NamedKey, 38> kVirtualKeys{{
    {"BKSP", 8},     {"BS", 8},      {"BACKSPACE", 8}, {"BREAK", 3},    {"CAPSLOCK", 20},
    {"CLEAR", 12},   {"DEL", 46},    {"DELETE", 46},   {"DOWN", 40},    {"SHIFT", 16},
    {"END", 35},     {"ENTER", 13},  {"ESC", 27},      {"ESCAPE", 27},  {"F1", 112},
    {"F2", 113},     {"F3", 114},    {"F4", 115},      {"F5", 116},     {"F6", 117},
    {"F7", 118},     {"F8", 119},    {"F9", 120},      {"F10", 121},    {"F11", 122},
    {"F12", 123},    {"HELP", 47},   {"HOME", 36},     {"INS", 45},     {"LEFT", 37},
    {"NUMLOCK", 144}, {"PGDN", 34},  {"PGUP", 33},     {"PRTSC", 42},   {"RIGHT", 39},
    {"SCROLLLOCK", 145}, {"TAB", 9}, {"UP", 38},
}};

// Names of the keys outside the fixed table, as a US keyboard layout names them.
std::string_view OtherKeyName(uint8_t key)
{
    // An empty view means the key has no name; KeyName passes it on as an empty string.
    switch (key) {
    case vkPause: return "Pause";
    case vkCapital: return "Caps Lock";
    case vkNumLock: return "Num Lock";
    case vkScroll: return "Scroll Lock";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num Del";
    case 111: return "Num /";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return {};
    }
}

// Consumes word from the front of rest when they match without regard to ASCII case; on a mismatch
// rest stays as it was, so the caller can try the next word.
bool TakePrefix(std::string_view& rest, std::string_view word)
{
    if (rest.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(rest[i]) != LowerAscii(word[i])) return false;
    rest.remove_prefix(word.size());
    return true;
}

} // namespace

std::string KeyName(uint8_t key)
{
    switch (key) {
    case vkBack: return "BkSp";
    case vkTab: return "Tab";
    case vkReturn: return "Enter";
    case vkEscape: return "Esc";
    case vkSpace: return "Space";
    case vkPrior: return "PgUp";
    case vkNext: return "PgDn";
    case vkEnd: return "End";
    case vkHome: return "Home";
    case vkLeft: return "Left";
    case vkUp: return "Up";
    case vkRight: return "Right";
    case vkDown: return "Down";
    case vkInsert: return "Ins";
    case vkDelete: return "Del";
    default: break;
    }
    if (key >= '0' && key <= '9') return std::string(1, char(key));
    if (key >= 'A' && key <= 'Z') return std::string(1, char(key));
    // Example: the code vkNumpad0 + 5 gives "5", the same name as the top-row digit.
    if (key >= vkNumpad0 && key <= vkNumpad0 + 9) return std::string(1, char('0' + key - vkNumpad0));
    // Example: 123 is vkF1 + 11, giving "F12".
    if (key >= vkF1 && key <= vkF24) return "F" + std::to_string(key - vkF1 + 1);
    return std::string(OtherKeyName(key));
}

std::string ShortCutToText(uint16_t shortCut)
{
    std::string name = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
    // A key with no name gives no text at all, even when modifier bits are set.
    if (name.empty()) return {};
    std::string text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + name;
}

uint16_t TextToShortCut(const std::string& text)
{
    if (text.empty()) return 0;
    std::string_view rest = text;
    uint16_t modifiers = 0;
    for (;;) {
        if (TakePrefix(rest, "Shift+")) modifiers |= scShift;
        else if (TakePrefix(rest, "Ctrl+") || TakePrefix(rest, "^")) modifiers |= scCtrl;
        else if (TakePrefix(rest, "Alt+")) modifiers |= scAlt;
        else break;
    }
    if (rest.empty()) return 0;
    // An int counter, since a uint8_t one would wrap after 255 and never end. Scanning upward lets
    // the lowest code win a shared name: "5" gives 53, the top-row digit, not the numpad key.
    // Example: "^s" leaves "s" with scCtrl, matches "S" at 83 and returns 0x4053.
    for (int key = 8; key <= 255; ++key) {
        std::string name = KeyName(static_cast<uint8_t>(key));
        if (!name.empty() && SameText(name, std::string(rest))) return ShortCut(static_cast<uint8_t>(key), modifiers);
    }
    return 0;
}

uint16_t VirtualKeyCode(const std::string& keyName)
{
    std::string upper = UpperCase(keyName);
    // Exact match after upper-casing, so "Esc" finds "ESC" but "Esc " with a trailing blank finds
    // nothing.
    for (const NamedKey& k : kVirtualKeys)
        if (k.name == upper) return k.code;
    return 0;
}

} // namespace rtl
