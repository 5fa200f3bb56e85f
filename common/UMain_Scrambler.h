// The utility object's file scrambler (Encoding, CodeStream, DeCodeStream). Every byte of a
// file is combined with a cyclic 8-byte key, added when scrambling and subtracted when
// unscrambling, modulo 256; the key restarts with each file's first byte.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rtl {
class TStream;
}

// Class-level routines: they use no field of the utility object and work without one.
struct TUScrambler {
    // The scrambler's key: ZENTREL_ENCODING_KEY when it holds 16 hexadecimal digits, else the
    // fixed default, which never changes so that documents stay readable.
    static std::vector<uint8_t> EncodingKey();
    static constexpr std::array<uint8_t, 8> DefaultEncodingKey = {0x5A, 0xC3, 0x17, 0x8E, 0x42, 0xB9, 0x6D, 0xF0};
    static constexpr const char* EncodingKeyVariable = "ZENTREL_ENCODING_KEY";

    // Writes to Dst the bytes of Src scrambled (Encode) or unscrambled with EncodingKey. Dst
    // may be Src: the new content goes to a temporary file that is flushed to disk and renamed
    // over Dst, so a failed write keeps the old content; a rewritten Dst keeps its mode, a new
    // one gets the mode the umask gives. A missing Src does nothing.
    static void Encoding(const std::string& Src, const std::string& Dst, bool Encode);
    // Reads all of Src from its start and writes each byte plus (CodeStream) or minus
    // (DeCodeStream) the matching key byte to Dst from Dst's position. ERangeError for an
    // empty key.
    static void CodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key);
    static void DeCodeStream(rtl::TStream& Src, rtl::TStream& Dst, const std::vector<uint8_t>& Key);

    // The byte work on a block: byte i of data is byte (offset + i) of its file.
    static void ScrambleBlock(uint8_t* data, size_t size, const std::vector<uint8_t>& Key, uint64_t offset, bool Encode);
};
