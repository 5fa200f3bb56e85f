// The picture size limit: every picture road refuses a picture whose declared size is over Qt's
// image-reader allocation limit, with a clear error and before the pixels are allocated.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Picture.h"
#include "tests/support/ImageAllocationLimit.h"
#include "tests/support/TempDir.h"

#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ui;

namespace {

QImage Filled(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    return img;
}

void PutBigEndian16(std::string& s, size_t at, int v)
{
    s[at] = char((v >> 8) & 0xFF);
    s[at + 1] = char(v & 0xFF);
}

void PutLittleEndian32(std::string& s, size_t at, int v)
{
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// A JPEG of 8 x 8 pixels whose frame header declares width x height instead.
std::string JpegDeclaring(int width, int height)
{
    const auto bytes = EncodeJpeg(Filled(8, 8), 50);
    std::string s(bytes.begin(), bytes.end());
    const size_t sof = s.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    PutBigEndian16(s, sof + 5, height);
    PutBigEndian16(s, sof + 7, width);
    return s;
}

// A BMP of 8 x 8 pixels whose header declares width x height instead.
std::string BmpDeclaring(const zt_test::TempDir& dir, int width, int height)
{
    TBitmap(Filled(8, 8)).SaveToFile(dir / "small.bmp");
    std::string s = zt_test::ReadFile(dir / "small.bmp");
    PutLittleEndian32(s, 18, width);
    PutLittleEndian32(s, 22, height);
    return s;
}

// Runs load in a child process whose address space has room for the program and a little
// more, but not for the declared picture: the child exits 0 when load raised EInvalidGraphic
// (its message on stderr), 1 on any other error and 2 when load returned.
void LoadWithLittleMemory(const std::function<void()>& load)
{
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    const rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    try {
        load();
    } catch (const EInvalidGraphic& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::_Exit(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::_Exit(1);
    }
    std::_Exit(2);
}

} // namespace

TEST(PictureSizeLimit, HugeDeclaredSizesAreRefusedBeforeTheirPixelsAreAllocated)
{
    zt_test::TempDir dir;
    dir.Write("16000.jpg", JpegDeclaring(16000, 16000));
    dir.Write("65500.jpg", JpegDeclaring(65500, 65500));
    dir.Write("16000.bmp", BmpDeclaring(dir, 16000, 16000));
    dir.Write("60000.bmp", BmpDeclaring(dir, 60000, 60000));
    EXPECT_LT(zt_test::ReadFile(dir / "65500.jpg").size(), 1000u);

    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"16000.jpg", "Picture too large: 16000 x 16000 pixels need more than the 128 MB allowed"},
        {"65500.jpg", "Picture too large: 65500 x 65500 pixels"},
        {"16000.bmp", "Picture too large: 16000 x 16000 pixels"},
        {"60000.bmp", "Bitmap image is not valid"},  // a size Qt's bitmap reader takes for damage
    };
    zt_test::ImageAllocationLimit qtDefault(128);  // the default of the Qt the programs are built with
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = dir / c.file;
        EXPECT_EXIT(LoadWithLittleMemory([&] { TPicture().LoadFromFile(file); }), testing::ExitedWithCode(0), c.error);
    }
    const std::string bmp = dir / "16000.bmp";
    EXPECT_EXIT(LoadWithLittleMemory([&] { TBitmap().LoadFromFile(bmp); }), testing::ExitedWithCode(0),
                "Picture too large: 16000 x 16000 pixels");
}

// One limit for both roads: Qt's, as the application sets it, to the pixel.
TEST(PictureSizeLimit, JpegAndBitmapsFollowQtsLimitAlike)
{
    zt_test::TempDir dir;
    for (int h : {512, 513}) {
        const std::string stem = dir / ("512x" + std::to_string(h));
        TBitmap(Filled(512, h)).SaveToFile(stem + ".bmp");
        const auto jpeg = EncodeJpeg(Filled(512, h));
        zt_test::WriteFile(stem + ".jpg", std::string(jpeg.begin(), jpeg.end()));
    }

    zt_test::ImageAllocationLimit oneMb(1);  // 512 x 512 pixels of 4 bytes
    for (const char* ext : {".bmp", ".jpg"}) {
        SCOPED_TRACE(ext);
        TPicture pic;
        pic.LoadFromFile(dir / (std::string("512x512") + ext));
        EXPECT_EQ(pic.Height(), 512);
        try {
            pic.LoadFromFile(dir / (std::string("512x513") + ext));
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Picture too large: 512 x 513 pixels need more than the 1 MB allowed");
        }
        EXPECT_EQ(pic.Height(), 512);  // the old picture stays
    }
    EXPECT_THROW(TBitmap().LoadFromFile(dir / "512x513.bmp"), EInvalidGraphic);

    zt_test::ImageAllocationLimit none(0);  // no limit at all
    TPicture pic;
    pic.LoadFromFile(dir / "512x513.jpg");
    EXPECT_EQ(pic.Height(), 513);
}
