// A picture after the class library's: loads the kinds registered with it by file
// extension (bitmaps ".bmp", icons ".ico", JPEG ".jpg"/".jpeg"), knows its size and draws.
#pragma once
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <string>

namespace ui {

// A picture file of a kind the picture class does not know, or a damaged one.
class EInvalidGraphic : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EInvalidGraphic"; }
};

class TPicture {
public:
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    // EFOpenError when the file cannot be read; EInvalidGraphic for an unknown extension or
    // a damaged bitmap or icon; EJPEG for a damaged JPEG. A failed load keeps the old picture.
    void LoadFromFile(const std::string& fileName);
    void Assign(const TPicture& other) { image_ = other.image_; }
    void Clear() { image_ = QImage(); }

    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image) { image_ = image; }

private:
    QImage image_;
};

} // namespace ui
