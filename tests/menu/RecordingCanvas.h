// A canvas that records what is drawn on it, with fixed text metrics: every character is 7
// pixels wide and a text line 13 pixels high.
#pragma once
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

#include <string>
#include <vector>

namespace menu_test {

struct Op {
    std::string what;  // "fill", "line", "text", "draw", "stretch"
    ui::TRect rect;    // fill: the rectangle; line: from (Left, Top) to (Right, Bottom); text/draw: at (Left, Top)
    ui::TColor color;  // fill: brush; line: pen; text: font colour
    std::string text;  // text: the text
    ui::TFont font;    // text: the font
    bool opaque = false;  // text: background filled
};

class RecordingCanvas : public ui::TCanvas {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;

    std::vector<Op> ops;

    void FillRect(const ui::TRect& r) override { ops.push_back({"fill", r, Brush.Color, {}, {}}); }
    void LineTo(int x, int y) override
    {
        ops.push_back({"line", ui::TRect{PenPos.X, PenPos.Y, x, y}, Pen.Color, {}, {}});
        PenPos = {x, y};
    }
    void TextOut(int x, int y, const std::string& text) override
    {
        ops.push_back({"text", ui::TRect{x, y, x, y}, Font.Color, text, Font, Brush.Style == ui::TBrushStyle::bsSolid});
    }
    int TextWidth(const std::string& text) override { return kCharWidth * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return kLineHeight; }
    void Draw(int x, int y, const ui::TBitmap& b) override
    {
        ops.push_back({"draw", ui::TRect{x, y, x + b.Width(), y + b.Height()}, 0, {}, {}});
    }
    void StretchDraw(const ui::TRect& r, const ui::TBitmap&) override { ops.push_back({"stretch", r, 0, {}, {}}); }

    std::vector<Op> Of(const std::string& what) const
    {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.what == what) out.push_back(op);
        return out;
    }
};

} // namespace menu_test
