// Key names and the shortcut text of menus ("Shift+Ctrl+F1"), after the class library's.
// A shortcut is a 16-bit value: the low byte is the virtual-key code, and the bits scShift,
// scCtrl and scAlt add the modifiers; 0 means no shortcut.
#pragma once
#include <cstdint>
#include <string>

namespace rtl {

enum : uint16_t {
    scShift = 0x2000,
    scCtrl = 0x4000,
    scAlt = 0x8000,
    scNone = 0,
};

// Virtual-key codes the programs name.
enum : uint8_t {
    vkBack = 8, vkTab = 9, vkClear = 12, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18,
    vkPause = 19, vkCapital = 20, vkEscape = 27, vkSpace = 32, vkPrior = 33, vkNext = 34, vkEnd = 35,
    vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46,
    vkNumpad0 = 96, vkF1 = 112, vkF24 = 135, vkNumLock = 144, vkScroll = 145,
};

// The name of a key in shortcut texts ("BkSp", "PgUp", "A", "F12"); empty when the key has
// no name.
std::string KeyName(uint8_t key);

// A shortcut as text: "Shift+", "Ctrl+", "Alt+" for each modifier, in this order, then the
// key's name. Empty for 0 and for a key without a name.
std::string ShortCutToText(uint16_t shortCut);

// Reads a shortcut text: leading modifier words in any order and letter case ("^" stands for
// "Ctrl+"), then a key name compared without regard to case, taking the lowest key code with
// that name. Returns 0 for an empty text, an empty key name or a name that matches no key.
uint16_t TextToShortCut(const std::string& text);

// Builds a shortcut value from a key code and modifier bits.
inline uint16_t ShortCut(uint8_t key, uint16_t modifiers) { return static_cast<uint16_t>(key | modifiers); }

// The key codes of the utility object's key-name table ("ESC", "PGUP", "F5", ...); the name
// is compared after upper-casing its ASCII letters. 0 for a name not in the table.
uint16_t VirtualKeyCode(const std::string& keyName);

} // namespace rtl
