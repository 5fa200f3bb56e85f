/*
 * Keeps the bitmap as an RGB32 QImage. The canvas made in the default constructor draws into
 * image_, so the other constructors delegate to it to get one. Copying duplicates the pixels,
 * while each bitmap keeps its own canvas.
 */
#include "platform/ui/Bitmap.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

namespace ui {

namespace {
constexpr QImage::Format kFormat = QImage::Format_RGB32;
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(&image_)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::TBitmap(const QImage& image) : TBitmap() { Assign(image); }

// copy() gives independent pixels, so drawing on one bitmap never shows in the other. The canvas's
// pen, brush and font are not copied.
TBitmap::TBitmap(const TBitmap& other) : TBitmap() { image_ = other.image_.copy(); }

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this != &other) image_ = other.image_.copy();
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    // An unchanged size returns early, leaving the pixels untouched.
    if (width == Width() && height == Height()) return;
    // A zero or negative side empties the bitmap and drops its pixels.
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    QImage next(width, height, kFormat);
    next.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter p(&next);
        // Source mode copies the old pixels exactly. Growing 2x2 to 3x3 keeps the top-left 2x2 and
        // fills the rest white; shrinking crops.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void TBitmap::Assign(const QImage& image)
{
    // Converting to RGB32 drops any alpha channel.
    image_ = image.isNull() ? QImage() : image.convertToFormat(kFormat);
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    QImage image = ReadQtPicture(rtl::ReadFileBytes(fileName), "bmp");
    if (image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
    Assign(image);
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory first, so a failed encoding raises before the file is
    // written.
    if (!image_.save(&buffer, "BMP")) rtl::RaiseCreateError(fileName);
    rtl::WriteFileBytes(fileName, data.constData(), static_cast<size_t>(data.size()));
}

} // namespace ui
