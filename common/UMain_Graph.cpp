/*
 * Implements TGraph's Qt-backed routines on top of the arithmetic base. BitMapCopyRect takes its
 * source cell from CellRect and copies it into a new bitmap. ExtractIcon and ImageWH ask Qt's icon
 * provider and the picture class. Both previews build a local QDialog holding an image control,
 * centre it on the primary screen and show it modally through the dialogs interface.
 * CanvasTranspTextOut restores the background mode it changes, while LineToFrame3D leaves the pen
 * in ColorBottomRight.
 */
#include "common/UMain_Graph.h"

#include "platform/rtl/FolderSearch.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureControl.h"
#include "platform/ui/QtText.h"

#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

void CenterOnScreen(QDialog& form)
{
    // Without a primary screen the dialog keeps Qt's default position. Otherwise the dialog's
    // centre goes to the centre of the screen's available area, which leaves out task bars and
    // docks.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
}

} // namespace

std::unique_ptr<ui::TBitmap> TGraph::BitMapCopyRect(const ui::TRect& Rect, ui::TBitmap& Bitmap, int Index, int Count,
                                                    bool Vertical)
{
    // For example, Rect 16x16 with Index 5, Count 4 and not Vertical gives column 1, row 1, so the
    // source is (16,16,32,32). CellRect's EDivByZero or EIntOverflow is raised before any bitmap
    // is made.
    const ui::TRect source = CellRect(Rect, Index, Count, Vertical);
    auto cell = std::make_unique<ui::TBitmap>(Rect.Right, Rect.Bottom);
    cell->Canvas().Rectangle(Rect);
    cell->Canvas().CopyRect(Rect, Bitmap.Canvas(), source);
    return cell;
}

QIcon TGraph::ExtractIcon(const std::string& FileName)
{
    QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(ui::QStr(FileName)));
    if (icon.isNull()) icon = provider.icon(QFileIconProvider::File);
    return icon;
}

std::string TGraph::ImageWH(const std::string& FileName)
{
    if (!rtl::FileExists(FileName)) return "0x0";
    ui::TPicture picture;
    picture.LoadFromFile(FileName);
    return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height());
}

void TGraph::ShowBitmap(const ui::TBitmap& Graphic)
{
    QDialog form;
    form.setWindowTitle(QString());
    // Parented to form, so it is deleted with the dialog when the function returns and needs no
    // separate delete.
    auto* image = new ui::TImage(&form);
    image->setGeometry(0, 0, Graphic.Width(), Graphic.Height());
    ui::TPicture picture;
    picture.SetImage(Graphic.Image());
    image->SetPicture(picture);
    form.resize(Graphic.Width(), Graphic.Height());
    CenterOnScreen(form);
    ui::Dialogs().ShowModal(form);
}

void TGraph::ShowImage(const ui::TImage& Image, const std::string& Caption)
{
    QDialog form;
    // The dialog border: fixed size, no minimise or maximise box.
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setWindowTitle(Caption.empty() ? QString("Image preview") : "Image preview - " + ui::QStr(Caption));
    auto* image = new ui::TImage(&form);
    image->SetAutoSize(true);
    image->SetPicture(Image.Picture());
    image->SetBounds(Image.width(), Image.height());
    // The dialog is fixed to the size of the auto-sized image, so the preview cannot be resized.
    form.setFixedSize(image->width(), image->height());
    CenterOnScreen(form);
    ui::Dialogs().ShowModal(form);
}

void TGraph::LineToFrame3D(ui::TCanvas& Canvas, const ui::TRect& Rect, ui::TColor ColorTopLeft, ui::TColor ColorBottomRight)
{
    Canvas.MoveTo(Rect.Left, Rect.Bottom);
    Canvas.Pen.Color = ColorTopLeft;
    Canvas.LineTo(Rect.Left, Rect.Top);
    Canvas.LineTo(Rect.Right, Rect.Top);
    Canvas.Pen.Color = ColorBottomRight;
    Canvas.LineTo(Rect.Right, Rect.Bottom);
    Canvas.LineTo(Rect.Left, Rect.Bottom);
}

void TGraph::CanvasTranspTextOut(ui::TCanvas& Canvas, uint16_t X, uint16_t Y, const std::string& Text)
{
    const int old = Canvas.SetBkMode(ui::TRANSPARENT);
    // When there is no zero character, find returns npos and substr(0, npos) keeps the whole text.
    Canvas.TextOut(X, Y, Text.substr(0, Text.find('\0')));
    Canvas.SetBkMode(old);
}
