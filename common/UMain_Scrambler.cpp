#include "common/UMain_Scrambler.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>
#include <cstring>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Adds (or subtracts) a repeating pattern to the bytes. The pattern is laid out over a
// 64-byte block so that the inner loop is a plain element-wise add the compiler vectorises.
void Combine(uint8_t* data, size_t size, const std::vector<uint8_t>& key, uint64_t offset, bool add)
{
    const size_t len = key.size();
    constexpr size_t kBlock = 64;
    // A block whose length is a multiple of the key's: kBlock * len bytes.
    std::vector<uint8_t> pattern(kBlock * len);
    const size_t start = static_cast<size_t>(offset % len);
    for (size_t i = 0; i < pattern.size(); ++i) {
        uint8_t k = key[(start + i) % len];
        pattern[i] = add ? k : static_cast<uint8_t>(0u - k);   // subtracting = adding the negation
    }
    const size_t step = pattern.size();
    const uint8_t* __restrict p = pattern.data();
    size_t pos = 0;
    for (; pos + step <= size; pos += step) {
        uint8_t* __restrict d = data + pos;
        for (size_t i = 0; i < step; ++i) d[i] = static_cast<uint8_t>(d[i] + p[i]);
    }
    for (size_t i = 0; pos + i < size; ++i) data[pos + i] = static_cast<uint8_t>(data[pos + i] + p[i]);
}

void Stream(rtl::TStream& src, rtl::TStream& dst, const std::vector<uint8_t>& key, bool add)
{
    if (key.empty()) rtl::RaiseRangeError();
    src.SetPosition(0);
    const int64_t total = src.Size();
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(total, 1 << 20)));
    uint64_t done = 0;
    while (static_cast<int64_t>(done) < total) {
        const int64_t n = std::min<int64_t>(total - static_cast<int64_t>(done), static_cast<int64_t>(buffer.size()));
        src.ReadBuffer(buffer.data(), n);
        Combine(buffer.data(), static_cast<size_t>(n), key, done, add);
        dst.WriteBuffer(buffer.data(), n);
        done += static_cast<uint64_t>(n);
    }
}

} // namespace

std::vector<uint8_t> TUScrambler::EncodingKey()
{
    // The one place where the key is chosen, for every program.
    const char* text = std::getenv(EncodingKeyVariable);
    if (text && std::strlen(text) == 16) {
        std::vector<uint8_t> key(8);
        bool ok = true;
        for (size_t i = 0; i < 8 && ok; ++i) {
            int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            key[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        if (ok) return key;
    }
    return std::vector<uint8_t>(DefaultEncodingKey.begin(), DefaultEncodingKey.end());
}

void TUScrambler::ScrambleBlock(uint8_t* data, size_t size, const std::vector<uint8_t>& Key, uint64_t offset, bool Encode)
{
    if (Key.empty()) rtl::RaiseRangeError();
    Combine(data, size, Key, offset, Encode);
}

void TUScrambler::CodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key)
{
    Stream(Src, Dst, Key, true);
}

void TUScrambler::DeCodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key)
{
    Stream(Src, Dst, Key, false);
}

void TUScrambler::Encoding(const std::string& Src, const std::string& Dst, bool Encode)
{
    if (!rtl::FileExists(Src)) return;
    // The whole source is read and closed before Dst is written, so Dst may be Src.
    std::vector<uint8_t> bytes = rtl::ReadFileBytes(Src);
    Combine(bytes.data(), bytes.size(), EncodingKey(), 0, Encode);
    rtl::WriteFileAtomic(Dst, bytes.data(), bytes.size());
}
