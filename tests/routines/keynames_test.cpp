/*
 * Tests the conversions between a shortcut value, built by ShortCut from a key code and modifier
 * flags, and its text. Writing puts Shift, Ctrl and Alt in that order and gives empty text for a
 * key without a name. Reading accepts any modifier order and case, as well as a caret for Ctrl,
 * and returns 0 for text it cannot read.
 */
#include "platform/rtl/KeyNames.h"

#include <gtest/gtest.h>

namespace {

using namespace rtl;

TEST(KeyNames, ShortcutTextPutsModifiersInTheStandardOrder)
{
    const struct {
        uint16_t value;
        std::string text;
    } cases[] = {
        {0, ""},
        {ShortCut(vkF1, 0), "F1"},
        {ShortCut('A', scCtrl), "Ctrl+A"},
        {ShortCut(vkDelete, scShift | scCtrl | scAlt), "Shift+Ctrl+Alt+Del"},
        {ShortCut(vkPrior, scAlt), "Alt+PgUp"},
        {ShortCut(vkBack, scAlt), "Alt+BkSp"},
        {ShortCut(vkNumpad0 + 5, scCtrl), "Ctrl+5"},
        {ShortCut(135, 0), "F24"},
        {ShortCut(0xFF, scCtrl), ""},   // a key without a name has no text
    };
    for (const auto& c : cases) EXPECT_EQ(ShortCutToText(c.value), c.text) << c.value;
}

TEST(KeyNames, ReadingAcceptsAnyModifierOrderAndCase)
{
    const struct {
        std::string text;
        uint16_t value;
    } cases[] = {
        {"Ctrl+A", ShortCut('A', scCtrl)},
        {"alt+ctrl+shift+del", ShortCut(vkDelete, scShift | scCtrl | scAlt)},
        {"^F5", ShortCut(vkF1 + 4, scCtrl)},
        {"Ctrl+Ctrl+x", ShortCut('X', scCtrl)},
        {"pgdn", ShortCut(vkNext, 0)},
        {"Shift+5", ShortCut('5', scShift)},   // keypad digits read back as main-keyboard digits
        {"", 0},
        {"Ctrl+", 0},
        {"Ctrl+Nothing", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
}

TEST(KeyNames, EveryNamedKeyRoundTrips)
{
    // For each named key from 8 to 255, text to value to text must give the same text again. The
    // value itself may differ, since keypad digits read back as main-keyboard digits.
    for (int key = 8; key <= 255; ++key) {
        uint16_t value = ShortCut(static_cast<uint8_t>(key), scShift | scAlt);
        std::string text = ShortCutToText(value);
        if (text.empty()) continue;
        uint16_t back = TextToShortCut(text);
        EXPECT_EQ(ShortCutToText(back), text) << key;
    }
}

} // namespace
