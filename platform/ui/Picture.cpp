#include "platform/ui/Picture.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace ui {

namespace {

std::string Extension(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return rtl::LowerCase(fileName.substr(dot + 1));
}

QImage ReadWithQt(const std::vector<uint8_t>& bytes, const char* format)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

} // namespace

void TPicture::LoadFromFile(const std::string& fileName)
{
    const std::string ext = Extension(fileName);
    if (ext == "jpg" || ext == "jpeg") {
        image_ = LoadJpegFile(fileName);
        return;
    }
    if (ext == "bmp" || ext == "ico") {
        QImage image = ReadWithQt(rtl::ReadFileBytes(fileName), ext.c_str());
        if (image.isNull())
            throw EInvalidGraphic(ext == "bmp" ? "Bitmap image is not valid" : "Icon image is not valid");
        image_ = image;
        return;
    }
    throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
}

} // namespace ui
