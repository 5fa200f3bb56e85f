// JPEG reading and writing through libjpeg. libjpeg's fatal errors come back as exceptions
// (EJPEG); they never end the process.
#pragma once
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class EJPEG : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EJPEG"; }
};

// Decodes a whole JPEG file held in memory; EJPEG when it is damaged or when the rest of the
// file after its header is too short for the blocks of the declared size (JpegLeastBytes:
// "Premature end of input file", before anything is allocated for the pixels),
// EInvalidGraphic when its declared size is over the picture size limit (CheckPictureSize).
// A CMYK or YCCK picture comes out in RGB, its inks read as inverted where it carries an
// Adobe marker (as Adobe's programs write them).
QImage DecodeJpeg(const uint8_t* data, size_t size);
QImage LoadJpegFile(const std::string& fileName);   // EFOpenError, EJPEG, EInvalidGraphic
// Encodes an image (quality 0..100) as baseline JPEG.
std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality = 90);

} // namespace ui
