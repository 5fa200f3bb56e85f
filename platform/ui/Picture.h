// A picture after the class library's: loads the kinds registered with it by file
// extension (bitmaps ".bmp", icons ".ico", JPEG ".jpg"/".jpeg"), knows its size and draws.
#pragma once
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// A picture file of a kind the picture class does not know, or a damaged one.
class EInvalidGraphic : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EInvalidGraphic"; }
};

// The largest picture the loaders accept is the one Qt's image reader accepts: its allocation
// limit (QImageReader::allocationLimit(), in MB; 0 means none) for width x height x 4 bytes.
// A larger declared size raises EInvalidGraphic before any pixel memory is allocated. Every
// picture road (JPEG through libjpeg, bitmaps and icons through Qt) checks with this one.
void CheckPictureSize(int64_t width, int64_t height);
// A bitmap or icon held in memory, read through Qt's reader of that one format ("bmp", "ico")
// once its declared size has passed CheckPictureSize; a null image when the bytes do not
// start as that kind does (StartsAsBitmap, StartsAsIcon: checked before Qt sees them), when
// Qt cannot read them or when the header declares more pixel data than the bytes hold
// (BmpHoldsItsPixels, IcoFirstPicture).
QImage ReadQtPicture(const std::vector<uint8_t>& bytes, const char* format);

class TPicture {
public:
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    // EFOpenError when the file cannot be read; EInvalidGraphic for an unknown extension, a
    // damaged bitmap or icon, or a picture over the size limit; EJPEG for a damaged JPEG. A
    // failed load keeps the old picture.
    void LoadFromFile(const std::string& fileName);
    void Assign(const TPicture& other) { image_ = other.image_; }
    void Clear() { image_ = QImage(); }

    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image) { image_ = image; }

private:
    QImage image_;
};

} // namespace ui
