// The head of a document (a scrambled pack) is checked before any of it is copied.
#include "common/UC_RscPack_Document.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/RawPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

TEST(DocumentHead, OnlyAHeadThatCanBeginAPackInsideTheFilePasses)
{
    zt_test::RawPack good;
    good.dirs = {{"4", "/src"}};
    good.items.emplace_back("menu.dat", 0, "Home\r\n");
    const std::string pack = good.Bytes();
    zt_test::RawPack empty;   // no folders at all: 74 bytes
    const auto withInt = [&](size_t at, uint32_t v) {
        std::string p = pack;
        for (int i = 0; i < 4; ++i) p[at + i] = char((v >> (8 * i)) & 0xFF);
        return p;
    };
    const int64_t countPos = 68 + 2 + (2 + 1) + (2 + 4);   // after the table of one entry, "4" and "/src"

    struct Case {
        const char* name;
        std::string plain;    // unscrambled content, scrambled into the document
        uint64_t sparse;      // when not 0: the file grown to this size with zero bytes
        bool passes;
    } cases[] = {
        {"a pack", pack, 0, true},
        {"a pack without folders", empty.Bytes(), 0, true},
        {"empty", "", 0, false},
        {"shorter than the header", pack.substr(0, 67), 0, false},
        {"cut after the header", pack.substr(0, countPos), 0, false},
        {"another sign", std::string("\x66", 1) + pack.substr(1), 0, false},
        {"count before the table", withInt(60, 69), 0, false},
        {"count past the end", withInt(60, uint32_t(pack.size()) - 3), 0, false},
        {"data before the records", withInt(64, uint32_t(countPos) + 3), 0, false},
        {"data past the end", withInt(64, uint32_t(pack.size()) + 1), 0, false},
        {"a sparse file of 1 GiB", "", uint64_t(1) << 30, false},
        {"a pack grown past 2 GiB", pack, uint64_t(3) << 30, false},
    };
    ASSERT_EQ(pack.substr(60, 4), withInt(60, uint32_t(countPos)).substr(60, 4));   // the table's size
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_test::TempDir t;
        const std::string doc = t / "x.ztb";
        t.Write("plain", c.plain);
        TUScrambler::Encoding(t / "plain", doc, true);
        if (c.sparse) std::filesystem::resize_file(doc, c.sparse);
        try {
            CheckDocumentHead(doc);
            EXPECT_TRUE(c.passes) << "passed";
        } catch (const rtl::EPackError& e) {
            EXPECT_FALSE(c.passes) << e.what();
            EXPECT_EQ(std::string(e.what()), "The file " + doc + " is not a Zentrel Browser document.");
        }
    }
    EXPECT_THROW(CheckDocumentHead("/nonexistent/x.ztb"), rtl::EFOpenError);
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
