#include "platform/ui/PictureRules.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace ui {

namespace {

// Sizes are counted in 64 bits and saturate: a declared size beyond any file stays beyond it.
constexpr uint64_t kBeyond = UINT64_MAX;

uint64_t Mul(uint64_t a, uint64_t b)
{
    uint64_t r;
    return __builtin_mul_overflow(a, b, &r) ? kBeyond : r;
}

uint64_t Add(uint64_t a, uint64_t b)
{
    uint64_t r;
    return __builtin_add_overflow(a, b, &r) ? kBeyond : r;
}

uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
int32_t I16(const uint8_t* p) { return int16_t(U16(p)); }
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }
uint32_t U32BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// One stored row of width pixels of bits each, padded to 4 bytes.
uint64_t PaddedRow(uint64_t width, uint64_t bits) { return Mul(CeilDiv(Mul(width, bits), 32), 4); }

constexpr size_t kBmpFileHeader = 14;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// The first byte after a BMP's headers, masks and colour table, as the reader walks them;
// none when the reader refuses the colour table (more than 256 or fewer than 1 entries).
std::optional<uint64_t> BmpTablesEnd(size_t size, int64_t infoSize, bool full, unsigned bits, uint32_t compression,
                                     int64_t colorsUsed)
{
    uint64_t pos = kBmpFileHeader + (full ? uint64_t(infoSize) : 12);
    // The colour table (or the masks) follow the info header as its size gives it.
    const int64_t tables = int64_t(kBmpFileHeader) + infoSize;
    if (tables >= 0 && uint64_t(tables) <= size) pos = uint64_t(tables);
    if (infoSize < 108 && compression == kBitFields && (bits == 16 || bits == 32)) pos += 12;
    if (bits <= 8) {
        const int64_t colors = colorsUsed != 0 ? colorsUsed : int64_t(1) << bits;
        if (colors < 1 || colors > 256) return std::nullopt;
        pos += uint64_t(colors) * (infoSize == 12 ? 3 : 4);
    }
    return pos;
}

// The least bytes of a picture's filtered PNG rows: a filter byte and the packed pixels of
// every row of every pass.
uint64_t PngRawBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced)
{
    const auto rows = [&](uint64_t w, uint64_t h) { return Mul(h, Add(1, CeilDiv(Mul(w, bitsPerPixel), 8))); };
    if (!interlaced) return rows(width, height);
    // Adam7: each pass's first column and row, and its steps.
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& p : passes) {
        const uint64_t w = width > uint64_t(p[0]) ? CeilDiv(width - p[0], p[2]) : 0;
        const uint64_t h = height > uint64_t(p[1]) ? CeilDiv(height - p[1], p[3]) : 0;
        if (w != 0 && h != 0) total = Add(total, rows(w, h));
    }
    return total;
}

uint64_t PngLeastBytes(uint64_t width, uint64_t height, unsigned depth, unsigned colorType, bool interlaced)
{
    unsigned channels = 1;   // grey and palette; an unknown type is refused by the reader itself
    if (colorType == 2) channels = 3;
    else if (colorType == 4) channels = 2;
    else if (colorType == 6) channels = 4;
    return Add(8 + 25 + 12 + 2, PngRawBytes(width, height, uint64_t(depth) * channels, interlaced) / 1032);
}

} // namespace

bool StartsAsBitmap(const uint8_t* d, size_t size) { return size >= 2 && d[0] == 'B' && d[1] == 'M'; }

bool StartsAsIcon(const uint8_t* d, size_t size)
{
    return size >= 6 && U16(d) == 0 && (U16(d + 2) == 1 || U16(d + 2) == 2) && U16(d + 4) != 0;
}

bool BmpHoldsItsPixels(const uint8_t* d, size_t size)
{
    if (size < kBmpFileHeader + 4) return false;
    const int64_t offBits = I32(d + 10);
    const int64_t infoSize = I32(d + 14);
    // Other sizes are read as the old 12-byte header with 16-bit dimensions.
    const bool full = infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124;
    if (size < kBmpFileHeader + (full ? size_t(infoSize) : 12)) return false;
    const int64_t width = full ? I32(d + 18) : I16(d + 18);
    const int64_t height = full ? I32(d + 22) : I16(d + 20);
    const unsigned bits = U16(d + (full ? 28 : 24));
    const uint32_t compression = full ? U32(d + 30) : 0;
    const int64_t colorsUsed = full ? I32(d + 46) : 0;
    if (width <= 0 || height == 0) return true;

    const std::optional<uint64_t> tablesEnd = BmpTablesEnd(size, infoSize, full, bits, compression, colorsUsed);
    if (!tablesEnd) return false;
    uint64_t pos = *tablesEnd;
    if (offBits > int64_t(pos) && uint64_t(offBits) <= size) pos = uint64_t(offBits);
    const uint64_t available = pos <= size ? size - pos : 0;

    const uint64_t w = uint64_t(width);
    const uint64_t h = uint64_t(height < 0 ? -height : height);
    uint64_t least;
    if ((compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4))
        least = Add(Mul(Mul(2, CeilDiv(w, 255)), h), Mul(2, h - 1));
    else
        least = Add(Mul(PaddedRow(w, bits), h - 1), CeilDiv(Mul(w, bits), 8));
    return least <= available;
}

TIconPicture IcoFirstPicture(const uint8_t* d, size_t size)
{
    TIconPicture picture;
    constexpr size_t kDirectory = 6;
    constexpr size_t kEntry = 16;
    if (size < kDirectory + kEntry || U16(d) != 0 || (U16(d + 2) != 1 && U16(d + 2) != 2) || U16(d + 4) == 0)
        return picture;
    const uint8_t* entry = d + kDirectory;
    const uint64_t bytesInRes = U32(entry + 8);
    const uint64_t offset = U32(entry + 12);
    if (offset >= size) return picture;
    const uint8_t* payload = d + offset;
    const uint64_t rest = size - offset;

    static const uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (rest >= 8 && std::memcmp(payload, kPngSignature, 8) == 0) {
        // The reader hands the PNG reader the entry's byte count, or what the file holds of it.
        const uint64_t available = std::min(bytesInRes, rest);
        if (available < 8 + 25 || U32BigEndian(payload + 8) != 13 || std::memcmp(payload + 12, "IHDR", 4) != 0)
            return picture;
        picture.Width = U32BigEndian(payload + 16);
        picture.Height = U32BigEndian(payload + 20);
        picture.Held = PngLeastBytes(uint64_t(picture.Width), uint64_t(picture.Height), payload[24], payload[25],
                                     payload[28] != 0)
                       <= available;
        return picture;
    }

    constexpr uint64_t kInfoHeader = 40;
    if (rest < kInfoHeader) return picture;
    const unsigned bits = U16(payload + 14) != 0 ? U16(payload + 14) : U16(entry + 6);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return picture;
    const bool withTable = bits <= 8;   // and with the mask
    const uint64_t colors = !withTable ? 0 : U32(payload + 32) != 0 ? U32(payload + 32) : uint64_t(1) << bits;
    if (colors > 256) return picture;
    // The entry's width and height; 0 stands for the header's (its height counts the mask too).
    const uint64_t w = entry[0] != 0 ? entry[0] : U32(payload + 4);
    const uint64_t h = entry[1] != 0 ? entry[1] : U32(payload + 8) / 2;
    picture.Width = int64_t(w);
    picture.Height = int64_t(h);
    uint64_t least = Add(kInfoHeader + 4 * colors, Mul(PaddedRow(w, bits), h));
    if (withTable) least = Add(least, Mul(PaddedRow(w, 1), h));
    picture.Held = least <= rest;
    return picture;
}

uint64_t JpegLeastBytes(const TJpegFrame& frame)
{
    if (frame.Arithmetic || frame.Components.empty()) return 0;
    int hMax = 1;
    int vMax = 1;
    for (const TJpegComponent& c : frame.Components) {
        hMax = std::max(hMax, c.H);
        vMax = std::max(vMax, c.V);
    }
    uint64_t blocks = 0;
    for (const TJpegComponent& c : frame.Components) {
        const uint64_t across = CeilDiv(Mul(frame.Width, uint64_t(std::max(c.H, 1))), uint64_t(hMax) * 8);
        const uint64_t down = CeilDiv(Mul(frame.Height, uint64_t(std::max(c.V, 1))), uint64_t(vMax) * 8);
        blocks = Add(blocks, Mul(across, down));
    }
    return CeilDiv(Mul(blocks, frame.Progressive ? 1 : 2), 8);
}

} // namespace ui
