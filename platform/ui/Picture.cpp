#include "platform/ui/Picture.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/PictureRules.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstring>

namespace ui {

namespace {

std::string Extension(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return rtl::LowerCase(fileName.substr(dot + 1));
}

} // namespace

void CheckPictureSize(int64_t width, int64_t height)
{
    const int64_t limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0 || width <= 0 || height <= 0) return;
    // width x height <= pixels, by division so that no product can overflow.
    const uint64_t pixels = uint64_t(limitMb) * 1024 * 1024 / 4;
    if (uint64_t(width) <= pixels / uint64_t(height)) return;
    throw EInvalidGraphic("Picture too large: " + std::to_string(width) + " x " + std::to_string(height)
                          + " pixels need more than the " + std::to_string(limitMb) + " MB allowed");
}

QImage ReadQtPicture(const std::vector<uint8_t>& bytes, const char* format)
{
    const bool isIcon = std::strcmp(format, "ico") == 0;
    if (!(isIcon ? StartsAsIcon : StartsAsBitmap)(bytes.data(), bytes.size())) return QImage();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Read as this kind or not at all: Qt would otherwise hand a file that this format's
    // reader refuses to any other reader that recognises its content.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();  // from the header alone
    if (size.isValid()) CheckPictureSize(size.width(), size.height());
    // A picture whose header declares more pixel data than the file holds is read as a damaged
    // one, before Qt allocates its pixels. An icon's PNG payload declares a size of its own.
    if (isIcon) {
        const TIconPicture icon = IcoFirstPicture(bytes.data(), bytes.size());
        CheckPictureSize(icon.Width, icon.Height);
        if (!icon.Held) return QImage();
    } else if (!BmpHoldsItsPixels(bytes.data(), bytes.size())) {
        return QImage();
    }
    return reader.read();
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    const std::string ext = Extension(fileName);
    if (ext == "jpg" || ext == "jpeg") {
        image_ = LoadJpegFile(fileName);
        return;
    }
    if (ext == "bmp" || ext == "ico") {
        QImage image = ReadQtPicture(rtl::ReadFileBytes(fileName), ext.c_str());
        if (image.isNull())
            throw EInvalidGraphic(ext == "bmp" ? "Bitmap image is not valid" : "Icon image is not valid");
        image_ = image;
        return;
    }
    throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
}

} // namespace ui
