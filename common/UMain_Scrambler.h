// The utility object's file scrambler (Encoding, CodeStream, DeCodeStream) and a stream that
// scrambles on the way into a file (EncodeToFile, TScrambledStream). Every byte of a file is
// combined with a cyclic 8-byte key, added when scrambling and subtracted when unscrambling,
// modulo 256; the key restarts with each file's first byte.
#pragma once
#include "platform/rtl/Streams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Class-level routines: they use no field of the utility object and work without one.
struct TUScrambler {
    // The scrambler's key: ZENTREL_ENCODING_KEY when it holds 16 hexadecimal digits, else the
    // fixed default, which never changes so that documents stay readable.
    static std::vector<uint8_t> EncodingKey();
    static constexpr std::array<uint8_t, 8> DefaultEncodingKey = {0x5A, 0xC3, 0x17, 0x8E, 0x42, 0xB9, 0x6D, 0xF0};
    static constexpr const char* EncodingKeyVariable = "ZENTREL_ENCODING_KEY";

    // Writes to Dst the bytes of Src scrambled (Encode) or unscrambled with EncodingKey. Dst
    // may be Src: the new content goes to a temporary file that is renamed over Dst, so a
    // failed write keeps the old content; a rewritten Dst keeps its mode, a new one gets the
    // mode the umask gives. A file the user keeps (Use fuKept) is flushed to disk before the
    // rename; scratch of the work folder (fuScratch) is not. A missing Src does nothing.
    // Count, when not negative, takes only the first Count bytes of Src (fewer when Src is
    // shorter).
    static void Encoding(const std::string& Src, const std::string& Dst, bool Encode, rtl::TFileUse Use = rtl::fuKept,
                         int64_t Count = -1);
    // Writes Dst scrambled with EncodingKey from what Write puts into the stream it is given:
    // the plain bytes from position 0 on, where Write may seek back and rewrite. No plain copy
    // is made anywhere; Dst is replaced as Encoding replaces it, and only when Write returned.
    // A write that falls short raises EFCreateError naming Dst. Links says what a symbolic
    // link at Dst is to the replacement.
    static void EncodeToFile(const std::string& Dst, const std::function<void(rtl::TStream& Plain)>& Write,
                             rtl::TFileUse Use = rtl::fuKept, rtl::TLinkRule Links = rtl::lrReplaceLink);
    // Reads all of Src from its start and writes each byte plus (CodeStream) or minus
    // (DeCodeStream) the matching key byte to Dst from Dst's position. ERangeError for an
    // empty key.
    static void CodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key);
    static void DeCodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key);

    // The byte work on a block: byte i of data is byte (offset + i) of its file.
    static void ScrambleBlock(uint8_t* data, size_t size, const std::vector<uint8_t>& Key, uint64_t offset, bool Encode);
};

// The plain side of a scrambled file: what is written here reaches File scrambled (Encode) or
// unscrambled with Key, and what is read comes back the other way. Every byte is combined with
// the key byte of its own position in File (position mod the key's length), so a writer may
// seek back and rewrite earlier bytes, as the pack writer does with its header and records.
class TScrambledStream : public rtl::TStream {
public:
    // ERangeError for an empty key.
    TScrambledStream(rtl::TStream& File, std::vector<uint8_t> Key, bool Encode = true);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, rtl::SeekOrigin origin) override;
    void SetSize(int64_t size) override;

private:
    rtl::TStream& file_;
    std::vector<uint8_t> key_;
    bool encode_;
    int64_t pos_;
    std::vector<uint8_t> buffer_;
};
