// A drawing surface after the class library's canvas: pen, brush and font settings that the
// drawing operations use, with the pen position for MoveTo/LineTo. A canvas draws through a
// painter given by its owner (while a widget paints) or onto an image that it paints on
// itself, one operation at a time. The drawing operations are virtual, so a test can record
// what is drawn.
#pragma once
#include "platform/ui/Colors.h"
#include "platform/ui/Graphics.h"

#include <QColor>
#include <QFont>
#include <functional>
#include <memory>
#include <string>

class QImage;
class QPainter;

namespace ui {

class TBitmap;
class TPicture;

// The plain colour of a colour value (system colours from the application's palette).
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
TColor ColorToRGB(TColor c);
QFont ToQFont(const TFont& f);

class TCanvas {
public:
    TCanvas();                              // no surface: measures with the font, draws nothing
    explicit TCanvas(QPainter* painter);    // not owned; must outlive the canvas's use
    explicit TCanvas(QImage* image);        // not owned; painted on per operation
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    // Background mode of text output (TRANSPARENT or OPAQUE); returns the previous mode.
    virtual int SetBkMode(int mode);
    int BkMode() const { return bkMode_; }

    virtual void FillRect(const TRect& r);                 // the brush, no outline
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);                     // leaves out the end point
    virtual void Rectangle(const TRect& r);                // brush fill, pen outline
    void Rectangle(int l, int t, int r, int b) { Rectangle(TRect{l, t, r, b}); }
    virtual void TextOut(int x, int y, const std::string& text);  // top of the text at y
    virtual int TextWidth(const std::string& text);
    virtual int TextHeight(const std::string& text);
    virtual void Draw(int x, int y, const TBitmap& bitmap);
    virtual void Draw(int x, int y, const TPicture& picture);
    virtual void StretchDraw(const TRect& r, const TBitmap& bitmap);
    virtual void StretchDraw(const TRect& r, const TPicture& picture);
    // Copies source's rectangle onto dest of this canvas (stretched when sizes differ),
    // pixels replaced as they are.
    virtual void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // Gives the surface its own look back inside r: on a transparent layer (a status bar's
    // overlay) the rectangle becomes transparent again; on an opaque surface it is filled
    // with the brush.
    virtual void EraseRect(const TRect& r);
    virtual TColor Pixel(int x, int y);

    QPainter* Painter() const { return painter_; }
    QImage* Image() const { return image_; }
    // Expires when the canvas is destroyed, so holders of a borrowed canvas can tell.
    std::weak_ptr<void> Lifetime() const { return alive_; }
    // Called after each operation that changed the surface (the owner repaints).
    std::function<void()> OnChange;

protected:
    // Runs fn with a painter on the surface (none: does nothing).
    void Paint(const std::function<void(QPainter&)>& fn);
    void Changed();

private:
    QPainter* painter_ = nullptr;
    QImage* image_ = nullptr;
    int bkMode_ = OPAQUE;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ui
