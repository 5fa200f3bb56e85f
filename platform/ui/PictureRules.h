// What a picture's header declares against what its file holds. A picture whose declared
// pixels cannot fit in the bytes the reader will read is refused, as a damaged one, before
// anything is allocated for it. The layouts are those of the readers: Qt's bitmap and icon
// readers (the icon's first entry, the one read) and libjpeg. Qt-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

// Whether a file starts as its kind does: a bitmap with the signature "BM", an icon with a
// directory whose reserved word is 0, whose type is 1 (an icon) or 2 (a cursor, which the
// icon reader reads as well) and that counts at least one entry. A file is read only as the kind its name gives; one that does not start
// so is a damaged picture of that kind, whatever else its bytes might be.
bool StartsAsBitmap(const uint8_t* data, size_t size);
bool StartsAsIcon(const uint8_t* data, size_t size);

// Whether a BMP file holds the pixel data its header declares, from where the reader starts
// it (the pixel-data offset, or the end of the header, masks and colour table when the
// offset lies before that end or beyond the file) to the end of the file. Uncompressed rows
// take (width x bits per pixel) bits padded to 4 bytes, the last row's padding excepted;
// RLE8 and RLE4 take at least 2 bytes for every 255 pixels of a row (a run) and 2 between
// rows (an end of line): a picture whose every pixel is coded. False for a file too short for
// its headers. A size without pixels (width or height 0 or below) holds nothing and passes:
// the reader refuses it itself.
bool BmpHoldsItsPixels(const uint8_t* data, size_t size);

// The picture of an icon file's first entry.
struct TIconPicture {
    bool Held = false;     // its payload starts in the file and holds the picture it declares
    int64_t Width = 0;     // the size it declares: a PNG payload's own, or the entry's (0 when
    int64_t Height = 0;    // the header could not be read)
};

// A BMP payload (a 40-byte header, colour table, rows and, below 16 bits per pixel, the
// 1-bit mask) must fit between the entry's offset and the end of the file; a PNG payload
// within the entry's byte count, as far as the file holds it: its signature, IHDR chunk,
// the IDAT chunk's frame and zlib header (47 bytes) and its filtered rows at deflate's best
// ratio of 1032 to 1 (a 258-byte match takes two bits at the least).
TIconPicture IcoFirstPicture(const uint8_t* data, size_t size);

// A JPEG frame as libjpeg reads it from the header.
struct TJpegComponent {
    int H = 1;   // sampling factors
    int V = 1;
};
struct TJpegFrame {
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<TJpegComponent> Components;
    bool Progressive = false;
    bool Arithmetic = false;
};

// The least bytes of entropy-coded data that code every 8 x 8 block of every component:
// Huffman coding spends 2 bits on a block of a sequential scan (a DC code and an end of
// block) and 1 bit on a block of a progressive picture (its DC code in the first DC scan).
// Arithmetic coding spends a fraction of a bit on a block of a flat area: its least is 0,
// and only the picture size limit bounds such a picture.
uint64_t JpegLeastBytes(const TJpegFrame& frame);

} // namespace ui
