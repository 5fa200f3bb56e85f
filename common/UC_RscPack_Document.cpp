#include "common/UC_RscPack_Document.h"

#include "common/UC_RscPack.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

std::string NotADocumentText(const std::string& Document)
{
    return "The file " + Document + " is not a Zentrel Browser document.";
}

namespace {

// The extent of the pack that begins Document, or -1 when it cannot be a document's.
int64_t PackExtent(const std::string& Document)
{
    rtl::TFileStream file(Document, rtl::fmOpenRead);
    const int64_t size = file.Size();
    if (size < int64_t(TRscPackHeader::SizeOf) || size > INT32_MAX) return -1;
    TScrambledStream plain(file, TUScrambler::EncodingKey());
    std::array<uint8_t, TRscPackHeader::SizeOf> head {};
    plain.ReadBuffer(head.data(), static_cast<int64_t>(head.size()));
    const TRscPackHeader h = TRscPackHeader::FromBytes(head.data());
    // The table (at least its 2-byte count) lies between the header and the item count,
    // and the records between the count and the data; all of it inside the file.
    const int64_t countPos = h.CountPos, dataPos = h.DataPos;
    if (h.Sign != RscPackSign || countPos < int64_t(TRscPackHeader::SizeOf) + 2 || countPos + 4 > size ||
        dataPos < countPos + 4 || dataPos > size)
        return -1;
    plain.SetPosition(countPos);
    const int64_t n = plain.ReadI32();
    int64_t extent = countPos + 4 + int64_t(TRscPackItem::SizeOf) * n;
    if (n < 0 || extent > size) return -1;
    // The records, a block at a time: each item's data follows the data before it.
    constexpr int64_t kBlock = 4096;
    std::vector<uint8_t> records(static_cast<size_t>(std::min(n, kBlock)) * TRscPackItem::SizeOf);
    for (int64_t done = 0; done < n;) {
        const int64_t count = std::min(n - done, kBlock);
        plain.ReadBuffer(records.data(), count * int64_t(TRscPackItem::SizeOf));
        for (int64_t i = 0; i < count; ++i) {
            const int32_t itemSize = TRscPackItem::FromBytes(records.data() + i * TRscPackItem::SizeOf).Size;
            extent += itemSize;
            if (itemSize < 0 || extent > size) return -1;
        }
        done += count;
    }
    return extent;
}

} // namespace

int64_t CheckDocumentHead(const std::string& Document)
{
    const int64_t extent = PackExtent(Document);
    if (extent < 0) throw rtl::EPackError(NotADocumentText(Document));
    return extent;
}

void CopyDocumentPack(const std::string& Document, const std::string& Copy)
{
    TUScrambler::Encoding(Document, Copy, false, rtl::fuScratch, CheckDocumentHead(Document));
}

void ReadDocumentCopy(const std::string& Document, const std::string& Copy, const std::function<void()>& Read)
{
    try {
        Read();
    } catch (const rtl::EPackError& e) {
        std::string text = e.what();
        if (const size_t at = text.find(Copy); at != std::string::npos) text.replace(at, Copy.size(), Document);
        throw rtl::EPackError(text);
    }
}
