// Picture files written byte by byte, for the tests, seeds and benchmarks of the picture
// readers: the numbers of their headers, the pictures whose headers declare more than their
// files hold, and the scans of JPEGs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zt_test {

// v at s[at], least significant byte first (BMP, ICO).
inline void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i) & 0xFF);
}

// v at s[at], most significant byte first (PNG, JPEG).
inline void PutBig32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i) & 0xFF);
}

inline void PutBig16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v >> 8 & 0xFF);
    s[at + 1] = char(v & 0xFF);
}

// The CRC-32 of PNG's chunks over s[from, to).
inline uint32_t Crc32(const std::string& s, size_t from, size_t to)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < to; ++i) {
        crc ^= uint8_t(s[i]);
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// An icon file whose one entry is the PNG png.
inline std::string IconOfPng(const std::string& png)
{
    std::string s(22, '\0');
    s[2] = 1;
    s[4] = 1;
    s[10] = 1;
    s[12] = 32;
    Put32(s, 14, uint32_t(png.size()));
    Put32(s, 18, 22);
    return s + png;
}

// The PNG png with an IHDR that declares width x height instead, its check sum made good.
inline std::string PngDeclaring(std::string png, uint32_t width, uint32_t height)
{
    PutBig32(png, 16, width);
    PutBig32(png, 20, height);
    PutBig32(png, 29, Crc32(png, 12, 29));
    return png;
}

// The JPEG jpeg (a baseline one) with a frame that declares width x height instead; empty
// when it has no baseline frame.
inline std::string JpegDeclaring(std::string jpeg, uint32_t width, uint32_t height)
{
    const size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return "";
    PutBig16(jpeg, sof + 5, height);
    PutBig16(jpeg, sof + 7, width);
    return jpeg;
}

// A scan of a JPEG: from its header (the SOS marker 0xFFDA) to the end of its entropy-coded
// data, the next marker that is neither a restart marker nor a stuffed 0xFF00.
struct TJpegScan {
    size_t At = 0;
    size_t End = 0;
};

// The scans of the JPEG jpeg, in order; the marker segments between them are skipped by
// their lengths.
inline std::vector<TJpegScan> JpegScans(const std::string& jpeg)
{
    const auto byte = [&](size_t i) { return uint8_t(jpeg[i]); };
    std::vector<TJpegScan> scans;
    size_t i = 2;   // after SOI
    while (i + 4 <= jpeg.size() && byte(i) == 0xFF && byte(i + 1) != 0xD9) {
        const size_t segment = 2 + (size_t(byte(i + 2)) << 8 | byte(i + 3));
        if (byte(i + 1) != 0xDA) {
            i += segment;
            continue;
        }
        size_t end = i + segment;
        while (end + 1 < jpeg.size()
               && !(byte(end) == 0xFF && byte(end + 1) != 0 && (byte(end + 1) < 0xD0 || byte(end + 1) > 0xD7)))
            end += byte(end) == 0xFF ? 2 : 1;
        scans.push_back({i, end});
        i = end;
    }
    return scans;
}

// The header of a scan of the components with the given identifiers (as the frame gives
// them: libjpeg numbers YCbCr's and grey's from 1), its spectral band Ss..Se and its
// successive approximation Ah, Al; table 0 for every component. Followed by no data, it is a
// whole arithmetic-coded scan: the decoder reads zeros where the data should be.
inline std::string JpegScanHeader(std::initializer_list<int> ids, int ss, int se, int ah, int al)
{
    std::string s = "\xFF\xDA";
    s += char(0);
    s += char(6 + 2 * ids.size());
    s += char(ids.size());
    for (int id : ids) s += std::string{char(id), '\0'};
    return s + char(ss) + char(se) + char(ah << 4 | al);
}

// The 35-byte GIF that declares width x height pixels (its screen and its one image), with
// a table of 2 colours, and codes one pixel.
inline std::string GifDeclaring(uint16_t width, uint16_t height)
{
    std::string s = "GIF89a";
    const std::string size{char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8)};
    s += size + std::string("\x80\0\0", 3) + std::string("\0\0\0\xFF\xFF\xFF", 6);   // the screen, its colours
    s += "\x2C" + std::string(4, '\0') + size + '\0';                                   // the image
    // Its data: a code size of 2, then one block of 2 bytes holding codes of 3 bits from the
    // least significant: clear (4), the pixel 0 and the end (5).
    s += std::string("\x02\x02\x44\x01\0", 5) + "\x3B";
    return s;
}

// The 72-byte bitmap that declares 1 x 33,423,361 pixels of 24 bits and holds 18 bytes of them.
inline std::string TallBitmap()
{
    std::string s(72, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, 72);
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, 1);
    Put32(s, 22, 33423361);
    s[26] = 1;
    s[28] = 24;
    return s;
}

} // namespace zt_test
