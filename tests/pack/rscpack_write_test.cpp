/*
 * Tests how packs are written. Several tests pin the exact bytes: a header with date, password and
 * time text fields and three positions, then the folder table, the item count, one fixed-size
 * record per item, and the file data. They check that each folder tree is gathered into a pack
 * object's ItemControl in a build mode, and that SaveToFile or SaveToStream writes the pack and
 * then resets the object. They also check the input the writer refuses and when an existing file
 * is replaced. TempDir, FixedClock, PackFolders and RawPack come from the test support headers.
 */
#include "tests/support/PackTestUtil.h"
#include "tests/support/RawPack.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "tests/support/CompiledLocale.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/RecordingSink.h"
#include "tools/DocumentWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zt_test;

namespace {

// Runs the body with the current folder set to dir.
template <class F>
void InFolder(const std::string& dir, F body)
{
    // The getcwd assertion fails if the current path does not fit in 4096 bytes. The old folder is
    // restored so that later tests resolve relative paths from where they started. If an assertion
    // in body fails, only the lambda returns, so the folder is still restored.
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    body();
    ASSERT_EQ(::chdir(old), 0);
}

TEST(RscPackWrite, GoldenBytesOfASmallPack)
{
    TempDir t;
    t.Write("w/a.txt", "hello");
    t.Write("w/s/b", "");
    FixedClock clock(1797258605);   // 14 December 2026, 14:30:05 UTC, in the "C" locale
    // Packing the relative folder "w" gives the key "1", which is the length of the root path as
    // it was added. The sub-folder "s" shares that key, and its value is the root plus a backslash
    // and its name: "w\s".
    InFolder(t.Path(), [] { PackFolders({"w"}, "p.pack"); });

    // A short string field: length byte, characters, zeros up to the width.
    auto field = [](const std::string& text, size_t width) {
        // For example, field("a.txt", 84) gives one length byte (5), the five characters and 79
        // zeros: 85 bytes.
        std::string f(1, char(text.size()));
        f += text;
        f.resize(width + 1, '\0');
        return f;
    };
    auto bytes = [](std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); };
    // The positions follow from the sizes. The header is 3 + 11 + 31 + 9 + 2 + 12 = 68 bytes
    // (DirPos). The 16-byte folder table ends at 84 (CountPos). The count and two 104-byte records
    // (85 + 3 + 16) end at 296 (DataPos), and the empty "b" starts at 296 + 5 = 301.
    const std::string want =
        bytes({0x65, 0x00, 0x03})                       // Sign 101, Mode 3
        + field("12/14/26", 10) + field("", 30) + field("14:30:05", 8)
        + bytes({0, 0})                                 // spare
        + bytes({0x44, 0, 0, 0, 0x54, 0, 0, 0, 0x28, 0x01, 0, 0})   // DirPos 68, CountPos 84, DataPos 296
        + bytes({2, 0, 1, 0, '1', 1, 0, 'w', 1, 0, '1', 3, 0, 'w', '\\', 's'})  // ("1","w"), ("1","w\s")
        + bytes({2, 0, 0, 0})                           // count
        + field("a.txt", 84) + bytes({0, 0, 0})         // item 0: DirIndex 0, Number 1, Size 5, Offset 296
        + bytes({0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0x28, 0x01, 0, 0})
        + field("b", 84) + bytes({0, 0, 0})             // item 1: DirIndex 1, Number 2, Size 0, Offset 301
        + bytes({1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x2D, 0x01, 0, 0})
        + "hello";
    std::string got = t.Read("p.pack");
    EXPECT_EQ(got, want);

    // The independent builder agrees byte for byte.
    RawPack raw;
    raw.dirs = {{"1", "w"}, {"1", "w\\s"}};
    raw.items = {{"a.txt", 0, "hello"}, {"b", 1, ""}};
    // RawPack builds the same layout from explicit folders and items, so a change in the layout
    // must show up in both places.
    EXPECT_EQ(got, raw.Bytes());
}

TEST(RscPackWrite, APackWrittenIntoAStreamHasTheFilesBytesAlsoThroughTheScrambler)
{
    TempDir t;
    t.Write("w/a.txt", "hello");
    t.Write("w/s/b", "");
    // This is 300 000 bytes of a pattern that changes along the data, so the stream test covers a
    // large item whose bytes are not all equal.
    std::string big(300 * 1000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 11 + i / 509);
    t.Write("w/s/big.jpg", big);
    FixedClock clock(1797258605);
    // An absolute root is used here because the save lambda adds the same folder. The folder keys
    // and values then match, and the stream bytes can be compared with this file.
    PackFolders({t / "w"}, t / "p.pack");
    const std::string file = t.Read("p.pack");
    // The lambda sets the mode, adds the folder with its sub-folders and writes. It relies on the
    // object having been reset by the previous save.
    auto save = [&](TRscPackCustom& pack, rtl::TStream& into, TRscPackMode mode) {
        pack.SetMode(mode);
        pack.ItemControl().AddDir(t / "w", true);
        pack.SaveToStream(into);
    };

    TRscPackCustom pack;
    rtl::TMemoryStream plain;
    save(pack, plain, rpmBuildLogged);
    EXPECT_TRUE(std::string(plain.Bytes().begin(), plain.Bytes().end()) == file);
    // After a successful save the object is idle with no items, which is what lets the same pack
    // be used again for the scrambled save.
    EXPECT_EQ(pack.Mode(), rpmIdle);
    EXPECT_EQ(pack.ItemControl().Items().size(), 0u);

    // Through the scrambler the header and records, written after the data, get the key
    // bytes of their own positions: the bytes of the pack file scrambled.
    const std::vector<uint8_t> key = TUScrambler::EncodingKey();
    std::vector<uint8_t> want(file.begin(), file.end());
    // The expected bytes are the whole file scrambled from position 0, so each byte takes the key
    // byte of its own offset, whatever order the writer used.
    TUScrambler::ScrambleBlock(want.data(), want.size(), key, 0, true);
    rtl::TMemoryStream scrambledFile;
    TScrambledStream scrambled(scrambledFile, key);
    save(pack, scrambled, rpmBuildLogged);
    EXPECT_TRUE(scrambledFile.Bytes() == want);

    // Nothing outside modes 1 and 2, and a refusal writes nothing.
    for (TRscPackMode mode : {rpmIdle, rpmOpenLogged, rpmOpen}) {
        rtl::TMemoryStream none;
        save(pack, none, mode);
        EXPECT_TRUE(none.Bytes().empty()) << int(mode);
        pack.Clear();
    }
    // An 85-character name is one more than the 84-byte name field holds, so the next save must
    // throw and leave the stream empty. The sink collects the message instead of showing it.
    t.Write("w/" + std::string(85, 'n'), "too long a name");
    RecordingSink sink;
    rtl::TMemoryStream refused;
    EXPECT_THROW(save(pack, refused, rpmBuildLogged), rtl::EPackError);
    EXPECT_TRUE(refused.Bytes().empty());
}

TEST(RscPackWrite, EdgeSizesAndHeaderPositions)
{
    TempDir t;
    t.MakeDir("empty");
    // With no folders, the file is the 68-byte header, a 2-byte folder count and a 4-byte item
    // count: 74 bytes. CountPos is 70 and DataPos is 74.
    PackFolders({}, t / "none.pack");
    std::string none = t.Read("none.pack");
    ASSERT_EQ(none.size(), 74u);
    auto h = TRscPackHeader::FromBytes(reinterpret_cast<const uint8_t*>(none.data()));
    EXPECT_EQ(h.Sign, 101);
    EXPECT_EQ(h.Mode, 3);
    EXPECT_EQ(h.Password.Length, 0);
    EXPECT_EQ(h.DirPos, 68);
    EXPECT_EQ(h.CountPos, 70);
    EXPECT_EQ(h.DataPos, 74);

    // Without folders there is nothing to extract, and the destination is not made.
    TRscPackCustom::CreateFromFile(t / "none.pack")->ExtractTo(t / "dest", t / "log");
    EXPECT_FALSE(rtl::DirectoryExists(t / "dest"));
    EXPECT_EQ(t.Read("log"), "");

    const std::string root = t / "empty";
    PackFolders({root}, t / "empty.pack", rpmBuild);
    std::string empty = t.Read("empty.pack");
    // One table entry adds 2 length bytes, the decimal key (the length of root) and 2 more length
    // bytes plus the root: 74 + 4 = 78, plus both texts. The empty folder adds no items.
    EXPECT_EQ(empty.size(), 78 + std::to_string(root.size()).size() + root.size());
    // Byte 2 is the low byte of Mode, which follows the two-byte Sign. The default build above
    // stored 3 there.
    EXPECT_EQ(empty[2], 4);   // built in mode 2
}

TEST(RscPackWrite, TableEntriesKeysAndNumbering)
{
    TempDir t;
    t.Write("one/a", "1");
    t.Write("one/sub/b", "22");
    t.Write("two/.hidden", "333");
    t.MakeDir("two/ro");
    ASSERT_EQ(::chmod((t / "two/ro").c_str(), 0555), 0);

    TRscPackCustom pack;
    pack.SetMode(rpmBuildLogged);
    auto& ic = pack.ItemControl();
    // Without recursion, "sub" gets neither a table entry nor items, so only "a" comes from "one".
    ic.AddDir(t / "one", false);           // sub-folders neither entries nor items
    // The key counts the root as given: the temp path plus "/two/" is 5 more characters. The "ro"
    // sub-folder reuses that key, and its value is the root with "\ro" appended.
    ic.AddDir(t.Path() + "/two/", true);   // trailing delimiter counts in the key
    ic.AddDir("", true);                   // nothing
    const std::string k1 = std::to_string((t / "one").size());
    const std::string k2 = std::to_string(t.Path().size() + 5);
    std::vector<TItemsHashEntry> want = {
        {k1, t / "one"},
        {k2, t.Path() + "/two/"},
        {k2, t.Path() + "/two/\\ro"},
    };
    EXPECT_EQ(ic.Dirs().Items, want);
    // Hidden files are taken, and the empty read-only folder adds a table entry but no items.
    // Number counts items from 1 across every AddDir, and DirIndex is the index of the item's
    // table entry.
    ASSERT_EQ(ic.Items().size(), 2u);
    EXPECT_EQ(ic.Items()[0].Name.Text(), "a");
    EXPECT_EQ(ic.Items()[1].Name.Text(), ".hidden");
    EXPECT_EQ(ic.Items()[1].DirIndex, 1);
    EXPECT_EQ(ic.Items()[1].Number, 2);
    EXPECT_EQ(ic.Counter(), 2);
    // RelativeFolder strips the root part of entry 2. SourceFolder turns the backslash into '/',
    // giving a doubled delimiter after the trailing one.
    EXPECT_EQ(ic.RelativeFolder(2), "\\ro");
    EXPECT_EQ(ic.SourceFolder(2), t.Path() + "/two//ro");
}

TEST(RscPackWrite, OnlyModesOneAndTwoBuild)
{
    TempDir t;
    t.Write("d/a", "x");
    for (TRscPackMode m : {rpmIdle, rpmOpenLogged, rpmOpen}) {
        TRscPackCustom pack;
        pack.SetMode(m);
        pack.ItemControl().AddDir(t / "d", true);
        // Outside the two build modes, AddDir records no folder, and SaveToFile creates no file.
        EXPECT_EQ(pack.ItemControl().Dirs().Count(), 0);
        pack.SaveToFile(t / "p");
        EXPECT_FALSE(rtl::FileExists(t / "p"));
    }
}

TEST(RscPackWrite, SaveClearsTheObjectAndReplacesAnOldFile)
{
    TempDir t;
    t.Write("d/a", "x");
    t.Write("p", std::string(5000, 'o'));
    TRscPackCustom pack;
    pack.SetMode(rpmBuildLogged);
    pack.ItemControl().AddDir(t / "d", true);
    pack.SaveToFile(t / "p");
    EXPECT_EQ(pack.Mode(), rpmIdle);
    EXPECT_EQ(pack.ItemControl().Dirs().Count(), 0);
    EXPECT_TRUE(pack.ItemControl().Items().empty());
    EXPECT_EQ(pack.ItemControl().Counter(), 0);
    // Resetting also clears the header, so Sign goes back to 0.
    EXPECT_EQ(pack.Header().Sign, 0);
    // The result is smaller than the old 5000-byte file, which shows it was replaced rather than
    // written over its start.
    EXPECT_LT(t.Read("p").size(), 5000u);
}

TEST(RscPackWrite, FileGoneBeforeSaveIsPackedEmptyAndOddEntriesAreSkipped)
{
    TempDir t;
    t.Write("d/gone", "will vanish");
    t.Write("d/kept", "kept");
    t.MakeDir("d/dirlink-target");
    ASSERT_EQ(::mkfifo((t / "d/pipe").c_str(), 0644), 0);    // reading it would block
    ASSERT_EQ(::symlink((t / "d/kept").c_str(), (t / "d/filelink").c_str()), 0);
    ASSERT_EQ(::symlink((t / "d/dirlink-target").c_str(), (t / "d/dirlink").c_str()), 0);

    TRscPackCustom pack;
    pack.SetMode(rpmBuildLogged);
    // Gathering skips the FIFO and the link to a folder. It keeps the link to a file under its own
    // name, and the list comes out in name order.
    pack.ItemControl().AddDir(t / "d", false);
    std::vector<std::string> names;
    for (const auto& it : pack.ItemControl().Items()) names.push_back(it.Name.Text());
    EXPECT_EQ(names, (std::vector<std::string> {"filelink", "gone", "kept"}));
    ASSERT_EQ(::unlink((t / "d/gone").c_str()), 0);
    pack.SaveToFile(t / "p");

    auto back = TRscPackCustom::CreateFromFile(t / "p");
    const auto& items = back->ItemControl().Items();
    ASSERT_EQ(items.size(), 3u);
    // The link's record carries the size of its target, "kept", which is 4 bytes.
    EXPECT_EQ(items[0].Size, 4);   // the link's target
    EXPECT_EQ(items[1].Size, 0);
    // "gone" is deleted after gathering, so it is packed with size 0. It takes no data bytes, so
    // the next item starts at the same offset.
    EXPECT_EQ(items[2].Offset, items[1].Offset);
}

TEST(RscPackWrite, LongNamesShowTheMessageAndFailTheSave)
{
    TempDir t;
    const std::string n84(84, 'n');
    t.Write("ok/" + n84, "x");
    t.Write("long/" + std::string(85, 'L'), "x");
    {
        RecordingSink sink;
        PackFolders({t / "ok"}, t / "ok.pack");
        EXPECT_TRUE(sink.Boxes().empty());
        auto back = TRscPackCustom::CreateFromFile(t / "ok.pack");
        EXPECT_EQ(back->ItemControl().Items().at(0).Name.Text(), n84);
    }
    RecordingSink sink;
    TRscPackCustom pack;
    pack.SetMode(rpmBuildLogged);
    pack.ItemControl().AddDir(t / "long", true);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string> {"file name to long"}));
    // An 85-character name is cut to 84 while gathering and the message is shown, yet the save
    // still throws and leaves no file.
    EXPECT_EQ(pack.ItemControl().Items().at(0).Name.Text(), std::string(84, 'L'));
    EXPECT_THROW(pack.SaveToFile(t / "long.pack"), rtl::EPackError);
    EXPECT_FALSE(rtl::FileExists(t / "long.pack"));
}

TEST(RscPackWrite, NameLengthIsCountedInBytes)
{
    // A Cyrillic letter takes two bytes: 42 of them fill the 84-byte field, 45 do not.
    auto cyrillic = [](size_t letters) {
        std::string s;
        for (size_t i = 0; i < letters; ++i) s += "\xD0\xB6";   // U+0436
        return s;
    };
    TempDir t;
    t.Write("fits/" + cyrillic(42), "x");
    // 42 letters take exactly 84 bytes. 45 letters take 90 bytes, over the limit, even though they
    // are fewer than 84 characters.
    t.Write("long/" + cyrillic(45), "x");
    {
        RecordingSink sink;
        PackFolders({t / "fits"}, t / "fits.pack");
        EXPECT_TRUE(sink.Boxes().empty());
        EXPECT_EQ(TRscPackCustom::CreateFromFile(t / "fits.pack")->ItemControl().Items().at(0).Name.Text(), cyrillic(42));
    }
    RecordingSink sink;
    try {
        PackFolders({t / "long"}, t / "long.pack");
        FAIL() << "saved";
    } catch (const rtl::EPackError& e) {
        EXPECT_THAT(e.Message(), ::testing::HasSubstr("is longer than 84 bytes"));
    }
    EXPECT_EQ(sink.Texts(), (std::vector<std::string> {"file name to long"}));
    EXPECT_FALSE(rtl::FileExists(t / "long.pack"));
}

TEST(RscPackWrite, NamesThePackCannotCarryAreRefusedBeforeWriting)
{
    // A backslash would be read back as a folder delimiter, and line breaks and tabs are refused
    // too. Each is tried both as a file name and as a folder name, and the old file must keep its
    // contents.
    const char* bad[] = {"back\\slash", "line\nbreak", "tab\tname"};
    for (const char* name : bad) {
        for (bool asFolder : {false, true}) {
            TempDir t;
            t.Write("d/fine", "x");
            if (asFolder) t.Write(std::string("d/") + name + "/f", "x");
            else t.Write(std::string("d/") + name, "x");
            t.Write("p", "previous");
            TRscPackCustom pack;
            pack.SetMode(rpmBuildLogged);
            pack.ItemControl().AddDir(t / "d", true);
            EXPECT_THROW(pack.SaveToFile(t / "p"), rtl::EPackError) << name;
            EXPECT_EQ(t.Read("p"), "previous");
        }
    }
}

TEST(RscPackWrite, FoldersDeeperThanTheReaderKeepsAreRefused)
{
    // A reader keeps 300 characters of a relative folder: "\" + 200 + "\" + 98 still fits.
    const std::string outer(200, 'o');
    for (size_t inner : {98u, 99u}) {
        SCOPED_TRACE(inner);
        TempDir t;
        // The stored relative folder is "\" + 200 + "\" + inner. With 98 that is 300 characters,
        // which fits. With 99 it is 301, so the save throws before any file exists.
        const std::string rel = outer + "/" + std::string(inner, 'i');
        t.Write("d/" + rel + "/f", "deep");
        TRscPackCustom pack;
        pack.SetMode(rpmBuildLogged);
        pack.ItemControl().AddDir(t / "d", true);
        if (inner == 99) {
            EXPECT_THROW(pack.SaveToFile(t / "p"), rtl::EPackError);
            EXPECT_FALSE(rtl::FileExists(t / "p"));
            continue;
        }
        pack.SaveToFile(t / "p");
        TRscPackCustom::CreateFromFile(t / "p")->ExtractTo(t / "out", "");
        EXPECT_EQ(t.Read("out/" + rel + "/f"), "deep");
    }
}

// Overrides TransformPassword so that the stored check text is 31 characters, one more than the
// 30-character password field in the header.
class LongCheckText : public TRscPackCustom {
public:
    using TRscPackCustom::TRscPackCustom;
    void TransformPassword(const std::string&, std::string& Result) override { Result = std::string(31, 'p'); }
};

TEST(RscPackWrite, TableLimitsAndOverlongCheckTextAreRefusedBeforeWriting)
{
    TempDir t;
    {
        LongCheckText pack;
        pack.SetMode(rpmBuildLogged);
        EXPECT_THROW(pack.SaveToFile(t / "p"), rtl::EPackError);   // 30 characters are stored
    }
    EXPECT_FALSE(rtl::FileExists(t / "p"));

    TRscPackCustom big;
    big.SetMode(rpmBuildLogged);
    // A folder value of 0x10000 characters has a length that does not fit the table's 16-bit
    // length, so the save raises ERangeError before creating a file.
    big.ItemControl().Dirs().Add("1", std::string(0x10000, 'v'));
    EXPECT_THROW(big.SaveToFile(t / "p"), rtl::ERangeError);
    EXPECT_FALSE(rtl::FileExists(t / "p"));
}

TEST(RscPackWrite, ProgressReportsEachItemBeforeOne)
{
    TempDir t;
    t.Write("d/a", "1");
    t.Write("d/b", "2");
    t.Write("d/c", "3");
    ProgressLog log;
    TRscPackCustom pack(log.Handler());
    pack.SetMode(rpmBuildLogged);
    pack.ItemControl().AddDir(t / "d", true);
    pack.SaveToFile(t / "p");
    // Each item is reported before it is written, with the fraction done so far (index / count).
    // With three items that gives 0, 1/3 and 2/3, and 1 is never reported.
    std::vector<std::pair<std::string, double>> want = {{"a", 0.0}, {"b", 1.0 / 3}, {"c", 2.0 / 3}};
    EXPECT_EQ(log.calls, want);
}

TEST(RscPackWrite, HeaderDateAndTimeAreInTheUsersFormats)
{
    TempDir t;
    t.Write("w/a", "x");
    FixedClock clock(1797258605);   // 14 December 2026, 14:30:05 UTC
    struct Case {
        const char* locale;
        const char* date;
        const char* time;
    } cases[] = {
        {"en_US", "12/14/2026", "02:30:05"},   // "02:30:05 PM" cut to 8
        {"de_DE", "14.12.2026", "14:30:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        CompiledLocale locale(c.locale);
        PackFolders({t / "w"}, t / "p");
        const std::string bytes = t.Read("p");
        auto h = TRscPackHeader::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
        EXPECT_EQ(h.Date.Text(), c.date);
        EXPECT_EQ(h.Time.Text(), c.time);
        // Whatever the date and time texts are, the pack still opens in mode rpmOpenLogged.
        EXPECT_EQ(TRscPackCustom::CreateFromFile(t / "p")->Mode(), rpmOpenLogged);   // readers ignore them
    }
}

TEST(RscPackWrite, SaveReplacesTheFileOnlyWhenCompleteWithTheRightMode)
{
    TempDir src;
    // Four 4000-byte files go in "d" and four in "d/s", which gives the 32 KB of data the limit
    // below is measured against.
    for (int i = 0; i < 8; ++i) src.Write("d/" + std::string(i < 4 ? "" : "s/") + "f" + std::to_string(i), std::string(4000, char('a' + i)));
    ExpectReplacementRules([&](const std::string& path) { PackFolders({src / "d"}, path); });
    // 32 KB of data under a 16 KB file-size limit: the old file stays whole, and neither a
    // partial pack nor a temporary file is left; the tools that write packs go the same way.
    ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) { PackFolders({src / "d"}, path, rpmBuild); }, 16384);
    ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) { ztdoc::WritePack(src / "d", path); }, 16384);
    ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) { ztdoc::WriteDocument(src / "d", path); }, 16384);
}

} // namespace
