// The canvas, bitmap, picture and status-bar layer: pixel positions the class library's
// drawing promises, JPEG through libjpeg, and the overlay of the status bar.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Picture.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Painted treats white as the background, so the whole bitmap is filled white first and only what
// a test draws afterwards is counted. Whatever a new TBitmap holds before that is not relied on.
TBitmap WhiteBitmap(int w, int h)
{
    TBitmap bmp(w, h);
    bmp.Canvas().Brush.Color = clWhite;
    bmp.Canvas().FillRect(Rect(0, 0, w, h));
    return bmp;
}

// The rectangle covering every pixel that is not white.
QRect Painted(const QImage& img, QRgb background = qRgb(255, 255, 255))
{
    // A default QRect is null, and uniting a null rect with a pixel yields just that pixel. An
    // image with no foreground pixel therefore gives an empty rect, which the text test asserts
    // against.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u)) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(Canvas, ColourValuesAreBlueGreenRed)
{
    // A colour value is read as 0x00BBGGRR. 0x0000FF is pure red, and QColor(1, 2, 3) packs back
    // to 0x030201.
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint)
{
    struct Case { int x0, y0, x1, y1; QRect expected; };
    // The start pixel is drawn and the end pixel is not. From x 2 to 10 that covers x 2..9, width
    // 8. From 10 to 2 it covers x 10 down to 3, so the rect starts at 3. The vertical cases work
    // the same way along y.
    const Case cases[] = {
        {2, 5, 10, 5, QRect(2, 5, 8, 1)},    // right
        {10, 5, 2, 5, QRect(3, 5, 8, 1)},    // left
        {4, 1, 4, 9, QRect(4, 1, 1, 8)},     // down
        {4, 9, 4, 1, QRect(4, 2, 1, 8)},     // up
    };
    for (const Case& c : cases) {
        TBitmap bmp = WhiteBitmap(16, 16);
        bmp.Canvas().MoveTo(c.x0, c.y0);
        bmp.Canvas().LineTo(c.x1, c.y1);
        EXPECT_EQ(Painted(bmp.Image()), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        // PenPos ends on the end point even though that pixel stays unpainted.
        EXPECT_EQ(bmp.Canvas().PenPos, (TPoint{c.x1, c.y1}));
    }
}

TEST(Canvas, RectangleFillsAndOutlinesInsideItsExclusiveEdges)
{
    TBitmap bmp = WhiteBitmap(20, 20);
    TCanvas& c = bmp.Canvas();
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    // The right and bottom edges are exclusive. (2,3)-(12,9) paints x 2..11 and y 3..8, which is
    // QRect(2,3,10,6). The corners (2,3) and (11,8) take the pen colour, the inside takes the
    // brush, and x 12 stays white.
    c.Rectangle(2, 3, 12, 9);
    EXPECT_EQ(Painted(bmp.Image()), QRect(2, 3, 10, 6));
    EXPECT_EQ(c.Pixel(2, 3), clRed);
    EXPECT_EQ(c.Pixel(11, 8), clRed);
    EXPECT_EQ(c.Pixel(5, 5), clBlue);
    EXPECT_EQ(c.Pixel(12, 5), clWhite);
}

TEST(Canvas, TextTopIsAtYAndTransparentModeKeepsTheBackground)
{
    TBitmap bmp = WhiteBitmap(120, 60);
    TCanvas& c = bmp.Canvas();
    c.Font.Color = clBlack;
    c.Brush.Color = clYellow;
    // In transparent mode the yellow brush leaves no cell background, so Painted bounds only the
    // glyphs' ink. The bounds check that y is the top of the text, with ink starting in the upper
    // half of its height rather than hanging from a baseline.
    c.SetBkMode(TRANSPARENT);
    c.TextOut(10, 20, "Hg");
    QRect ink = Painted(bmp.Image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 20);
    EXPECT_LT(ink.top(), 20 + c.TextHeight("Hg") / 2);
    EXPECT_LE(ink.bottom(), 20 + c.TextHeight("Hg"));
    EXPECT_GE(ink.left(), 10);
    EXPECT_GT(c.TextWidth("Hg"), 0);

    TBitmap opaque = WhiteBitmap(120, 60);
    opaque.Canvas().Brush.Color = clYellow;
    // Without SetBkMode the text's cell is drawn opaque, so the origin pixel takes the brush
    // colour even where no glyph ink falls.
    opaque.Canvas().TextOut(10, 20, "Hg");
    EXPECT_EQ(opaque.Canvas().Pixel(10, 20), clYellow);   // the text's cell takes the brush
}

TEST(Canvas, CopyRectStretchesFromAnotherCanvas)
{
    TBitmap src = WhiteBitmap(8, 8);
    src.Canvas().Brush.Color = clRed;
    src.Canvas().FillRect(Rect(4, 4, 8, 8));
    TBitmap dst = WhiteBitmap(16, 16);
    // The 4x4 red corner of the source is scaled by 4 onto the whole 16x16 destination. Every
    // destination pixel is therefore painted, including (15,15).
    dst.Canvas().CopyRect(Rect(0, 0, 16, 16), src.Canvas(), Rect(4, 4, 8, 8));
    EXPECT_EQ(Painted(dst.Image()), QRect(0, 0, 16, 16));
    EXPECT_EQ(dst.Canvas().Pixel(15, 15), clRed);
}

TEST(Pictures, LoadBitmapsAndJpegsAndRefuseWhatTheyDoNotKnow)
{
    zt_test::TempDir dir;
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    // The fixtures are a valid BMP and JPEG of the same 40x30 image, a JPEG cut to its first
    // third, a text file, and a .bmp holding no bitmap.
    TBitmap(img).SaveToFile((dir / "a.bmp"));
    const auto jpeg = EncodeJpeg(img, 90);
    zt_test::WriteFile((dir / "b.jpg"), std::string(jpeg.begin(), jpeg.end()));
    zt_test::WriteFile((dir / "c.jpeg"), std::string(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3)));
    zt_test::WriteFile((dir / "d.txt"), "text");
    zt_test::WriteFile((dir / "e.bmp"), "not a bitmap");

    TPicture pic;
    pic.LoadFromFile((dir / "a.bmp"));
    EXPECT_EQ(QSize(pic.Width(), pic.Height()), QSize(40, 30));
    pic.LoadFromFile((dir / "b.jpg"));
    EXPECT_EQ(QSize(pic.Width(), pic.Height()), QSize(40, 30));
    QColor mid = QColor(pic.Image().pixel(20, 15));
    // The tolerance of 8 allows for the loss of JPEG coding at quality 90.
    EXPECT_NEAR(mid.red(), 200, 8);
    EXPECT_NEAR(mid.green(), 30, 8);

    EXPECT_THROW(pic.LoadFromFile((dir / "c.jpeg")), EJPEG);   // cut short: an error, not an exit
    EXPECT_THROW(pic.LoadFromFile((dir / "d.txt")), EInvalidGraphic);
    EXPECT_THROW(pic.LoadFromFile((dir / "e.bmp")), EInvalidGraphic);
    // A missing file raises the open error rather than EInvalidGraphic, so the two failures stay
    // apart.
    EXPECT_THROW(pic.LoadFromFile((dir / "missing.bmp")), rtl::EFOpenError);
    EXPECT_EQ(pic.Width(), 40);   // a failed load keeps the picture
    const uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x13, 0x37};
    // A short buffer that is not a whole JPEG must also raise EJPEG when decoded directly.
    EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage), EJPEG);
}

TEST(StatusBar, OverlayIsCompositedAndErasingShowsTheBarsOwnLook)
{
    TStatusBar bar;
    bar.AddPanel("Ready", 80);
    bar.AddPanel("", 50);
    bar.resize(300, 20);
    // plain is the bar's own rendering with no overlay. Both the erase and the clear steps are
    // checked against it.
    const QImage plain = bar.grab().toImage();

    bar.Canvas().Brush.Color = clRed;
    bar.Canvas().FillRect(Rect(100, 0, 150, 20));
    QImage drawn = bar.grab().toImage();
    // The red fill shows inside its rect at x 120, while x 10, inside the "Ready" panel, is left
    // as the bar draws it.
    EXPECT_EQ(QColor(drawn.pixel(120, 10)), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixel(10, 10), plain.pixel(10, 10));

    // EraseRect restores the bar's own look rather than painting white or the brush, so the whole
    // grab equals plain again.
    bar.Canvas().EraseRect(Rect(100, 0, 150, 20));
    EXPECT_EQ(bar.grab().toImage(), plain);

    bar.Canvas().FillRect(Rect(0, 0, 300, 20));
    // ClearOverlay discards everything drawn on the overlay, here a fill over the whole bar.
    bar.ClearOverlay();
    EXPECT_EQ(bar.grab().toImage(), plain);
}
