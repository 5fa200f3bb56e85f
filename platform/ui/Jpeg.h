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

// The most scans a JPEG may have. libjpeg's own scripts write 10 (three components) and 18
// (four), and encoders that choose their scans write fewer. Each scan walks every block of
// its components again, whether or not it holds any data (an arithmetic-coded one needs none),
// so the count bounds the work a picture of a given size may ask for: at the size limit, a
// picture of as many scans of one coefficient each costs some 1.3 times an honest picture of
// the same size, and one of the costliest scans there are (every AC coefficient of a
// component refined bit by bit, with no data) up to about twice as much (bench/picture).
constexpr int kJpegMostScans = 32;

// Decodes a whole JPEG file held in memory; EJPEG when it is damaged or when the rest of the
// file after its header is too short for the blocks of the declared size (JpegLeastBytes:
// "Premature end of input file", before anything is allocated for the pixels),
// EInvalidGraphic when its declared size is over the picture size limit (CheckPictureSize).
// A scan that adds nothing to the scans before it (a repeat) or goes against their
// progression is a damaged picture, and so is a scan past kJpegMostScans; each is refused
// before its data is read.
// A CMYK or YCCK picture comes out in RGB, its inks read as inverted where it carries an
// Adobe marker (as Adobe's programs write them).
QImage DecodeJpeg(const uint8_t* data, size_t size);
QImage LoadJpegFile(const std::string& fileName);   // EFOpenError, EJPEG, EInvalidGraphic
// Encodes an image (quality 0..100) as baseline JPEG.
std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality = 90);

} // namespace ui
