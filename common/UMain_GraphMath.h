// The arithmetic of the picture routines: colours and the cells of an image strip. Qt-free.
#pragma once
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Graphics.h"

#include <cstdint>

// Integer division by zero, raised where the run time would have trapped.
class EDivByZero : public rtl::Exception {
public:
    EDivByZero() : rtl::Exception("Division by zero") {}
    const char* ClassName() const override { return "EDivByZero"; }
};

// An integer result that does not fit in 32 bits, raised where overflow checking would have.
class EIntOverflow : public rtl::Exception {
public:
    EIntOverflow() : rtl::Exception("Integer overflow") {}
    const char* ClassName() const override { return "EIntOverflow"; }
};

struct TGraphMath {
    static ui::TColor RGBtoColor(uint8_t R, uint8_t G, uint8_t B);
    // Each channel times Factor, rounded half to even and clamped to 0..255; the high byte
    // of Color is ignored.
    static ui::TColor ColorBright(ui::TColor Color, double Factor);
    // The rectangle of cell Index in a strip of Rect.Right x Rect.Bottom cells, Count to a
    // row (Vertical: to a column). EDivByZero when Count is 0; EIntOverflow when the cell's
    // row, column or an edge does not fit in 32 bits (Index INT_MIN with Count -1 included).
    static ui::TRect CellRect(const ui::TRect& Rect, int Index, int Count, bool Vertical);
};
