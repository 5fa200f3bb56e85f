/*
 * Implements the class library's canvas operations with QPainter, drawing either through a
 * borrowed painter or into a QImage. Paint runs each drawing step on whichever target is set, and
 * the operation then calls Changed, which fires OnChange. Pen, brush, font and PenPos persist as
 * fields between calls. TColor values become QColors, with system colors looked up in the current
 * palette.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Picture.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

QColor SystemColor(TColor c)
{
    // Without an application object the default palette is used, so colors resolve even before
    // QApplication exists.
    QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    // Only the low byte chooses the palette role, and codes not listed give the window color.
    switch (c & 0xFF) {
    case 0: case 15: case 4: return pal.color(QPalette::Button);   // scroll bar, button face, menu
    case 1: case 2: return pal.color(QPalette::Highlight);
    case 3: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 5: return pal.color(QPalette::Base);
    case 7: case 8: case 18: return pal.color(QPalette::WindowText);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return pal.color(QPalette::Light);
    default: return pal.color(QPalette::Window);
    }
}

QPen ToQPen(const TPen& pen)
{
    // A psClear pen becomes Qt's no-pen, so lines and outlines are skipped.
    if (pen.Style == TPenStyle::psClear) return QPen(Qt::NoPen);
    QPen p(ToQColor(pen.Color));
    // Widths below 1, including 0, are drawn as 1.
    p.setWidth(pen.Width < 1 ? 1 : pen.Width);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    if (pen.Style == TPenStyle::psDash) p.setStyle(Qt::DashLine);
    if (pen.Style == TPenStyle::psDot) p.setStyle(Qt::DotLine);
    return p;
}

int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

QColor ToQColor(TColor c)
{
    if (IsSystemColor(c)) return SystemColor(c);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& c)
{
    QColor rgb = c.toRgb();
    return RGB(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}

// System colors resolve through the palette at the moment of the call; others keep only their low
// 24 bits.
TColor ColorToRGB(TColor c) { return IsSystemColor(c) ? FromQColor(SystemColor(c)) : (c & 0xFFFFFF); }

QFont ToQFont(const TFont& f)
{
    // An empty Name keeps the application font's family, and a Size of 0 or less keeps its size.
    QFont font = QGuiApplication::instance() ? QGuiApplication::font() : QFont();
    if (!f.Name.empty()) font.setFamily(QStr(f.Name));
    if (f.Size > 0) font.setPointSize(f.Size);
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    return font;
}

TCanvas::TCanvas() = default;
TCanvas::TCanvas(QPainter* painter) : painter_(painter) {}
TCanvas::TCanvas(QImage* image) : image_(image) {}
TCanvas::~TCanvas() = default;

void TCanvas::Paint(const std::function<void(QPainter&)>& fn)
{
    // With a painter, save and restore hand back the caller's painter state, and antialiasing is
    // turned off. With an image, each call opens a fresh painter. With neither, or a null image,
    // nothing is drawn, but callers still call Changed.
    if (painter_) {
        painter_->save();
        painter_->setRenderHint(QPainter::Antialiasing, false);
        fn(*painter_);
        painter_->restore();
    } else if (image_ && !image_->isNull()) {
        QPainter p(image_);
        fn(p);
    }
}

void TCanvas::Changed()
{
    if (OnChange) OnChange();
}

int TCanvas::SetBkMode(int mode)
{
    int old = bkMode_;
    bkMode_ = mode;
    return old;
}

void TCanvas::FillRect(const TRect& r)
{
    // An empty rect or a clear brush returns before drawing, so OnChange does not fire.
    if (r.IsEmpty() || Brush.Style == TBrushStyle::bsClear) return;
    Paint([&](QPainter& p) { p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color)); });
    Changed();
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = PenPos;
    PenPos = {x, y};
    int dx = x - from.X, dy = y - from.Y;
    // PenPos has already moved, so a zero-length LineTo still updates it.
    if (dx == 0 && dy == 0) return;
    // The end point is left out: step back one pixel along the longer axis.
    int steps = std::max(std::abs(dx), std::abs(dy));
    // Example: from (0,0) to (10,4) gives steps 10, ex 9 and ey lround(3.6) = 4, so the line is
    // drawn to (9,4).
    int ex = x, ey = y;
    if (std::abs(dx) == steps) ex -= Sign(dx);
    else ex = from.X + int(std::lround(double(dx) * (steps - 1) / steps));
    if (std::abs(dy) == steps) ey -= Sign(dy);
    else ey = from.Y + int(std::lround(double(dy) * (steps - 1) / steps));
    Paint([&](QPainter& p) {
        QPen pen = ToQPen(Pen);
        // Pens wider than 1 get flat caps, while width 1 or less keeps square caps.
        pen.setCapStyle(Qt::FlatCap);
        if (Pen.Width <= 1) pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        // A one-step line, such as (0,0) to (1,0), shrinks to its start and is drawn as a single
        // point.
        if (ex == from.X && ey == from.Y) p.drawPoint(from.X, from.Y);
        else p.drawLine(from.X, from.Y, ex, ey);
    });
    Changed();
}

void TCanvas::Rectangle(const TRect& r)
{
    if (r.IsEmpty()) return;
    Paint([&](QPainter& p) {
        // Only a solid brush fills the inside; other styles draw just the outline.
        if (Brush.Style == TBrushStyle::bsSolid)
            p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
        if (Pen.Style != TPenStyle::psClear) {
            QPen pen = ToQPen(Pen);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            int w = Pen.Width < 1 ? 1 : Pen.Width;
            // Example: pen width 3 on (0,0) with size 10x10 draws the rect at (1,1) with size 7x7.
            int in = w / 2;   // the outline lies inside the rectangle
            p.drawRect(QRect(r.Left + in, r.Top + in, std::max(0, r.Width() - w), std::max(0, r.Height() - w)));
        }
    });
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    const QString s = QStr(text);
    const QFont font = ToQFont(Font);
    QFontMetrics fm(font);
    // The width is measured before painting, so PenPos advances even when there is no target.
    const int w = fm.horizontalAdvance(s);
    Paint([&](QPainter& p) {
        p.setFont(font);
        // The background behind the text is filled only in OPAQUE mode with a solid brush, one
        // font line high.
        if (bkMode_ == OPAQUE && Brush.Style == TBrushStyle::bsSolid)
            p.fillRect(QRect(x, y, w, fm.height()), ToQColor(Brush.Color));
        p.setPen(ToQColor(Font.Color));
        // y is the top of the text, so the baseline is at y + ascent.
        p.drawText(x, y + fm.ascent(), s);
    });
    PenPos = {x + w, y};
    Changed();
}

int TCanvas::TextWidth(const std::string& text)
{
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(QStr(text));
}

int TCanvas::TextHeight(const std::string& text)
{
    (void)text;
    // The result depends only on the font, so the text argument is not used.
    return QFontMetrics(ToQFont(Font)).height();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    Paint([&](QPainter& p) { p.drawImage(x, y, bitmap.Image()); });
    Changed();
}

void TCanvas::Draw(int x, int y, const TPicture& picture)
{
    if (picture.Empty()) return;
    Paint([&](QPainter& p) { p.drawImage(x, y, picture.Image()); });
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap)
{
    if (bitmap.Empty() || r.IsEmpty()) return;
    Paint([&](QPainter& p) { p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), bitmap.Image()); });
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TPicture& picture)
{
    if (picture.Empty() || r.IsEmpty()) return;
    Paint([&](QPainter& p) { p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), picture.Image()); });
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    // The source must be image-backed; a painter-only canvas cannot be copied from.
    if (dest.IsEmpty() || sourceRect.IsEmpty() || !source.Image()) return;
    // Copy first: source and destination may be the same image.
    const QImage part = source.Image()->copy(QRect(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()));
    Paint([&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Source mode replaces the destination pixels, alpha included, and a size mismatch
        // stretches the part to dest.
        p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), part);
    });
    Changed();
}

void TCanvas::EraseRect(const TRect& r)
{
    if (r.IsEmpty()) return;
    // Images with an alpha channel are erased to transparent. Others are filled with the brush
    // color, whatever the brush style.
    const bool layer = image_ && image_->hasAlphaChannel();
    Paint([&](QPainter& p) {
        if (layer) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::transparent);
        } else {
            p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
        }
    });
    Changed();
}

TColor TCanvas::Pixel(int x, int y)
{
    // A point outside the image, or a canvas without one, returns this all-ones value instead of a
    // pixel color.
    if (!image_ || !image_->valid(x, y)) return 0xFFFFFFFFu;
    // Only red, green and blue are kept; alpha is dropped.
    return FromQColor(QColor::fromRgba(image_->pixel(x, y)));
}

} // namespace ui
