// The document tool: a document read back layer by layer gives the source folder; a pack is a
// plain mode-3 pack; the source folder is left as it was.
#include "common/UC_RscPack.h"
#include "common/UMain_Scrambler.h"
#include "tests/support/TempDir.h"
#include "tools/DocumentWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using zt_test::ListTree;
using zt_test::ReadFile;
using zt_test::TempDir;

namespace {

void Extract(const std::string& pack, const std::string& dest)
{
    auto p = TRscPackCustom::CreateFromFile(pack);
    ASSERT_EQ(p->Mode(), rpmOpenLogged);
    p->ExtractTo(dest + "/", "");
}

void MakeSource(const TempDir& t)
{
    t.Write("src/menu.dat", "Group\r\n\tPage\x01(pages\\a.htm)\x01(Ctrl+1)\r\n");
    t.Write("src/commands.dat", "Logo=logo.jpg\r\nNavigation\r\n");
    t.Write("src/logo.jpg", std::string("\xFF\xD8\x00\x01 binary", 11));
}

} // namespace

TEST(DocumentWriter, ADocumentReadsBackLayerByLayer)
{
    TempDir t;
    MakeSource(t);
    ztdoc::WriteDocument(t / "src", t / "out/doc.ztb");
    EXPECT_EQ(ListTree(t / "out"), std::vector<std::string>{"doc.ztb"});  // no "_" copy left
    EXPECT_EQ(ListTree(t / "src"), (std::vector<std::string>{"commands.dat", "logo.jpg", "menu.dat"}));
    EXPECT_EQ(t.Read("src/menu.dat"), "Group\r\n\tPage\x01(pages\\a.htm)\x01(Ctrl+1)\r\n");

    // The document is no plain pack: it is scrambled as a whole.
    {
        auto raw = TRscPackCustom::CreateFromFile(t / "out/doc.ztb");
        EXPECT_EQ(raw->Mode(), rpmIdle);
    }
    TUScrambler::Encoding(t / "out/doc.ztb", t / "plain.arh", false);
    Extract(t / "plain.arh", t / "x");
    EXPECT_EQ(ListTree(t / "x"), (std::vector<std::string>{"commands.dat", "logo.jpg", "menu.dat"}));
    EXPECT_EQ(ReadFile(t / "x/logo.jpg"), t.Read("src/logo.jpg"));
    // The two lists are scrambled once more on their own.
    for (const char* name : {"menu.dat", "commands.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ReadFile(t / "x" + "/" + name), t.Read(std::string("src/") + name));
        TUScrambler::Encoding(t / "x" + "/" + name, t / "x" + "/" + name, false);
        EXPECT_EQ(ReadFile(t / "x" + "/" + name), t.Read(std::string("src/") + name));
    }
}

TEST(DocumentWriter, APackIsPlainAndKeepsSubFolders)
{
    TempDir t;
    MakeSource(t);
    t.Write("src/sub/deeper/page.htm", "<html></html>");
    ztdoc::WritePack(t / "src", t / "data.arh");
    Extract(t / "data.arh", t / "x");
    EXPECT_EQ(ListTree(t / "x"), ListTree(t / "src"));
    EXPECT_EQ(ReadFile(t / "x/menu.dat"), t.Read("src/menu.dat"));  // not scrambled
}

TEST(DocumentWriter, AMissingFolderIsRefusedAndWritesNothing)
{
    TempDir t;
    EXPECT_THROW(ztdoc::WriteDocument(t / "nothere", t / "doc.ztb"), std::exception);
    EXPECT_THROW(ztdoc::WritePack(t / "nothere", t / "data.arh"), std::exception);
    EXPECT_TRUE(ListTree(t.Path()).empty());
}
