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
    const int w = Rect.Right, h = Rect.Bottom;
    const int q = Index / Count, r = Index % Count;
    if (Vertical) return ui::TRect{q * w, r * h, (q + 1) * w, (r + 1) * h};
    return ui::TRect{r * w, q * h, (r + 1) * w, (q + 1) * h};
}
