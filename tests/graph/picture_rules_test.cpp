// What a picture's header declares against what its file holds: each case is held with its
// least bytes and refused with one byte fewer.
#include "platform/ui/PictureRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

using namespace ui;

namespace {

void Put16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8 & 0xFF);
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

void PutBig32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i) & 0xFF);
}

bool BmpHeld(const std::string& s) { return BmpHoldsItsPixels(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

TIconPicture Icon(const std::string& s) { return IcoFirstPicture(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// A BMP's headers: the 14-byte file header, an info header of infoSize bytes (but for 40,
// 64, 108 and 124, the old one's fields with 16-bit sizes), the masks of a bit-field picture
// and `colors` table entries (of 3 bytes after a 12-byte header). The pixel data starts at
// offBits, or right after the tables when offBits is -1.
struct TBmp {
    int32_t width = 1;
    int32_t height = 1;
    int bits = 24;
    uint32_t compression = 0;
    int colors = 0;
    int32_t infoSize = 40;
    int64_t offBits = -1;
};

std::string BmpHeaders(const TBmp& b)
{
    const bool old = b.infoSize != 40 && b.infoSize != 64 && b.infoSize != 108 && b.infoSize != 124;
    std::string s(14 + size_t(b.infoSize), '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 14, uint32_t(b.infoSize));
    if (old) {
        Put16(s, 18, uint32_t(b.width));
        Put16(s, 20, uint32_t(b.height));
        Put16(s, 22, 1);
        Put16(s, 24, uint32_t(b.bits));
    } else {
        Put32(s, 18, uint32_t(b.width));
        Put32(s, 22, uint32_t(b.height));
        Put16(s, 26, 1);
        Put16(s, 28, uint32_t(b.bits));
        Put32(s, 30, b.compression);
        Put32(s, 46, uint32_t(b.colors));
    }
    if (b.compression == 3 && b.infoSize < 108) s += std::string(12, '\0');
    s += std::string(size_t(std::max(b.colors, 0)) * (b.infoSize == 12 ? 3 : 4), '\0');
    Put32(s, 10, uint32_t(b.offBits >= 0 ? b.offBits : int64_t(s.size())));
    return s;
}

// An icon file of one entry (width, height: the entry's bytes) whose payload follows it.
std::string IcoWith(int width, int height, int bits, const std::string& payload, uint32_t bytesInRes = 0,
                    uint32_t offset = 22)
{
    std::string s(22, '\0');
    Put16(s, 2, 1);
    Put16(s, 4, 1);
    s[6] = char(width);
    s[7] = char(height);
    Put16(s, 10, 1);
    Put16(s, 12, uint32_t(bits));
    Put32(s, 14, bytesInRes != 0 ? bytesInRes : uint32_t(payload.size()));
    Put32(s, 18, offset);
    return s + payload;
}

// A payload's 40-byte BMP header (height counts the mask too) and colour table.
std::string DibHeader(int width, int height, int bits, int colors)
{
    std::string s(40, '\0');
    Put32(s, 0, 40);
    Put32(s, 4, uint32_t(width));
    Put32(s, 8, uint32_t(height));
    Put16(s, 12, 1);
    Put16(s, 14, uint32_t(bits));
    Put32(s, 32, uint32_t(colors));
    return s + std::string(size_t(colors) * 4, '\0');
}

// A PNG's signature and IHDR chunk.
std::string PngHeader(uint32_t width, uint32_t height, int depth, int colorType, int interlace)
{
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string(25, '\0');
    PutBig32(s, 8, 13);
    s.replace(12, 4, "IHDR");
    PutBig32(s, 16, width);
    PutBig32(s, 20, height);
    s[24] = char(depth);
    s[25] = char(colorType);
    s[28] = char(interlace);
    return s;
}

} // namespace

TEST(PictureRules, FilesStartAsTheirKindOrAreNotOfIt)
{
    const std::string icon("\0\0\1\0\1\0", 6);
    struct Case {
        const char* what;
        std::string bytes;
        bool bitmap, icon;
    };
    const Case cases[] = {
        {"a bitmap's headers", BmpHeaders({2, 2, 24}), true, false},
        {"its signature alone (its headers are another rule's)", "BM", true, false},
        {"half a signature", "B", false, false},
        {"the signature in lower case", "bm" + BmpHeaders({2, 2, 24}).substr(2), false, false},
        {"an icon's directory", icon, false, true},
        {"an icon of 2 entries", IcoWith(16, 16, 32, DibHeader(16, 32, 32, 0)).replace(4, 1, "\2"), false, true},
        {"a cursor's directory", std::string("\0\0\2\0\1\0", 6), false, true},
        {"a directory of another type", std::string("\0\0\3\0\1\0", 6), false, false},
        {"a reserved word other than 0", std::string("\1\0\1\0\1\0", 6), false, false},
        {"no entry", std::string("\0\0\1\0\0\0", 6), false, false},
        {"a directory cut short", icon.substr(0, 5), false, false},
        {"a GIF", "GIF89a\x9e\x16\x9e\x16", false, false},
        {"a PNG", PngHeader(8, 8, 8, 2, 0), false, false},
        {"a JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF", false, false},
        {"nothing", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(StartsAsBitmap(data, c.bytes.size()), c.bitmap);
        EXPECT_EQ(StartsAsIcon(data, c.bytes.size()), c.icon);
    }
}

TEST(PictureRules, BitmapRowsMustFitAfterThePixelDataStart)
{
    struct Case {
        const char* what;
        TBmp bmp;
        size_t least;   // pixel bytes from where the reader starts them
    };
    const Case cases[] = {
        {"24 bits: rows of 9 bytes padded to 12, the last one unpadded", {3, 2, 24}, 12 + 9},
        {"top-down rows count alike", {3, -2, 24}, 12 + 9},
        {"1 bit with its 2 colours: 33 pixels take 5 bytes, 8 padded", {33, 3, 1, 0, 2}, 8 + 8 + 5},
        {"4 bits, 16 colours", {5, 2, 4, 0, 16}, 4 + 3},
        {"8 bits, the 3 colours used", {5, 2, 8, 0, 3}, 8 + 5},
        {"16-bit bit fields after their masks", {3, 1, 16, 3}, 6},
        {"32-bit bit fields", {2, 2, 32, 3}, 8 + 8},
        {"a v5 header holds its masks", {2, 2, 32, 3, 0, 124}, 8 + 8},
        {"the old 12-byte header, 3-byte colours", {2, 2, 8, 0, 256, 12}, 4 + 2},
        {"another size: the old header's fields, the table after the size given (no offset)", {2, 2, 8, 0, 256, 56, 0},
         4 + 2},
        {"RLE8: 2 bytes a run of 255 pixels, 2 an end of line", {300, 2, 8, 1, 256}, 2 * 2 * 2 + 2},
        {"RLE4 alike", {255, 3, 4, 2, 16}, 3 * 2 + 2 * 2},
        {"RLE only where the reader takes it: 24 bits are rows", {2, 1, 24, 1}, 6},
        {"a pixel offset beyond the tables", {3, 2, 24, 0, 0, 40, 100}, 12 + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = BmpHeaders(c.bmp);
        if (c.bmp.offBits > 0) file.resize(size_t(c.bmp.offBits), '\0');
        EXPECT_TRUE(BmpHeld(file + std::string(c.least, '\0')));
        EXPECT_FALSE(BmpHeld(file + std::string(c.least - 1, '\0')));
    }

    // The 72-byte bitmap of 1 x 33,423,361 pixels of 24 bits, 18 bytes of them.
    EXPECT_FALSE(BmpHeld(BmpHeaders({1, 33423361, 24}) + std::string(18, '\0')));
    // An RLE8 picture of 300 x 300 pixels that ends at once (its pixels left undefined).
    EXPECT_FALSE(BmpHeld(BmpHeaders({300, 300, 8, 1, 256}) + std::string("\0\1", 2)));
    // Sizes beyond any file neither overflow nor pass.
    EXPECT_FALSE(BmpHeld(BmpHeaders({INT32_MAX, INT32_MAX, 32}) + std::string(64, '\0')));
    EXPECT_FALSE(BmpHeld(BmpHeaders({INT32_MAX, INT32_MIN, 8, 1, 256}) + std::string(64, '\0')));
}

TEST(PictureRules, BitmapPixelDataStartsWhereTheReaderStartsIt)
{
    // An offset before the end of the colour table, or beyond the file, leaves the rows right
    // after the table; an offset at the very end leaves no room.
    const std::string tables = BmpHeaders({2, 2, 8, 0, 2});   // 2 rows of 4 bytes, the last one 2
    for (int64_t off : {int64_t(0), int64_t(20), int64_t(-5), int64_t(5000)}) {
        SCOPED_TRACE(off);
        std::string file = tables + std::string(6, '\0');
        Put32(file, 10, uint32_t(off));
        EXPECT_TRUE(BmpHeld(file));
        file.pop_back();
        EXPECT_FALSE(BmpHeld(file));
    }
    std::string atEnd = tables + std::string(6, '\0');
    Put32(atEnd, 10, uint32_t(atEnd.size()));
    EXPECT_FALSE(BmpHeld(atEnd));

    // Headers cut short and colour tables the reader refuses hold nothing; a size without
    // pixels passes (the reader refuses it itself).
    EXPECT_FALSE(BmpHeld(BmpHeaders({2, 2, 24}).substr(0, 40)));
    EXPECT_FALSE(BmpHeld("BM"));
    EXPECT_FALSE(BmpHeld(BmpHeaders({2, 2, 8, 0, 300}) + std::string(64, '\0')));
    EXPECT_FALSE(BmpHeld(BmpHeaders({2, 2, 8, 0, -1}) + std::string(64, '\0')));
    EXPECT_TRUE(BmpHeld(BmpHeaders({0, 2, 24})));
    EXPECT_TRUE(BmpHeld(BmpHeaders({2, 0, 24})));
}

TEST(PictureRules, IconEntryHoldsItsPayloadsPicture)
{
    struct Case {
        const char* what;
        std::string file;    // with the payload's least bytes
        int64_t width, height;
    };
    const Case cases[] = {
        {"32 bits: rows without a mask", IcoWith(16, 16, 32, DibHeader(16, 32, 32, 0) + std::string(16 * 64, '\0')), 16, 16},
        {"8 bits: colour table, rows and the mask",
         IcoWith(3, 2, 8, DibHeader(3, 4, 8, 256) + std::string(2 * 4 + 2 * 4, '\0')), 3, 2},
        {"1 bit, 2 colours", IcoWith(32, 32, 1, DibHeader(32, 64, 1, 2) + std::string(32 * 4 * 2, '\0')), 32, 32},
        {"entry sizes 0 stand for the header's", IcoWith(0, 0, 32, DibHeader(256, 512, 32, 0) + std::string(256 * 1024, '\0')),
         256, 256},
        {"a bit count 0 in the header stands for the entry's",
         IcoWith(4, 4, 24, DibHeader(4, 8, 0, 0) + std::string(4 * 12, '\0')), 4, 4},
        // PNG: 47 bytes and the filtered rows at 1032 to 1.
        {"PNG, 8-bit grey: 8256 rows of 9 bytes", IcoWith(0, 0, 32, PngHeader(8, 8256, 8, 0, 0) + std::string(119 - 33, '\0')), 8,
         8256},
        {"PNG interlaced: the passes' rows", IcoWith(0, 0, 32, PngHeader(8, 8256, 8, 0, 1) + std::string(126 - 33, '\0')), 8, 8256},
        {"PNG, 16-bit RGBA: 8 bytes a pixel", IcoWith(0, 0, 32, PngHeader(1000, 200, 16, 6, 0) + std::string(1597 - 33, '\0')), 1000,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TIconPicture held = Icon(c.file);
        EXPECT_TRUE(held.Held);
        EXPECT_EQ(held.Width, c.width);
        EXPECT_EQ(held.Height, c.height);
        const TIconPicture cut = Icon(c.file.substr(0, c.file.size() - 1));
        EXPECT_FALSE(cut.Held);
        EXPECT_EQ(cut.Width, c.width);   // still declared, for the size limit
    }

    // A PNG payload is read as far as the entry's byte count reaches, the file permitting.
    const std::string png = PngHeader(8, 8256, 8, 0, 0) + std::string(200, '\0');
    EXPECT_TRUE(Icon(IcoWith(0, 0, 32, png, 119)).Held);
    EXPECT_FALSE(Icon(IcoWith(0, 0, 32, png, 118)).Held);
    EXPECT_TRUE(Icon(IcoWith(0, 0, 32, png.substr(0, 119), 4000000000u)).Held);
    // The 5000 x 5000 pixels of RGB a few bytes declare.
    EXPECT_FALSE(Icon(IcoWith(0, 0, 32, PngHeader(5000, 5000, 8, 2, 0) + std::string(100, '\0'))).Held);

    // A payload that starts outside the file, and directories the reader refuses.
    const std::string payload = DibHeader(16, 32, 32, 0) + std::string(16 * 64, '\0');
    EXPECT_FALSE(Icon(IcoWith(16, 16, 32, payload, 0, 22 + uint32_t(payload.size()))).Held);
    EXPECT_FALSE(Icon(IcoWith(16, 16, 32, payload, 0, 4000000000u)).Held);
    std::string cursor = IcoWith(16, 16, 32, payload);
    Put16(cursor, 2, 2);
    EXPECT_TRUE(Icon(cursor).Held);
    std::string noType = cursor;
    Put16(noType, 2, 3);
    EXPECT_FALSE(Icon(noType).Held);
    std::string noEntries = cursor;
    Put16(noEntries, 4, 0);
    EXPECT_FALSE(Icon(noEntries).Held);
    EXPECT_FALSE(Icon(IcoWith(16, 16, 32, DibHeader(16, 32, 8, 257) + std::string(4096, '\0'))).Held);
    EXPECT_EQ(Icon(cursor.substr(0, 21)).Width, 0);
}

TEST(PictureRules, JpegLeastBytesCountEveryBlockOfEveryComponent)
{
    const std::vector<TJpegComponent> grey = {{1, 1}};
    const std::vector<TJpegComponent> yuv420 = {{2, 2}, {1, 1}, {1, 1}};
    const std::vector<TJpegComponent> yuv444 = {{1, 1}, {1, 1}, {1, 1}};
    struct Case {
        const char* what;
        TJpegFrame frame;
        uint64_t least;
    };
    const Case cases[] = {
        {"grey 16 x 16: 4 blocks of 2 bits", {16, 16, grey}, 1},
        {"a partial block counts whole: 3 x 2 blocks", {17, 9, grey}, 2},
        {"4:2:0 16 x 16: 4 + 1 + 1 blocks", {16, 16, yuv420}, 2},
        {"4:2:0 100 x 60: 13 x 8 + 2 x 7 x 4 blocks", {100, 60, yuv420}, 40},
        {"progressive: 1 bit a block", {100, 60, yuv420, true}, 20},
        {"arithmetic: no least", {100, 60, yuv420, false, true}, 0},
        {"4:4:4 at the format's largest", {65500, 65500, yuv444}, uint64_t(8188) * 8188 * 3 / 4},
        {"no component, no block", {16, 16, {}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(JpegLeastBytes(c.frame), c.least) << c.what;
}
