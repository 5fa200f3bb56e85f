// Fuzz target: THash::LoadFromStream on arbitrary bytes. A table that loads must save back
// to exactly the bytes it was read from.
#include "common/UC_Classes.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream in(std::vector<uint8_t>(data, data + size));
    THash table(false);
    try {
        table.LoadFromStream(in);
    } catch (const rtl::EReadError&) {
        return 0;
    }
    const int64_t used = in.Position();
    rtl::TMemoryStream out;
    if (table.SaveToStream(out) != used || table.StreamSize() != used) std::abort();
    if (std::memcmp(out.Bytes().data(), data, static_cast<size_t>(used)) != 0) std::abort();
    return 0;
}
