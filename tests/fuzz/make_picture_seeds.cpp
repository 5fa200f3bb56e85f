// Writes the seed corpus of the picture targets: JPEG with our libjpeg writer, BMP with the
// bitmap class, ICO with Qt's icon writer, of each kind a picture whose header declares
// more pixel data than its file holds, and a GIF under a bitmap's name (the readers refuse
// them before allocating), and a progressive JPEG that repeats its last scan (refused at the
// first repeat):
//   fuzz_make_picture_seeds <corpus folder>
#include "platform/ui/Bitmap.h"
#include "platform/ui/Jpeg.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

QImage Sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(0, 96, 255));
    return image;
}

void Put(const fs::path& p, const void* data, size_t size)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

void Put(const fs::path& p, const std::string& bytes) { Put(p, bytes.data(), bytes.size()); }

std::string Written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", format, qPrintable(writer.errorString()));
        std::exit(1);
    }
    return bytes.toStdString();
}

// The largest square picture within the size limit: 5790 x 5790 pixels of 4 bytes.
constexpr uint32_t kDeclared = 5790;

// Pictures whose headers declare more than their files hold.
void PutDeclaringMore(const fs::path& corpus)
{
    // 72 bytes: 1 x 33,423,361 pixels of 24 bits, 18 bytes of them.
    Put(corpus / "picture_bmp/declares-1x33423361.bmp", zt_test::TallBitmap());
    // A file of another kind under the bitmap's name: a 35-byte GIF of 5790 x 5790 pixels.
    Put(corpus / "picture_bmp/gif-declares-5790x5790.bmp", zt_test::GifDeclaring(kDeclared, kDeclared));

    // An icon whose PNG payload declares 5790 x 5790 pixels, its check sum made good.
    Put(corpus / "picture_ico/png-declares-5790x5790.ico",
        zt_test::IconOfPng(zt_test::PngDeclaring(Written(Sample(8, 6), "png"), kDeclared, kDeclared)));
    // An icon of 256 x 256 pixels cut after its payload's header.
    const std::string icon256 = Written(Sample(256, 256).convertToFormat(QImage::Format_ARGB32), "ico");
    Put(corpus / "picture_ico/cut-after-header.ico", icon256.substr(0, 22 + 40 + 64));

    // A JPEG of 8 x 6 pixels whose frame declares 5790 x 5790.
    const std::vector<uint8_t> jpeg = ui::EncodeJpeg(Sample(8, 6), 90);
    Put(corpus / "picture_jpeg/declares-5790x5790.jpg",
        zt_test::JpegDeclaring(std::string(jpeg.begin(), jpeg.end()), kDeclared, kDeclared));
}

// A progressive grey picture of one shade, 1408 x 1408 pixels, written by libjpeg in three
// scans (the DC coefficients, then the AC ones to bit 1 and their refinement to bit 0), with
// its last scan repeated until the file is 8000 bytes long, within the fuzz runs' longest
// input: 30,976 blocks of a bit each in the first scan, and each of some 330 repeats of 12
// bytes walks them all again.
void PutRepeatedScan(const fs::path& corpus)
{
    constexpr int kSide = 1408;
    static jpeg_scan_info script[3] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 1}, {1, {0}, 1, 63, 1, 0}};
    const std::string row(kSide, char(128));
    const std::string jpeg = zt_test::Compress(
        kSide, kSide, 1, JCS_GRAYSCALE, 75,
        [](jpeg_compress_struct& cinfo) {
            cinfo.scan_info = script;
            cinfo.num_scans = 3;
        },
        [&](int) { return reinterpret_cast<const uint8_t*>(row.data()); });
    const zt_test::TJpegScan last = zt_test::JpegScans(jpeg).back();
    const std::string repeat = jpeg.substr(last.At, last.End - last.At);
    std::string file = jpeg.substr(0, last.End);
    while (file.size() + repeat.size() + 2 <= 8000) file += repeat;
    Put(corpus / "picture_jpeg/last-scan-repeated.jpg", file + jpeg.substr(last.End));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path corpus = fs::absolute(argv[1]);

    for (auto [name, w, h, quality] : {std::tuple{"small", 8, 6, 90}, std::tuple{"odd", 17, 3, 40}}) {
        const std::vector<uint8_t> jpeg = ui::EncodeJpeg(Sample(w, h), quality);
        Put(corpus / "picture_jpeg" / (std::string(name) + ".jpg"), jpeg.data(), jpeg.size());
    }
    QImage gray = Sample(9, 5).convertToFormat(QImage::Format_Grayscale8);
    const std::vector<uint8_t> grayJpeg = ui::EncodeJpeg(gray, 75);
    Put(corpus / "picture_jpeg/gray.jpg", grayJpeg.data(), grayJpeg.size());

    fs::create_directories(corpus / "picture_bmp");
    ui::TBitmap(Sample(7, 5)).SaveToFile((corpus / "picture_bmp/rgb.bmp").string());
    ui::TBitmap(Sample(1, 1)).SaveToFile((corpus / "picture_bmp/one.bmp").string());

    for (auto [name, size] : {std::pair{"icon16", 16}, std::pair{"icon5", 5}}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        QImage icon = Sample(size, size).convertToFormat(QImage::Format_ARGB32);
        if (!writer.write(icon)) {
            std::fprintf(stderr, "cannot write an icon: %s\n", qPrintable(writer.errorString()));
            return 1;
        }
        Put(corpus / "picture_ico" / (std::string(name) + ".ico"), bytes.constData(), size_t(bytes.size()));
    }
    PutDeclaringMore(corpus);
    PutRepeatedScan(corpus);
    return 0;
}
