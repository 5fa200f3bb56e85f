// The picture routines that need Qt: picture sizes of files, the previews through the
// dialogs interface, cell copies, frames and transparent text.
#include "common/UMain_Graph.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureControl.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDialog>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage Solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Writes img through the program's own JPEG encoder, so ImageWH reads files the program itself
// could have made.
void WriteJpeg(const std::string& path, const QImage& img)
{
    const auto bytes = ui::EncodeJpeg(img);
    zt_test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace

// The extension's case does not matter ("photo.JPG"); a missing file gives "0x0" rather than an
// error, while a damaged JPEG and a file of another kind raise their own errors.
TEST(ImageWH, SizesOfPictureFiles)
{
    zt_test::TempDir dir;
    ui::TBitmap(Solid(32, 32, Qt::red)).SaveToFile(dir / "icon.bmp");
    WriteJpeg(dir / "photo.JPG", Solid(640, 480, Qt::blue));
    WriteJpeg(dir / "wide.jpeg", Solid(3, 1, Qt::green));
    const auto jpeg = ui::EncodeJpeg(Solid(64, 64, Qt::gray));
    std::string damaged(jpeg.begin(), jpeg.end());
    // Keeping only the first quarter of a valid 64 x 64 JPEG cuts its stream short, so the reader
    // runs out of input.
    damaged.resize(damaged.size() / 4);
    zt_test::WriteFile(dir / "damaged.jpg", damaged);
    zt_test::WriteFile(dir / "notes.txt", "not a picture");

    EXPECT_EQ(TGraph::ImageWH(dir / "icon.bmp"), "32x32");
    EXPECT_EQ(TGraph::ImageWH(dir / "photo.JPG"), "640x480");
    EXPECT_EQ(TGraph::ImageWH(dir / "wide.jpeg"), "3x1");
    EXPECT_EQ(TGraph::ImageWH(dir / "missing.bmp"), "0x0");
    EXPECT_THROW(TGraph::ImageWH(dir / "damaged.jpg"), ui::EJPEG);
    EXPECT_THROW(TGraph::ImageWH(dir / "notes.txt"), ui::EInvalidGraphic);
}

TEST(Previews, ShowImageTitleAndSizeFollowThePicture)
{
    ui::TImage withPicture;
    ui::TPicture pic;
    pic.SetImage(Solid(120, 90, Qt::yellow));
    withPicture.resize(40, 40);
    withPicture.SetStretch(true);
    withPicture.SetPicture(pic);
    ui::TImage empty;
    empty.resize(105, 60);

    zt_test::ScriptedDialogs dialogs;
    QImage shown;
    // ScriptedDialogs answers the modal dialogs in the order they were queued: the first ShowImage
    // gets this answer, which grabs the form's pixels before accepting, and the second is
    // rejected.
    dialogs.Modal([&](QDialog& form) {
        shown = form.grab().toImage();
        return QDialog::Accepted;
    });
    dialogs.Modal([](QDialog&) { return QDialog::Rejected; });
    TGraph::ShowImage(withPicture, "logo.bmp");
    // With no picture and an empty name, the caption drops its " - name" part and the form takes
    // the control's 105 x 60.
    TGraph::ShowImage(empty, "");

    ASSERT_EQ(dialogs.Asked().size(), 2u);
    EXPECT_EQ(dialogs.Asked()[0].caption, "Image preview - logo.bmp");
    // Although the control is a stretched 40 x 40, the form takes the picture's 120 x 90, so a
    // control holding a picture is previewed at the picture's own size.
    EXPECT_EQ(QSize(dialogs.Asked()[0].formWidth, dialogs.Asked()[0].formHeight), QSize(120, 90));   // the picture's size
    // The far corner pixel (119, 89) being yellow shows the picture fills the form to its last
    // pixel.
    EXPECT_EQ(QColor(shown.pixel(119, 89)), QColor(Qt::yellow));
    EXPECT_EQ(dialogs.Asked()[1].caption, "Image preview");
    EXPECT_EQ(QSize(dialogs.Asked()[1].formWidth, dialogs.Asked()[1].formHeight), QSize(105, 60));   // the control's size
}

TEST(Previews, ShowBitmapHasNoCaptionAndTheBitmapsSize)
{
    zt_test::ScriptedDialogs dialogs;
    dialogs.Modal([](QDialog&) { return QDialog::Accepted; });
    TGraph::ShowBitmap(ui::TBitmap(Solid(33, 21, Qt::red)));
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].caption, "");
    EXPECT_EQ(QSize(dialogs.Asked()[0].formWidth, dialogs.Asked()[0].formHeight), QSize(33, 21));
}

TEST(BitMapCopyRect, CopiesOneCellOfAStrip)
{
    // Two rows of four 8x8 cells, each its own colour.
    ui::TBitmap strip(32, 16);
    // Each cell's colour is 0x10 above the last: cell 0 is 0x102030 and cell 7 is 0x1020A0.
    auto colour = [](int i) { return ui::TColor(0x102030 + i * 0x10); };
    for (int i = 0; i < 8; ++i) {
        strip.Canvas().Brush.Color = colour(i);
        // Cell i sits at column i % 4, row i / 4; for example, i = 5 gives the 8 x 8 square at (8,
        // 8).
        strip.Canvas().FillRect(ui::Bounds((i % 4) * 8, (i / 4) * 8, 8, 8));
    }
    for (int i : {0, 2, 5, 7}) {
        // Read as rows of four, each index maps back to the cell painted for it, and both opposite
        // corners carry that cell's colour.
        auto cell = TGraph::BitMapCopyRect({0, 0, 8, 8}, strip, i, 4, false);
        ASSERT_EQ(QSize(cell->Width(), cell->Height()), QSize(8, 8));
        EXPECT_EQ(cell->Canvas().Pixel(0, 0), colour(i)) << i;
        EXPECT_EQ(cell->Canvas().Pixel(7, 7), colour(i)) << i;
    }
    // Read as columns of two: cell 3 is column 1, row 1.
    EXPECT_EQ(TGraph::BitMapCopyRect({0, 0, 8, 8}, strip, 3, 2, true)->Canvas().Pixel(4, 4), colour(5));
    // A count of zero raises EDivByZero from the cell arithmetic before anything is copied.
    EXPECT_THROW(TGraph::BitMapCopyRect({0, 0, 8, 8}, strip, 1, 0, false), EDivByZero);
}

TEST(LineToFrame3D, TwoColoursWithoutEndPoints)
{
    ui::TBitmap bmp(16, 12);
    ui::TCanvas& c = bmp.Canvas();
    TGraph::LineToFrame3D(c, {2, 2, 10, 8}, ui::clRed, ui::clBlue);
    EXPECT_EQ(c.Pixel(2, 8), ui::clRed);     // the start: the left line's first point
    EXPECT_EQ(c.Pixel(2, 3), ui::clRed);
    EXPECT_EQ(c.Pixel(9, 2), ui::clRed);     // top line
    EXPECT_EQ(c.Pixel(10, 2), ui::clBlue);   // right line starts where the top ended
    EXPECT_EQ(c.Pixel(10, 7), ui::clBlue);
    EXPECT_EQ(c.Pixel(3, 8), ui::clBlue);    // bottom line
    EXPECT_EQ(c.Pixel(10, 8), ui::clBlue);
    // The inside is never drawn, so it keeps the fresh bitmap's white.
    EXPECT_EQ(c.Pixel(5, 5), ui::clWhite);
    // The pen is left with the second colour, since the right and bottom lines are drawn last.
    EXPECT_EQ(c.Pen.Color, ui::clBlue);
}

TEST(CanvasTranspTextOut, KeepsTheBackgroundAndStopsAtZero)
{
    // Each call draws on a fresh 80 x 24 bitmap with a yellow brush, so any yellow pixel would
    // mean the text's background was filled.
    auto draw = [](const std::string& text) {
        ui::TBitmap bmp(80, 24);
        ui::TCanvas& c = bmp.Canvas();
        c.Brush.Color = ui::clYellow;
        c.Font.Color = ui::clBlack;
        TGraph::CanvasTranspTextOut(c, 4, 2, text);
        EXPECT_EQ(c.BkMode(), ui::OPAQUE);   // the mode is put back
        return bmp.Image();
    };
    const QImage ab = draw("ab");
    // Drawing stops at the embedded '\0', so "ab\0cd" paints exactly what "ab" does, while "abcd"
    // differs.
    EXPECT_EQ(draw(std::string("ab\0cd", 5)), ab);
    EXPECT_NE(draw("abcd"), ab);
    // No pixel is yellow anywhere: in transparent mode the brush never fills behind the glyphs.
    for (int y = 0; y < ab.height(); ++y)
        for (int x = 0; x < ab.width(); ++x) ASSERT_NE(QColor(ab.pixel(x, y)), QColor(Qt::yellow));
}
