/*
 * Tests THash, a table of key and value strings. It covers the unique rule in Add, searching by
 * key or value, out-of-range access, and the stream form: a 2-byte count, then a 2-byte length and
 * the characters for each key and value. It also covers how loading and saving fail on short input
 * or on lengths that do not fit 16 bits.
 */
#include "common/UC_Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Saves the table to memory and checks that the count SaveToStream returns equals the bytes it
// actually wrote.
std::vector<uint8_t> Bytes(const THash& h)
{
    rtl::TMemoryStream s;
    int64_t written = h.SaveToStream(s);
    EXPECT_EQ(written, static_cast<int64_t>(s.Bytes().size()));
    return s.Bytes();
}

TEST(THash, UniqueRuleReplacesValueOtherwiseAppends)
{
    THash unique(true);
    EXPECT_EQ(unique.Add("a", "1"), 0);
    // With the unique rule, adding an existing key replaces its value and returns the old index.
    EXPECT_EQ(unique.Add("a", "2"), 0);
    ASSERT_EQ(unique.Count(), 1);
    EXPECT_EQ(unique.GetItem(0), (TItemsHashEntry {"a", "2"}));

    THash plain(false);
    EXPECT_EQ(plain.Add("a", "1"), 0);
    EXPECT_EQ(plain.Add("a", "2"), 1);
    EXPECT_EQ(plain.Count(), 2);
}

TEST(THash, IndexOfComparesExactlyWhatMatchAsks)
{
    THash h(false);
    h.Add("a", "x");
    h.Add("k", "b");
    h.Add("b", "y");
    EXPECT_EQ(h.IndexOf("A", hmKey), -1);          // case matters
    EXPECT_EQ(h.IndexOf("b", hmKey), 2);
    EXPECT_EQ(h.IndexOf("b", hmValue), 1);
    // With both flags, the first entry whose key or value matches wins. Entry 1 has the value "b"
    // before entry 2 has the key "b".
    EXPECT_EQ(h.IndexOf("b", hmKey | hmValue), 1);  // first in index order
    // With no match flags, nothing is compared, so the result is -1.
    EXPECT_EQ(h.IndexOf("b", 0), -1);
}

TEST(THash, ItemsOutOfRangeAreEmptyAndUntouched)
{
    THash h(false);
    h.Add("k", "v");
    TItemsHashEntry e {"x", "y"};
    // Reading out of range yields an empty entry, and writing out of range is ignored.
    h.GetItem(-1, e);
    EXPECT_EQ(e, TItemsHashEntry {});
    EXPECT_EQ(h.GetItem(1), TItemsHashEntry {});
    h.SetItem(1, {"a", "b"});
    h.SetItem(-1, {"a", "b"});
    EXPECT_EQ(h.Count(), 1);
    h.SetItem(0, {"a", "b"});
    EXPECT_EQ(h.GetItem(0), (TItemsHashEntry {"a", "b"}));
}

TEST(THash, StreamFormIsCountThenLengthPrefixedPairs)
{
    THash h(false);
    EXPECT_EQ(Bytes(h), (std::vector<uint8_t> {0, 0}));
    h.Add("", "");
    h.Add("12", std::string(300, 'v'));
    auto b = Bytes(h);
    ASSERT_EQ(b.size(), 2u + 4 + 4 + 2 + 300);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12),
              (std::vector<uint8_t> {2, 0, 0, 0, 0, 0, 2, 0, '1', '2', 0x2C, 0x01}));
    EXPECT_EQ(h.StreamSize(), static_cast<int64_t>(b.size()));
}

TEST(THash, LoadReplacesTableAndStopsRightAfterLastValue)
{
    THash src(false);
    src.Add("0", "/a");
    src.Add("0", "/a/b");
    rtl::TMemoryStream s;
    s.WriteU8(0xEE);
    src.SaveToStream(s);
    s.WriteU8(0x77);

    THash dst(true);
    dst.Add("old", "entry");
    s.SetPosition(1);
    // Loading replaces the old entries. It keeps the duplicate key "0" even though dst was made
    // with the unique rule, and it stops right after the last value, so the trailing 0x77 is read
    // next.
    dst.LoadFromStream(s);
    EXPECT_EQ(dst.Items, src.Items);
    EXPECT_EQ(s.ReadU8(), 0x77);
}

TEST(THash, ShortStreamRaisesReadError)
{
    THash src(false);
    src.Add("key", "value");
    rtl::TMemoryStream full;
    src.SaveToStream(full);
    // Every proper prefix of a saved table, including the empty one, must raise EReadError.
    for (size_t len = 0; len < full.Bytes().size(); ++len) {
        rtl::TMemoryStream cut(std::vector<uint8_t>(full.Bytes().begin(), full.Bytes().begin() + long(len)));
        THash h(false);
        EXPECT_THROW(h.LoadFromStream(cut), rtl::EReadError) << len;
    }
}

TEST(THash, SixteenBitLimitsRaiseRangeErrorBeforeWritingTheNumber)
{
    THash longValue(false);
    longValue.Add("k", std::string(0x10000, 'x'));
    rtl::TMemoryStream s;
    EXPECT_THROW(longValue.SaveToStream(s), rtl::ERangeError);
    // The count and the key "k" are already written when the value's length is found to be too
    // large, so those bytes stay in the stream.
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t> {1, 0, 1, 0, 'k'}));

    THash many(false);
    for (int i = 0; i < 0x10000; ++i) many.Add("", "");
    rtl::TMemoryStream t;
    // 0x10000 entries cannot be counted in 16 bits, so the save throws before writing anything.
    EXPECT_THROW(many.SaveToStream(t), rtl::ERangeError);
    EXPECT_TRUE(t.Bytes().empty());
}

} // namespace
