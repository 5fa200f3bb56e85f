#include "common/UMain_Scrambler.h"

#include "platform/rtl/Descriptor.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Adds (or subtracts) the key, repeated from byte offset of the file on, to every byte.
// The key is laid out as a pattern of 64 repetitions, so the inner loop adds 16 bytes at a
// time with one SIMD add (GCC and Clang vector types), loaded and stored unaligned.
void Combine(uint8_t* data, size_t size, const std::vector<uint8_t>& key, uint64_t offset, bool add)
{
    const size_t len = key.size();
    std::vector<uint8_t> pattern(64 * len);
    const size_t start = static_cast<size_t>(offset % len);
    for (size_t i = 0; i < pattern.size(); ++i) {
        uint8_t k = key[(start + i) % len];
        pattern[i] = add ? k : static_cast<uint8_t>(0u - k);   // subtracting = adding the negation
    }
    const size_t step = pattern.size();   // a multiple of 16
    const uint8_t* p = pattern.data();
    using Lanes = uint8_t __attribute__((vector_size(16)));
    size_t pos = 0;
    for (; pos + step <= size; pos += step) {
        for (size_t i = 0; i < step; i += sizeof(Lanes)) {
            Lanes a, b;
            std::memcpy(&a, data + pos + i, sizeof a);
            std::memcpy(&b, p + i, sizeof b);
            a += b;
            std::memcpy(data + pos + i, &a, sizeof a);
        }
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

void TUScrambler::Encoding(const std::string& Src, const std::string& Dst, bool Encode, rtl::TFileUse Use, int64_t Count)
{
    if (!rtl::FileExists(Src)) return;
    const std::vector<uint8_t> key = EncodingKey();
    const rtl::TFd src(::open(Src.c_str(), O_RDONLY | O_CLOEXEC));
    if (!src.Valid()) rtl::RaiseOpenError(Src);

    // The new content replaces Dst only when it is complete, so Dst may be Src and a failure
    // keeps Dst's old content.
    rtl::TFileReplacement dst(Dst, Use);
    // Blocks of 256 KiB: read, combined in place while they are in the cache, written.
    // (Larger blocks fall out of the cache; mapping the source was slower still.)
    constexpr size_t kBlock = size_t(256) << 10;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBlock]);
    uint64_t offset = 0;
    for (;;) {
        const size_t want = Count < 0 ? kBlock : static_cast<size_t>(std::min<uint64_t>(kBlock, uint64_t(Count) - offset));
        if (want == 0) break;
        const int64_t read = rtl::ReadUpTo(src.Get(), buffer.get(), want);
        if (read < 0) rtl::RaiseReadError();
        const size_t n = static_cast<size_t>(read);
        if (n == 0) break;
        Combine(buffer.get(), n, key, offset, Encode);
        if (dst.Stream().Write(buffer.get(), static_cast<int64_t>(n)) != static_cast<int64_t>(n)) rtl::RaiseCreateError(Dst);
        offset += n;
        if (n < want) break;
    }
    dst.Commit();
}

void TUScrambler::EncodeToFile(const std::string& Dst, const std::function<void(rtl::TStream& Plain)>& Write,
                               rtl::TFileUse Use, rtl::TLinkRule Links)
{
    rtl::TFileReplacement dst(Dst, Use, Links);
    TScrambledStream plain(dst.Stream(), EncodingKey());
    try {
        Write(plain);
    } catch (const rtl::EWriteError&) {
        rtl::RaiseCreateError(Dst);   // a full disk or a size limit: name the file, as Encoding does
    }
    dst.Commit();
}

// ---- TScrambledStream

namespace {
constexpr size_t kStreamBlock = size_t(256) << 10;   // combined while it is in the cache
}

TScrambledStream::TScrambledStream(rtl::TStream& File, std::vector<uint8_t> Key, bool Encode)
    : file_(File), key_(std::move(Key)), encode_(Encode), pos_(File.Position())
{
    if (key_.empty()) rtl::RaiseRangeError();
}

int64_t TScrambledStream::Read(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    const int64_t n = file_.Read(p, count);
    if (n > 0) Combine(p, static_cast<size_t>(n), key_, static_cast<uint64_t>(pos_), !encode_);
    pos_ += std::max<int64_t>(n, 0);
    return n;
}

int64_t TScrambledStream::Write(const void* buffer, int64_t count)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (buffer_.empty() && count > 0) buffer_.resize(kStreamBlock);
    int64_t done = 0;
    while (done < count) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count - done, static_cast<int64_t>(kStreamBlock)));
        std::memcpy(buffer_.data(), p + done, n);
        Combine(buffer_.data(), n, key_, static_cast<uint64_t>(pos_), encode_);
        const int64_t written = file_.Write(buffer_.data(), static_cast<int64_t>(n));
        if (written > 0) {
            pos_ += written;
            done += written;
        }
        if (written < static_cast<int64_t>(n)) break;
    }
    return done;
}

int64_t TScrambledStream::Seek(int64_t offset, rtl::SeekOrigin origin)
{
    pos_ = file_.Seek(offset, origin);
    return pos_;
}

void TScrambledStream::SetSize(int64_t size)
{
    file_.SetSize(size);
}
