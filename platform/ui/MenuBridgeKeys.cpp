/*
 * Converts between Qt key codes and the 8-bit virtual-key codes kept in the low byte of a shortcut
 * value, and between Qt modifiers and the shortcut's Shift, Ctrl and Alt bits. Digits, letters and
 * function keys are mapped by arithmetic. All other keys go through kKeys. kShifted is used only
 * in the Qt-to-code direction, so that a shifted character resolves to the key that carries it.
 * ShortCutFromKey and KeySequenceFromShortCut wrap the two lookups and add the modifier bits. For
 * example, Shift+1 arrives as Key_Exclam and is stored as '1' with scShift, and it comes back as
 * Shift+Key_1.
 */
#include "platform/ui/MenuBridgeKeys.h"

#include "platform/rtl/KeyNames.h"

namespace ui {

namespace {

// One row of the two-way table. The keypad flag separates keypad operator keys from main-keyboard
// keys that Qt reports with the same key, such as Minus, which is 109 on the keypad and 189 on the
// main keyboard.
struct KeyPair {
    uint8_t vk;
    int key;
    bool keypad;
};

// Keys other than letters, digits and function keys.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace, false},    {9, Qt::Key_Tab, false},           {12, Qt::Key_Clear, false},
    {13, Qt::Key_Return, false},      {19, Qt::Key_Pause, false},        {20, Qt::Key_CapsLock, false},
    {27, Qt::Key_Escape, false},      {32, Qt::Key_Space, false},        {33, Qt::Key_PageUp, false},
    {34, Qt::Key_PageDown, false},    {35, Qt::Key_End, false},          {36, Qt::Key_Home, false},
    {37, Qt::Key_Left, false},        {38, Qt::Key_Up, false},           {39, Qt::Key_Right, false},
    {40, Qt::Key_Down, false},        {45, Qt::Key_Insert, false},       {46, Qt::Key_Delete, false},
    {106, Qt::Key_Asterisk, true},    {107, Qt::Key_Plus, true},         {109, Qt::Key_Minus, true},
    {110, Qt::Key_Period, true},      {111, Qt::Key_Slash, true},        {144, Qt::Key_NumLock, false},
    {145, Qt::Key_ScrollLock, false}, {186, Qt::Key_Semicolon, false},   {187, Qt::Key_Equal, false},
    {188, Qt::Key_Comma, false},      {189, Qt::Key_Minus, false},       {190, Qt::Key_Period, false},
    {191, Qt::Key_Slash, false},      {192, Qt::Key_QuoteLeft, false},   {219, Qt::Key_BracketLeft, false},
    {220, Qt::Key_Backslash, false},  {221, Qt::Key_BracketRight, false}, {222, Qt::Key_Apostrophe, false},
};

struct ShiftedKey {
    uint8_t vk;
    int key;
};

// The shifted characters of the US layout, each named by the key that carries it: Shift+1
// arrives as '!', Shift+= as '+'. A '+' or '*' outside the keypad is the main keyboard's key.
constexpr ShiftedKey kShifted[] = {
    {'1', Qt::Key_Exclam},     {'2', Qt::Key_At},           {'3', Qt::Key_NumberSign},
    {'4', Qt::Key_Dollar},     {'5', Qt::Key_Percent},      {'6', Qt::Key_AsciiCircum},
    {'7', Qt::Key_Ampersand},  {'8', Qt::Key_Asterisk},     {'9', Qt::Key_ParenLeft},
    {'0', Qt::Key_ParenRight}, {186, Qt::Key_Colon},        {187, Qt::Key_Plus},
    {188, Qt::Key_Less},       {189, Qt::Key_Underscore},   {190, Qt::Key_Greater},
    {191, Qt::Key_Question},   {192, Qt::Key_AsciiTilde},   {219, Qt::Key_BraceLeft},
    {220, Qt::Key_Bar},        {221, Qt::Key_BraceRight},   {222, Qt::Key_QuoteDbl},
};

} // namespace

uint8_t VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    // Keypad digits are 96 plus the digit, and main digits are their ASCII code. Key_7 gives 103
    // with keypad set and '7' without it.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint8_t>(keypad ? 96 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint8_t>('A' + (qtKey - Qt::Key_A));
    // F1 to F24 take codes 112 to 135, so F5 gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint8_t>(112 + (qtKey - Qt::Key_F1));
    // Enter and Backtab reuse the codes of Return and Tab, whatever keypad says.
    if (qtKey == Qt::Key_Enter) return 13;
    if (qtKey == Qt::Key_Backtab) return 9;
    // This first pass requires keypad to match, so Minus picks 109 on the keypad and 189 on the
    // main keyboard.
    for (const KeyPair& k : kKeys)
        if (k.key == qtKey && k.keypad == keypad) return k.vk;
    // Key_Asterisk and Key_Plus appear in kKeys only as keypad rows, so off the keypad they reach
    // kShifted here and give '8' and 187.
    if (!keypad) {
        for (const ShiftedKey& k : kShifted)
            if (k.key == qtKey) return k.vk;
        // A key found in neither table gives 0, which ShortCutFromKey treats as no shortcut.
        return 0;
    }
    // The keypad's other keys (Home, arrows, ... without Num Lock) are the main keys.
    for (const KeyPair& k : kKeys)
        if (k.key == qtKey) return k.vk;
    return 0;
}

int QtKeyFromVirtualKey(uint8_t vk, bool* keypad)
{
    // *keypad is cleared first so that every return leaves it defined; a null keypad pointer is
    // allowed.
    if (keypad) *keypad = false;
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    // Apart from kKeys rows, 96 to 105 are the only codes that set keypad.
    if (vk >= 96 && vk <= 105) {
        if (keypad) *keypad = true;
        return Qt::Key_0 + (vk - 96);
    }
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
    // Each code appears in only one kKeys row, so 109 gives keypad Minus and 189 gives main Minus.
    for (const KeyPair& k : kKeys) {
        if (k.vk != vk) continue;
        if (keypad) *keypad = k.keypad;
        return k.key;
    }
    return 0;
}

uint16_t ShortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const uint8_t vk = VirtualKeyFromQtKey(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    // Meta and any other modifier are dropped; a key with no code gives 0 whatever the modifiers
    // are.
    if (!vk) return 0;
    uint16_t value = vk;
    if (modifiers.testFlag(Qt::ShiftModifier)) value |= rtl::scShift;
    if (modifiers.testFlag(Qt::ControlModifier)) value |= rtl::scCtrl;
    if (modifiers.testFlag(Qt::AltModifier)) value |= rtl::scAlt;
    return value;
}

QKeySequence KeySequenceFromShortCut(uint16_t shortCut)
{
    bool keypad = false;
    // Only the low byte names the key; the modifier bits are tested separately below.
    const int key = QtKeyFromVirtualKey(static_cast<uint8_t>(shortCut & 0xFF), &keypad);
    if (!key) return {};
    Qt::KeyboardModifiers mods;
    if (shortCut & rtl::scShift) mods |= Qt::ShiftModifier;
    if (shortCut & rtl::scCtrl) mods |= Qt::ControlModifier;
    if (shortCut & rtl::scAlt) mods |= Qt::AltModifier;
    // The keypad flag becomes KeypadModifier, so keypad Plus (107) comes back as keypad Plus and
    // not as the main '+'.
    if (keypad) mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

} // namespace ui
