#include "common/UMain_GraphMath.h"

#include <cmath>

namespace {

uint8_t Scale(uint8_t channel, double factor)
{
    // nearbyint rounds half to even in the default rounding mode.
    const double v = std::nearbyint(channel * factor);
    if (!(v > 0)) return 0;   // also NaN
    if (v > 255) return 255;
    return static_cast<uint8_t>(v);
}

// The value as a 32-bit integer; EIntOverflow when it does not fit.
int Fit(int64_t v)
{
    if (v < INT32_MIN || v > INT32_MAX) throw EIntOverflow();
    return static_cast<int>(v);
}

} // namespace

ui::TColor TGraphMath::RGBtoColor(uint8_t R, uint8_t G, uint8_t B) { return ui::RGB(R, G, B); }

ui::TColor TGraphMath::ColorBright(ui::TColor Color, double Factor)
{
    return RGBtoColor(Scale(ui::GetRValue(Color), Factor), Scale(ui::GetGValue(Color), Factor),
                      Scale(ui::GetBValue(Color), Factor));
}

ui::TRect TGraphMath::CellRect(const ui::TRect& Rect, int Index, int Count, bool Vertical)
{
    if (Count == 0) throw EDivByZero();
    // Computed in 64 bits: INT_MIN div -1 and the edges of far cells exceed 32 bits, and
    // each value must come back into range.
    const int64_t q = Fit(int64_t{Index} / Count), r = int64_t{Index} % Count;
    const int64_t col = Vertical ? q : r, row = Vertical ? r : q;
    const int64_t w = Rect.Right, h = Rect.Bottom;
    return ui::TRect{Fit(col * w), Fit(row * h), Fit((col + 1) * w), Fit((row + 1) * h)};
}
