// THash: an ordered table of key/value byte strings with an optional unique-key rule and a
// compact stream form (16-bit count, then 16-bit length-prefixed key and value per entry).
// It is searched from the front; it holds the directory table of a resource pack.
#pragma once
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <string>
#include <vector>

struct TItemsHashEntry {
    std::string Key;
    std::string Value;
    bool operator==(const TItemsHashEntry&) const = default;
};

using TItemsHash = std::vector<TItemsHashEntry>;

// THashMatch: which parts of an entry IndexOf compares.
enum THashMatchMember : unsigned { hmKey = 1, hmValue = 2 };
using THashMatch = unsigned;

class THash {
public:
    explicit THash(bool Unique);

    // Index of the first entry whose key (hmKey) or value (hmValue) equals S exactly; -1 when none.
    int IndexOf(const std::string& S, THashMatch Match) const;
    // Appends (Key, Value), or with the unique rule replaces the value of an existing key;
    // returns the index of the entry that now holds Value.
    int Add(const std::string& Key, const std::string& Value);
    // A copy of entry Index; two empty strings when Index is out of range.
    void GetItem(int Index, TItemsHashEntry& Entry) const;
    TItemsHashEntry GetItem(int Index) const;
    // Replaces entry Index when it is in range; otherwise does nothing.
    void SetItem(int Index, const TItemsHashEntry& Entry);
    void Clear() { Items.clear(); }
    int Count() const { return static_cast<int>(Items.size()); }
    bool Unique() const { return unique_; }

    // Writes the stream form at the stream's position and returns the bytes written. A count
    // or length above 65,535 raises ERangeError before that number is written.
    int64_t SaveToStream(rtl::TStream& Stream) const;
    // Replaces the table by the stream form read from the stream's position; a stream that
    // ends early raises EReadError.
    void LoadFromStream(rtl::TStream& Stream);
    // Bytes that SaveToStream would write.
    int64_t StreamSize() const;

    TItemsHash Items;

private:
    bool unique_;
};
