// Colour arithmetic and the cells of an image strip.
#include "common/UMain_GraphMath.h"

#include <gtest/gtest.h>

#include <climits>

TEST(GraphMath, RGBtoColorPutsRedLowAndBlueHigh)
{
    EXPECT_EQ(TGraphMath::RGBtoColor(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(TGraphMath::RGBtoColor(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(TGraphMath::RGBtoColor(0x12, 0x34, 0x56), 0x563412u);
}

TEST(GraphMath, ColorBrightRoundsHalfToEvenAndClamps)
{
    struct Case { ui::TColor color; double factor; ui::TColor expected; };
    const Case cases[] = {
        {0x808080, 2.0, 0xFFFFFF},      // 256 clamps to 255
        {0x0A0A0A, 0.25, 0x020202},     // 2.5 goes to 2
        {0x0E0E0E, 0.25, 0x040404},     // 3.5 goes to 4
        {0x0B0B0B, 0.5, 0x060606},      // 5.5 goes to 6
        {0xFFFFFF, -1.0, 0x000000},
        {0x102030, 0.0, 0x000000},
        {0x102030, 1.0, 0x102030},
        {0xFF102030, 1.0, 0x102030},    // a system colour's high byte is ignored
        {0x00FF80, 1.5, 0x00FFC0},      // channels apart: 128*1.5 = 192, 255 clamps
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGraphMath::ColorBright(c.color, c.factor), c.expected) << std::hex << c.color << " x " << c.factor;
}

TEST(GraphMath, CellRectOfAStrip)
{
    const ui::TRect cell{0, 0, 16, 16};
    struct Case { int index, count; bool vertical; ui::TRect expected; };
    const Case cases[] = {
        {5, 4, false, {16, 16, 32, 32}},
        {5, 4, true, {16, 16, 32, 32}},
        {2, 4, false, {32, 0, 48, 16}},
        {2, 4, true, {0, 32, 16, 48}},
        {0, 1, false, {0, 0, 16, 16}},
        {7, 3, false, {16, 32, 32, 48}},
        {7, 3, true, {32, 16, 48, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGraphMath::CellRect(cell, c.index, c.count, c.vertical), c.expected)
            << c.index << "/" << c.count << (c.vertical ? " vertical" : "");
    EXPECT_EQ(TGraphMath::CellRect({0, 0, 10, 20}, 3, 2, false), (ui::TRect{10, 20, 20, 40}));   // non-square cells
    EXPECT_THROW(TGraphMath::CellRect(cell, 3, 0, false), EDivByZero);
}

// Extreme indexes, counts and cell sizes: a rectangle when every edge fits in 32 bits, else
// an overflow error; never a trap or a wrapped value.
TEST(GraphMath, CellRectOfExtremeValuesFitsOrRaises)
{
    struct Case { ui::TRect cell; int index, count; bool vertical; ui::TRect expected; bool overflows; };
    const ui::TRect c16{0, 0, 16, 16};
    const Case cases[] = {
        {c16, INT_MIN, -1, false, {}, true},               // the quotient itself is 2^31
        {c16, INT_MIN, -1, true, {}, true},
        {{0, 0, 0, 0}, INT_MIN, -1, false, {}, true},      // even for an empty cell
        {c16, INT_MIN, 1, false, {}, true},                // row INT_MIN times 16
        {c16, INT_MAX, 1, true, {}, true},
        {{0, 0, 1, 1}, INT_MAX, 1, false, {}, true},       // the bottom edge is INT_MAX + 1
        {{0, 0, INT_MAX, 1}, 1, 2, false, {}, true},       // the right edge is 2 * INT_MAX
        {c16, INT_MAX, INT_MAX, false, {0, 16, 16, 32}, false},
        {{0, 0, 1, 1}, INT_MIN, INT_MAX, false, {-1, -1, 0, 0}, false},
        {{0, 0, 1, 1}, INT_MAX - 1, 1, false, {0, INT_MAX - 1, 1, INT_MAX}, false},
        {c16, 5, -4, false, {16, -16, 32, 0}, false},      // negative counts truncate toward zero
        {c16, -5, 4, true, {-16, -16, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.count << (c.vertical ? " vertical" : ""));
        if (c.overflows) {
            try {
                TGraphMath::CellRect(c.cell, c.index, c.count, c.vertical);
                ADD_FAILURE() << "no error";
            } catch (const EIntOverflow& e) {
                EXPECT_STREQ(e.what(), "Integer overflow");
            }
        } else {
            EXPECT_EQ(TGraphMath::CellRect(c.cell, c.index, c.count, c.vertical), c.expected);
        }
    }
}
