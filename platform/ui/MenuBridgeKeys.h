// Shortcut values (virtual-key code and modifier bits, see platform/rtl/KeyNames.h) and Qt
// keys: one fixed map, independent of the keyboard layout.
#pragma once
#include <QKeySequence>
#include <cstdint>

namespace ui {

// The virtual-key code of a Qt key (keypad keys when keypad is set); 0 when none matches. A
// shifted character names the key that carries it on the US layout ('!' the key 1, '+' the key
// =); a key outside the keypad never gives a keypad code.
uint8_t VirtualKeyFromQtKey(int qtKey, bool keypad = false);
// The Qt key of a virtual-key code; keypad is set for the numeric keypad's keys. 0 when none.
int QtKeyFromVirtualKey(uint8_t vk, bool* keypad = nullptr);
// A shortcut value from a key event's key and modifiers; 0 for a key without a code.
uint16_t ShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The key sequence of a shortcut value; empty for 0 or a key Qt cannot name.
QKeySequence KeySequenceFromShortCut(uint16_t shortCut);

} // namespace ui
