// The drawing and picture routines of the utility object (TGraph): colour arithmetic, one
// cell out of an image strip, a file's icon, a picture file's size as text, two modal
// previews, a two-colour frame and transparent text. TGraph holds no data.
#pragma once
#include "common/UMain_GraphMath.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Graphics.h"

#include <QIcon>
#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class TBitmap;
class TCanvas;
class TImage;
}

class TGraph : public TGraphMath {
public:
    // Cell Index of a strip of Rect.Right x Rect.Bottom cells, Count to a row (Vertical:
    // to a column); a new bitmap owned by the caller. EDivByZero when Count is 0.
    static std::unique_ptr<ui::TBitmap> BitMapCopyRect(const ui::TRect& Rect, ui::TBitmap& Bitmap, int Index, int Count,
                                                       bool Vertical);
    // The file's icon: its own, its type's, or the desktop's default file icon. No program calls
    // it; it stays as part of the graph routines' interface.
    static QIcon ExtractIcon(const std::string& FileName);
    // "<width>x<height>" of a picture file; "0x0" when the file does not exist. A file the
    // picture class does not know, or a damaged one, raises its error.
    static std::string ImageWH(const std::string& FileName);
    // Modal previews through the dialogs interface.
    static void ShowBitmap(const ui::TBitmap& Graphic);
    static void ShowImage(const ui::TImage& Image, const std::string& Caption);
    // Left and top edges in ColorTopLeft, right and bottom in ColorBottomRight, each line
    // without its end point; the pen keeps ColorBottomRight.
    static void LineToFrame3D(ui::TCanvas& Canvas, const ui::TRect& Rect, ui::TColor ColorTopLeft, ui::TColor ColorBottomRight);
    // Text up to its first zero character at (X, Y) with a transparent background.
    static void CanvasTranspTextOut(ui::TCanvas& Canvas, uint16_t X, uint16_t Y, const std::string& Text);
};
