// Pictures whose header declares more pixel data than their file holds, and files of another
// kind under a picture's name, are refused, as a damaged picture is, before anything is
// allocated for them; so are JPEGs whose scans add nothing, go against their progression or
// run past the limit on scans, before the scan's data is read. Real pictures of every kind
// the readers take (the flattest, best compressed ones and the longest progressions included)
// still load.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Picture.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <string>

using namespace ui;
using namespace zt_test;

// The largest single allocation while counting: the sanitizers' malloc hook in their builds,
// else a malloc in front of the C library's.
namespace {

std::atomic<bool> counting{false};
std::atomic<size_t> largest{0};

void Note(size_t size)
{
    if (!counting.load(std::memory_order_relaxed)) return;
    size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {}
}

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZT_ASAN 1
#endif

#ifdef ZT_ASAN
#include <sanitizer/allocator_interface.h>
namespace {
void MallocHook(const volatile void*, size_t size) { Note(size); }
void FreeHook(const volatile void*) {}
const int hooked = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
} // namespace
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t size) noexcept
{
    Note(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept
{
    Note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept
{
    Note(size);
    return __libc_realloc(p, size);
}
}
#endif

namespace {

// The largest single allocation while load runs.
size_t LargestAllocation(const std::function<void()>& load)
{
    largest = 0;
    counting = true;
    try {
        load();
    } catch (...) {
        counting = false;
        throw;
    }
    counting = false;
    return largest;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

QImage Sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(200, 30, 30));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(0, 96, 255));
    return image;
}

std::string Written(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << qPrintable(writer.errorString());
    return bytes.toStdString();
}

void AddChunk(std::string& png, const char* type, const std::string& data)
{
    std::string chunk(4, '\0');
    PutBig32(chunk, 0, uint32_t(data.size()));
    chunk += type + data + std::string(4, '\0');
    PutBig32(chunk, chunk.size() - 4, Crc32(chunk, 4, chunk.size() - 4));
    png += chunk;
}

// A black 8-bit grey PNG compressed by zlib at its best: the rows' zeros at close to
// deflate's best ratio.
std::string BlackPng(uint32_t width, uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header(13, '\0');
    PutBig32(header, 0, width);
    PutBig32(header, 4, height);
    header[8] = 8;
    AddChunk(png, "IHDR", header);
    const QByteArray rows(qsizetype(height) * (1 + width), '\0');
    AddChunk(png, "IDAT", qCompress(rows, 9).mid(4).toStdString());   // after qCompress's length
    AddChunk(png, "IEND", "");
    return png;
}

// An RLE picture of one colour coded as encoders write it: runs of 255 pixels at most, an
// end of line after every row and an end of picture.
std::string FlatRle(int width, int height, int bits)
{
    const int colors = bits == 8 ? 256 : 16;
    std::string s(54 + colors * 4, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 10, uint32_t(s.size()));
    Put32(s, 14, 40);
    Put32(s, 18, uint32_t(width));
    Put32(s, 22, uint32_t(height));
    s[26] = 1;
    s[28] = char(bits);
    s[30] = bits == 8 ? 1 : 2;
    Put32(s, 46, uint32_t(colors));
    for (int c = 0; c < colors; ++c) s[size_t(54 + 4 * c + 1)] = char(c * 255 / (colors - 1));   // greens
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255) {
            s += char(left < 255 ? left : 255);
            s += char(bits == 8 ? 0x7F : 0x77);
        }
        s += std::string("\0\0", 2);
    }
    return s + std::string("\0\1", 2);
}

struct TJpegWay {
    bool grey = false;
    bool subsampled = false;
    bool optimized = false;
    bool progressive = false;    // libjpeg's own progression
    bool dcThenAc = false;       // progressive in two scans: the DC coefficients, then the rest
    bool arithmetic = false;
};

// A picture written by libjpeg the given way, or by the script given.
std::string JpegOf(const QImage& image, const TJpegWay& way, const std::vector<jpeg_scan_info>& script = {})
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    static jpeg_scan_info dcThenAc[2] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    return Compress(
        rgb.width(), rgb.height(), 3, JCS_RGB, 80,
        [&](jpeg_compress_struct& cinfo) {
            if (way.grey) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
            cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = way.subsampled ? 2 : 1;
            cinfo.optimize_coding = way.optimized;
            if (way.progressive) jpeg_simple_progression(&cinfo);
            if (way.dcThenAc) {
                cinfo.scan_info = dcThenAc;
                cinfo.num_scans = 2;
            }
            if (!script.empty()) {
                cinfo.scan_info = script.data();
                cinfo.num_scans = int(script.size());
            }
            cinfo.arith_code = way.arithmetic;
        },
        [&](int y) { return rgb.constScanLine(y); });
}

// A 48 x 16 picture of three squares, red, grey and blue, in inks written by libjpeg as CMYK
// or YCCK: inverted, with the Adobe marker libjpeg writes for them, or plain without it.
const QRgb kInkSquares[3] = {qRgb(255, 0, 0), qRgb(128, 128, 128), qRgb(0, 96, 255)};

std::string InkJpeg(J_COLOR_SPACE space, bool adobe, bool progressive = false)
{
    static const uint8_t inverted[3][4] = {{255, 0, 0, 255}, {255, 255, 255, 128}, {0, 96, 255, 255}};
    std::string rows;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            for (uint8_t ink : inverted[x / 16]) rows += char(adobe ? ink : 255 - ink);
    return Compress(
        48, 16, 4, JCS_CMYK, 95,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_colorspace(&cinfo, space);
            cinfo.write_Adobe_marker = adobe;
            if (progressive) jpeg_simple_progression(&cinfo);
        },
        [&](int y) { return reinterpret_cast<const uint8_t*>(rows.data()) + y * 48 * 4; });
}

// A progression of three components in many scans, spectral selection and successive
// approximation both, as libjpeg writes it: the DC coefficients of all three first at bit
// dcBit and refined bit by bit, then the AC coefficients of each in bands (Y's in 4, Cb's and
// Cr's in 3), each band first at bit 2 and refined bit by bit. 31 scans and dcBit more.
std::vector<jpeg_scan_info> LongScript(int dcBit)
{
    std::vector<jpeg_scan_info> script;
    for (int al = dcBit; al >= 0; --al) script.push_back({3, {0, 1, 2}, 0, 0, al == dcBit ? 0 : al + 1, al});
    for (int c = 0; c < 3; ++c) {
        const int bands = c == 0 ? 4 : 3;
        for (int b = 0; b < bands; ++b)
            for (int al = 2; al >= 0; --al)
                script.push_back({1, {c}, 1 + 63 * b / bands, 63 * (b + 1) / bands, al == 2 ? 0 : al + 1, al});
    }
    return script;
}

// Each component in a sequential scan of its own.
const std::vector<jpeg_scan_info> kScanPerComponent = {{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};

// A scan of jpeg, its bytes.
std::string ScanOf(const std::string& jpeg, const TJpegScan& scan) { return jpeg.substr(scan.At, scan.End - scan.At); }

// The JPEG jpeg with more bytes at `at`.
std::string Inserted(const std::string& jpeg, size_t at, const std::string& more) { return jpeg.substr(0, at) + more + jpeg.substr(at); }

// The largest difference of a colour channel.
int Apart(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QImage Flat(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    return image;
}

QImage Indexed(int w, int h, int colors)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorCount(colors);
    for (int c = 0; c < colors; ++c) image.setColor(c, qRgb(c, 255 - c, c / 2));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, uint((x + y) % colors));
    return image;
}

struct TRefusal {
    const char* file;
    std::string bytes;
    const char* error;
};

// A picture holding another one refuses the file with the error, allocating no megabyte for
// it, and keeps the picture it held.
void ExpectRefusedBeforeAllocating(const zt_test::TempDir& dir, const TRefusal& c)
{
    SCOPED_TRACE(c.file);
    dir.Write(c.file, c.bytes);
    TPicture picture;
    picture.SetImage(Sample(3, 2));
    const size_t most = LargestAllocation([&] {
        try {
            picture.LoadFromFile(dir / c.file);
            ADD_FAILURE() << "loaded as " << picture.Width() << " x " << picture.Height();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    });
    EXPECT_LT(most, size_t(1) << 20);
    EXPECT_TRUE(picture.Image() == Sample(3, 2));   // the old picture stays
}

} // namespace

TEST(PicturesHeld, RealPicturesOfEveryKindLoad)
{
    zt_test::TempDir dir;
    QImage mono = Sample(33, 7).convertToFormat(QImage::Format_Mono);
    const std::string ico256 = Written(Sample(256, 256).convertToFormat(QImage::Format_ARGB32), "ico");
    struct Case {
        const char* file;
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {"rgb.bmp", Written(Sample(37, 21), "bmp"), 37, 21},
        {"mono.bmp", Written(mono, "bmp"), 33, 7},
        {"16 colours.bmp", Written(Indexed(13, 5, 16), "bmp"), 13, 5},
        {"200 colours.bmp", Written(Indexed(13, 5, 200), "bmp"), 13, 5},
        {"flat rle8.bmp", FlatRle(600, 40, 8), 600, 40},
        {"flat rle4.bmp", FlatRle(255, 3, 4), 255, 3},
        {"icon.ico", Written(Sample(16, 16).convertToFormat(QImage::Format_ARGB32), "ico"), 16, 16},
        {"icon 256.ico", ico256, 256, 256},
        {"flat png.ico", IconOfPng(Written(Flat(2000, 2000).convertToFormat(QImage::Format_Grayscale8), "png", 0)), 2000, 2000},
        {"black png.ico", IconOfPng(BlackPng(2000, 2000)), 2000, 2000},
        {"png.ico", IconOfPng(Written(Sample(48, 48).convertToFormat(QImage::Format_ARGB32), "png")), 48, 48},
        {"baseline.jpg", Bytes(EncodeJpeg(Sample(40, 30))), 40, 30},
        {"flat optimized.jpg", JpegOf(Flat(1024, 1024), {true, false, true}), 1024, 1024},
        {"flat 4-2-0.jpg", JpegOf(Flat(999, 601), {false, true, true}), 999, 601},
        {"progressive.jpg", JpegOf(Sample(320, 200), {false, true, false, true}), 320, 200},
        {"flat progressive.jpg", JpegOf(Flat(1024, 1024), {true, false, false, true}), 1024, 1024},
        {"flat dc then ac.jpg", JpegOf(Flat(1024, 1024), {true, false, false, false, true}), 1024, 1024},
        {"flat arithmetic.jpg", JpegOf(Flat(2048, 2048), {false, true, false, false, false, true}), 2048, 2048},
        {"cmyk.jpg", InkJpeg(JCS_CMYK, true), 48, 16},
        {"ycck.jpg", InkJpeg(JCS_YCCK, true), 48, 16},
        {"cmyk progressive.jpg", InkJpeg(JCS_CMYK, true, true), 48, 16},
        {"32 scans.jpg", JpegOf(Sample(320, 200), {}, LongScript(1)), 320, 200},
        {"scans as an optimising encoder chooses them.jpg",
         JpegOf(Sample(320, 200), {.subsampled = true},
                {{1, {0}, 0, 0, 0, 0}, {2, {1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 2, 0, 1}, {1, {0}, 3, 63, 0, 2},
                 {1, {0}, 3, 63, 2, 1}, {1, {0}, 1, 63, 1, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}}),
         320, 200},
        {"a sequential scan per component.jpg", JpegOf(Sample(320, 200), {.subsampled = true}, kScanPerComponent),
         320, 200},
        {"cmyk without adobe marker.jpg", InkJpeg(JCS_CMYK, false), 48, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Write(c.file, c.bytes);
        TPicture picture;
        EXPECT_NO_THROW(picture.LoadFromFile(dir / c.file));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
    }
    // The tightest of them: 4,002,000 bytes of rows near deflate's 1032 to 1, and 16384 blocks
    // near 2 bits a block and near 1 in two scans.
    EXPECT_LT(zt_test::ReadFile(dir / "black png.ico").size(), 22u + 4002000u / 1000u);
    EXPECT_LT(zt_test::ReadFile(dir / "flat optimized.jpg").size(), 4096u + 400u);
    EXPECT_LT(zt_test::ReadFile(dir / "flat dc then ac.jpg").size(), 2048u + 400u);
    EXPECT_EQ(JpegScans(zt_test::ReadFile(dir / "cmyk progressive.jpg")).size(), 18u);   // libjpeg's script for four
    EXPECT_EQ(JpegScans(zt_test::ReadFile(dir / "32 scans.jpg")).size(), 32u);   // the limit
    TBitmap bitmap;
    bitmap.LoadFromFile(dir / "flat rle8.bmp");
    EXPECT_EQ(bitmap.Image().pixel(599, 39), qRgb(0, 0x7F, 0));

    // Inks show in the colours they make; with an Adobe marker, as Qt's own reader (where it
    // is installed) shows them.
    const bool qtReadsJpeg = QImageReader::supportedImageFormats().contains("jpeg");
    for (const char* file : {"cmyk.jpg", "ycck.jpg", "cmyk progressive.jpg", "cmyk without adobe marker.jpg"}) {
        SCOPED_TRACE(file);
        TPicture picture;
        picture.LoadFromFile(dir / file);
        for (int i = 0; i < 3; ++i) EXPECT_LE(Apart(picture.Image().pixel(8 + 16 * i, 8), kInkSquares[i]), 4) << i;
        if (!qtReadsJpeg || std::string(file).find("adobe") != std::string::npos) continue;
        const QImage qt(QString::fromStdString(dir / file), "jpeg");
        ASSERT_EQ(qt.size(), picture.Image().size());
        int most = 0;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) most = std::max(most, Apart(qt.pixel(x, y), picture.Image().pixel(x, y)));
        EXPECT_LE(most, 2);
    }
}

TEST(PicturesHeld, PicturesDeclaringMoreThanTheirFileHoldsAreRefusedBeforeTheirPixelsAreAllocated)
{
    zt_test::TempDir dir;
    const std::string rgb = Written(Sample(37, 21), "bmp");
    std::string rle = FlatRle(300, 300, 8);
    rle.resize(54 + 1024);
    rle += std::string("\0\1", 2);   // ends at once: its pixels undefined
    const std::string icon = Written(Sample(256, 256).convertToFormat(QImage::Format_ARGB32), "ico");
    std::string farIcon = icon;
    Put32(farIcon, 18, uint32_t(icon.size()));
    const std::string png = Written(Sample(8, 8), "png");
    const std::string grey = Written(Sample(8, 8).convertToFormat(QImage::Format_Grayscale8), "png");
    const std::string jpeg = JpegDeclaring(Bytes(EncodeJpeg(Sample(8, 8), 50)), 5000, 5000);
    ASSERT_FALSE(jpeg.empty());
    const std::string photo = Bytes(EncodeJpeg(Sample(320, 240)));
    const size_t scan = photo.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);

    const TRefusal cases[] = {
        {"tall.bmp", TallBitmap(), "Bitmap image is not valid"},
        {"a row short.bmp", rgb.substr(0, rgb.size() - 112), "Bitmap image is not valid"},
        {"rle ends at once.bmp", rle, "Bitmap image is not valid"},
        {"png of 5000 x 5000.ico", IconOfPng(PngDeclaring(png, 5000, 5000)), "Icon image is not valid"},
        // Its declared size is the PNG's own, under the limit of every picture (8-bit grey included).
        {"grey png of 8000 x 8000.ico", IconOfPng(PngDeclaring(grey, 8000, 8000)),
         "Picture too large: 8000 x 8000 pixels need more than the 128 MB allowed"},
        {"half an icon.ico", icon.substr(0, icon.size() / 2), "Icon image is not valid"},
        {"payload beyond the file.ico", farIcon, "Icon image is not valid"},
        {"5000 x 5000.jpg", jpeg, "JPEG error #43: Premature end of input file"},
        {"cut after its header.jpg", photo.substr(0, scan + 12 + 10), "JPEG error #43: Premature end of input file"},
    };
    for (const TRefusal& c : cases) ExpectRefusedBeforeAllocating(dir, c);
    const size_t most = LargestAllocation([&] { EXPECT_THROW(TBitmap().LoadFromFile(dir / "tall.bmp"), EInvalidGraphic); });
    EXPECT_LT(most, size_t(1) << 20);
}

TEST(PicturesHeld, FilesOfAnotherKindAreRefusedAsDamagedBeforeAnythingIsAllocated)
{
    // Each declares 5790 x 5790 pixels, the largest square within the size limit, in a few
    // bytes: read as what it is, its pixels would be allocated.
    zt_test::TempDir dir;
    const std::string gif = GifDeclaring(5790, 5790);
    const std::string png = PngDeclaring(Written(Sample(8, 8), "png"), 5790, 5790);
    const std::string jpeg = JpegDeclaring(Bytes(EncodeJpeg(Sample(8, 8), 50)), 5790, 5790);
    ASSERT_EQ(gif.size(), 35u);
    ASSERT_FALSE(jpeg.empty());
    const TRefusal cases[] = {
        {"gif.bmp", gif, "Bitmap image is not valid"},   {"png.bmp", png, "Bitmap image is not valid"},
        {"jpeg.bmp", jpeg, "Bitmap image is not valid"}, {"gif.ico", gif, "Icon image is not valid"},
        {"png.ico", png, "Icon image is not valid"},     {"jpeg.ico", jpeg, "Icon image is not valid"},
        // An empty file, read into no buffer at all, starts as no kind.
        {"empty.bmp", "", "Bitmap image is not valid"},  {"empty.ico", "", "Icon image is not valid"},
    };
    for (const TRefusal& c : cases) ExpectRefusedBeforeAllocating(dir, c);
}

TEST(PicturesHeld, ScansThatAddNothingOrGoAgainstTheProgressionAreRefusedAsDamaged)
{
    // libjpeg walks every block of a scan's components again for each scan, data or none (an
    // arithmetic-coded scan needs none): unchecked, each of these files could repeat its scan
    // without end. libjpeg warns of the Huffman refinement repeated and of the refinement
    // before its first scan; it takes a repeated first scan coded to bit 0, and a sequential
    // scan repeated, without a word.
    zt_test::TempDir dir;
    const QImage sample = Sample(64, 48);
    const std::string progressive = JpegOf(sample, {.progressive = true});
    const std::string dcThenAc = JpegOf(sample, {.grey = true, .dcThenAc = true});
    const std::string arithmetic = JpegOf(sample, {.progressive = true, .arithmetic = true});
    const std::string sequential = JpegOf(sample, {.subsampled = true}, kScanPerComponent);
    const TJpegScan last = JpegScans(progressive).back();
    const TJpegScan ac = JpegScans(dcThenAc).back();
    ASSERT_EQ(JpegScans(progressive).size(), 10u);
    ASSERT_EQ(JpegScans(sequential).size(), 3u);
    std::string noData;   // a first scan of Y's AC coefficients, three times
    for (int i = 0; i < 3; ++i) noData += JpegScanHeader({1}, 1, 63, 0, 0);

    const std::string inconsistent = "JPEG error #115: Inconsistent progression sequence for component 0 coefficient ";
    struct Case {
        const char* file;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        {"huffman refinement repeated.jpg", Inserted(progressive, last.End, ScanOf(progressive, last)), inconsistent + "1"},
        {"first scan repeated.jpg", Inserted(dcThenAc, ac.End, ScanOf(dcThenAc, ac)), inconsistent + "1"},
        {"arithmetic scans repeated.jpg", Inserted(arithmetic, JpegScans(arithmetic).back().End, noData), inconsistent + "1"},
        {"refinement before its first scan.jpg",
         arithmetic.substr(0, JpegScans(arithmetic).front().End) + JpegScanHeader({1}, 1, 63, 1, 0) + "\xFF\xD9",
         inconsistent + "1"},
        {"sequential scan repeated.jpg",
         Inserted(sequential, JpegScans(sequential).back().End, ScanOf(sequential, JpegScans(sequential).front())),
         inconsistent + "0"},
        {"33 scans.jpg", JpegOf(sample, {}, LongScript(2)), "JPEG error #1000: Scan 33 is beyond the limit of 32 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Write(c.file, c.bytes);
        TPicture picture;
        picture.SetImage(Sample(3, 2));
        try {
            picture.LoadFromFile(dir / c.file);
            ADD_FAILURE() << "loaded as " << picture.Width() << " x " << picture.Height();
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_TRUE(picture.Image() == Sample(3, 2));   // the old picture stays
    }
}
