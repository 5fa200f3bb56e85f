/*
 * Implements THash as a vector searched front to back. Add either appends or, under the unique
 * rule, overwrites the first entry with that key. Out-of-range reads give an empty entry and
 * out-of-range writes are ignored. LoadFromStream reads exactly the form SaveToStream writes, and
 * StreamSize predicts its length.
 */
#include "UC_Classes.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {
constexpr size_t kMax16 = 0xFFFF;

void WriteCounted(rtl::TStream& s, const std::string& text)
{
    // The check comes before anything is written, so an oversized string leaves none of its bytes
    // in the stream.
    if (text.size() > kMax16) rtl::RaiseRangeError();
    s.WriteU16(static_cast<uint16_t>(text.size()));
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::string ReadCounted(rtl::TStream& s)
{
    // A zero length gives an empty string. A stream ending early makes ReadBuffer raise, and the
    // entry is not appended.
    uint16_t n = s.ReadU16();
    std::string text(n, '\0');
    s.ReadBuffer(text.data(), n);
    return text;
}
} // namespace

THash::THash(bool Unique) : unique_(Unique) {}

int THash::IndexOf(const std::string& S, THashMatch Match) const
{
    for (size_t i = 0; i < Items.size(); ++i) {
        // Match 3 tests both parts, and the first entry matching either wins; Match 0 always gives
        // -1.
        if (((Match & hmKey) && Items[i].Key == S) || ((Match & hmValue) && Items[i].Value == S))
            return static_cast<int>(i);
    }
    return -1;
}

int THash::Add(const std::string& Key, const std::string& Value)
{
    // Without the unique rule duplicate keys are kept, and IndexOf finds only the first.
    if (unique_) {
        int i = IndexOf(Key, hmKey);
        if (i >= 0) {
            Items[static_cast<size_t>(i)].Value = Value;
            return i;
        }
    }
    Items.push_back({Key, Value});
    return Count() - 1;
}

void THash::GetItem(int Index, TItemsHashEntry& Entry) const
{
    if (Index >= 0 && Index < Count()) Entry = Items[static_cast<size_t>(Index)];
    else Entry = {};
}

TItemsHashEntry THash::GetItem(int Index) const
{
    TItemsHashEntry e;
    GetItem(Index, e);
    return e;
}

void THash::SetItem(int Index, const TItemsHashEntry& Entry)
{
    if (Index >= 0 && Index < Count()) Items[static_cast<size_t>(Index)] = Entry;
}

int64_t THash::SaveToStream(rtl::TStream& Stream) const
{
    int64_t start = Stream.Position();
    // The count is checked before it is written, like each string in WriteCounted.
    if (Items.size() > kMax16) rtl::RaiseRangeError();
    Stream.WriteU16(static_cast<uint16_t>(Items.size()));
    for (const auto& e : Items) {
        WriteCounted(Stream, e.Key);
        WriteCounted(Stream, e.Value);
    }
    return Stream.Position() - start;
}

void THash::LoadFromStream(rtl::TStream& Stream)
{
    Items.clear();
    uint16_t c = Stream.ReadU16();
    // Entries are appended as they are read, so a count that the stream cannot back costs
    // nothing before the read fails.
    Items.reserve(std::min<size_t>(c, 1024));
    for (uint16_t i = 0; i < c; ++i) {
        TItemsHashEntry e;
        e.Key = ReadCounted(Stream);
        e.Value = ReadCounted(Stream);
        Items.push_back(std::move(e));
    }
}

int64_t THash::StreamSize() const
{
    // 2 bytes of count plus 4 per entry for its two lengths. Key "1" and value "ab" give 2 + 4 + 3
    // = 9, the same 9 that SaveToStream returns.
    int64_t n = 2;
    for (const auto& e : Items) n += 4 + static_cast<int64_t>(e.Key.size() + e.Value.size());
    return n;
}
