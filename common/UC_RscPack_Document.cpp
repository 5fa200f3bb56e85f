#include "common/UC_RscPack_Document.h"

#include "common/UC_RscPack.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <array>
#include <climits>
#include <cstdint>

std::string NotADocumentText(const std::string& Document)
{
    return "The file " + Document + " is not a Zentrel Browser document.";
}

void CheckDocumentHead(const std::string& Document)
{
    rtl::TFileStream file(Document, rtl::fmOpenRead);
    const int64_t size = file.Size();
    std::array<uint8_t, TRscPackHeader::SizeOf> head {};
    const int64_t got = file.Read(head.data(), static_cast<int64_t>(head.size()));
    bool fits = got == static_cast<int64_t>(head.size()) && size <= INT32_MAX;
    if (fits) {
        TUScrambler::ScrambleBlock(head.data(), head.size(), TUScrambler::EncodingKey(), 0, false);
        const TRscPackHeader h = TRscPackHeader::FromBytes(head.data());
        // The table (at least its 2-byte count) lies between the header and the item count,
        // and the records between the count and the data; all of it inside the file.
        const int64_t countPos = h.CountPos, dataPos = h.DataPos;
        fits = h.Sign == RscPackSign && countPos >= int64_t(TRscPackHeader::SizeOf) + 2 && countPos + 4 <= size &&
               dataPos >= countPos + 4 && dataPos <= size;
    }
    if (!fits) throw rtl::EPackError(NotADocumentText(Document));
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
