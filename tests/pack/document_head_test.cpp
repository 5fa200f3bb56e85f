// The pack of a document (scrambled) is checked before any of it is copied, and only the pack
// is copied.
#include "common/UC_RscPack_Document.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/RawPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// A document: plain scrambled into x.ztb in t, then grown to sparse bytes when not 0.
std::string MakeDocument(const zt_test::TempDir& t, const std::string& plain, uint64_t sparse)
{
    const std::string doc = t / "x.ztb";
    t.Write("plain", plain);
    TUScrambler::Encoding(t / "plain", doc, true);
    if (sparse) std::filesystem::resize_file(doc, sparse);
    return doc;
}

TEST(DocumentHead, OnlyAPackInsideTheFilePassesAndItEndsWhereItsDataEnds)
{
    zt_test::RawPack good;
    good.dirs = {{"4", "/src"}};
    good.items.emplace_back("menu.dat", 0, "Home\r\n");
    good.items.emplace_back("empty", 0, "");
    good.items.emplace_back("logo.jpg", 0, "picture");
    const std::string pack = good.Bytes();
    zt_test::RawPack empty;   // no folders at all: 74 bytes
    zt_test::RawPack many;    // more records than one read of them takes
    for (int i = 0; i < 4097; ++i) many.items.emplace_back("f" + std::to_string(i), 0, "x");
    const std::string manyPack = many.Bytes();
    const auto withInt = [&](size_t at, uint32_t v) {
        std::string p = pack;
        for (int i = 0; i < 4; ++i) p[at + i] = char((v >> (8 * i)) & 0xFF);
        return p;
    };
    const int64_t countPos = 68 + 2 + (2 + 1) + (2 + 4);   // after the table of one entry, "4" and "/src"
    const size_t lastSize = size_t(countPos) + 4 + 2 * 104 + 96;   // the Size of the last record
    const int64_t size = int64_t(pack.size());

    struct Case {
        const char* name;
        std::string plain;    // unscrambled content, scrambled into the document
        uint64_t sparse;      // when not 0: the file grown to this size with zero bytes
        int64_t extent;       // where the pack ends; -1: refused
    } cases[] = {
        {"a pack", pack, 0, size},
        {"a pack without folders", empty.Bytes(), 0, 74},
        {"a pack of 4,097 items", manyPack, 0, int64_t(manyPack.size())},
        {"a pack stretched to 1 GiB", pack, uint64_t(1) << 30, size},
        {"empty", "", 0, -1},
        {"shorter than the header", pack.substr(0, 67), 0, -1},
        {"cut after the header", pack.substr(0, countPos), 0, -1},
        {"cut inside the data", pack.substr(0, pack.size() - 1), 0, -1},
        {"another sign", std::string("\x66", 1) + pack.substr(1), 0, -1},
        {"count before the table", withInt(60, 69), 0, -1},
        {"count past the end", withInt(60, uint32_t(size) - 3), 0, -1},
        {"data before the records", withInt(64, uint32_t(countPos) + 3), 0, -1},
        {"data past the end", withInt(64, uint32_t(size) + 1), 0, -1},
        {"records past the end", withInt(countPos, 1000), 0, -1},
        {"a negative count", withInt(countPos, 0xFFFFFFFF), 0, -1},
        {"an item's data past the end", withInt(lastSize, 8), 0, -1},
        {"a negative size", withInt(lastSize, 0xFFFFFFFF), 0, -1},
        {"a stretched pack whose item claims more than the file", withInt(lastSize, 0x7FFFFFF0), uint64_t(1) << 30, -1},
        {"a sparse file of 1 GiB", "", uint64_t(1) << 30, -1},
        {"a pack grown past 2 GiB", pack, uint64_t(3) << 30, -1},
    };
    ASSERT_EQ(pack.substr(60, 4), withInt(60, uint32_t(countPos)).substr(60, 4));   // the table's size
    ASSERT_EQ(pack.substr(lastSize, 4), withInt(lastSize, 7).substr(lastSize, 4));   // "picture"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_test::TempDir t;
        const std::string doc = MakeDocument(t, c.plain, c.sparse);
        try {
            EXPECT_EQ(CheckDocumentHead(doc), c.extent);
        } catch (const rtl::EPackError& e) {
            EXPECT_EQ(c.extent, -1) << e.what();
            EXPECT_EQ(std::string(e.what()), "The file " + doc + " is not a Zentrel Browser document.");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
    }
    EXPECT_THROW(CheckDocumentHead("/nonexistent/x.ztb"), rtl::EFOpenError);
}

// Of a document only its pack is copied, unscrambled, however long the file is; what is no
// document is refused before anything is written.
TEST(DocumentHead, TheCopyOfADocumentHoldsItsPackAndNothingMore)
{
    zt_test::RawPack good;
    good.dirs = {{"4", "/src"}};
    good.items.emplace_back("logo.jpg", 0, std::string(300000, 'p'));   // more than one block of the copy
    const std::string pack = good.Bytes();
    for (const uint64_t sparse : {uint64_t(0), uint64_t(1) << 30}) {
        SCOPED_TRACE(sparse);
        zt_test::TempDir t;
        const std::string doc = MakeDocument(t, pack, sparse);
        {
            zt_test::FileSizeLimit limit(1 << 20);
            CopyDocumentPack(doc, t / "copy");
        }
        EXPECT_TRUE(t.Read("copy") == pack);
    }
    zt_test::TempDir t;
    const std::string doc = MakeDocument(t, "", uint64_t(1) << 30);
    EXPECT_THROW(CopyDocumentPack(doc, t / "copy"), rtl::EPackError);
    EXPECT_FALSE(std::filesystem::exists(t / "copy"));
}

TEST(DocumentHead, ARefusalOfTheCopyNamesTheDocument)
{
    EXPECT_NO_THROW(ReadDocumentCopy("/docs/x.ztb", "/work/x.ztb_", [] {}));
    try {
        ReadDocumentCopy("/docs/x.ztb", "/work/x.ztb_",
                         [] { throw rtl::EPackError("The resource pack /work/x.ztb_ is damaged: item 0 has an invalid name"); });
        ADD_FAILURE() << "no error";
    } catch (const rtl::EPackError& e) {
        EXPECT_STREQ(e.what(), "The resource pack /docs/x.ztb is damaged: item 0 has an invalid name");
    }
    // Other errors pass unchanged.
    EXPECT_THROW(ReadDocumentCopy("/docs/x.ztb", "/work/x.ztb_", [] { rtl::RaiseReadError(); }), rtl::EReadError);
}

} // namespace
