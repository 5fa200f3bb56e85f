/*
 * Tests reading resource packs. Packs built from folders by PackFolders, or byte by byte by
 * RawPack, are opened with TRscPackCustom::CreateFromFile or LoadFromFile. ExtractTo then writes
 * their folders and files under a destination, with an optional removal log. The cases check round
 * trips, logging by mode, progress calls, password checks and damaged or truncated packs, which
 * must be refused before anything is written. They also check file-system rules: no writing
 * through links, old files replaced rather than written into, modes from the umask, and a
 * half-written file removed. RecordingSink collects the message boxes raised while a pack loads,
 * and ListTree or Snapshot compares the resulting trees.
 */
#include "tests/support/PackTestUtil.h"
#include "tests/support/RawPack.h"
#include "common/UC_UnInstall.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/RecordingSink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zt_test;

namespace {

// Every file's path and bytes under root ("dir/" for folders).
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& root)
{
    // Pairs each relative path with its bytes, with empty content for folders, so comparing
    // snapshots checks names, contents and empty folders at once.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& rel : ListTree(root))
        out.emplace_back(rel, rel.back() == '/' ? std::string() : ReadFile(root + "/" + rel));
    return out;
}

std::string Binary(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    // Deterministic bytes that vary with index and seed, so binary data is checked and two files
    // with different seeds differ.
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 2654435761u + seed) >> 13);
    return s;
}

TEST(RscPackRead, RoundTripReproducesTheTreeByteForByte)
{
    TempDir t;
    t.Write("src/a.txt", "alpha");
    t.Write("src/.hidden", "h");
    t.Write("src/empty", "");
    // 3 MiB + 17 bytes spans several copy blocks and ends in a partial one.
    t.Write("src/big.bin", Binary(3 * 1024 * 1024 + 17, 1));   // several copy blocks
    t.Write("src/img/x.jpg", Binary(4096, 2));
    t.Write("src/img/deep/er/z", "z");
    t.MakeDir("src/img/none");
    t.MakeDir("src/.dotdir");
    t.Write("src/name with blanks & ümlaut", "u");
    PackFolders({t / "src"}, t / "p.pack");

    auto pack = TRscPackCustom::CreateFromFile(t / "p.pack");
    // A pack built with PackFolders' default mode opens as rpmOpenLogged.
    EXPECT_EQ(pack->Mode(), rpmOpenLogged);
    pack->ExtractTo(t / "out/new", "");
    EXPECT_EQ(Snapshot(t / "out/new"), Snapshot(t / "src"));
    // A second extraction over the first replaces the files, even with shorter content.
    t.Write("out/new/a.txt", std::string(100, 'x'));
    pack->ExtractTo(t / "out/new", "");
    EXPECT_EQ(Snapshot(t / "out/new"), Snapshot(t / "src"));
}

// Only the rpmBuildLogged pack logs. It writes DelDir lines for the destination and its folders
// first, then a DelFile line per file, without the trailing slash given in dest + "/".
TEST(RscPackRead, ExtractionLogsInModeThreeOnly)
{
    TempDir t;
    t.Write("src/a", "1");
    t.Write("src/sub/b", "");
    PackFolders({t / "src"}, t / "three.pack", rpmBuildLogged);
    PackFolders({t / "src"}, t / "four.pack", rpmBuild);
    const std::string dest = t / "dest";

    TRscPackCustom::CreateFromFile(t / "three.pack")->ExtractTo(dest + "/", t / "logs/three.log");
    EXPECT_EQ(t.Read("logs/three.log"),
              "[DelDir]%" + dest + "\r\n"
              "[DelDir]%" + dest + "/sub\r\n"
              "[DelFile]%" + dest + "/a\r\n"
              "[DelFile]%" + dest + "/sub/b\r\n");

    // A pack of the other mode leaves an existing log untouched and leaves a new log empty, yet
    // still extracts an empty file.
    t.Write("logs/four.log", "[DelFile]%before\r\n");
    auto four = TRscPackCustom::CreateFromFile(t / "four.pack");
    EXPECT_EQ(four->Mode(), rpmOpen);
    four->ExtractTo(t / "dest4", t / "logs/four.log");
    four->ExtractTo(t / "dest4", t / "logs/new-four.log");
    EXPECT_EQ(t.Read("logs/four.log"), "[DelFile]%before\r\n");
    EXPECT_EQ(t.Read("logs/new-four.log"), "");
    EXPECT_EQ(t.Read("dest4/sub/b"), "");
}

TEST(RscPackRead, ExtractWithLogRecordsWhateverTheMode)
{
    TempDir t;
    t.Write("src/a", "1");
    PackFolders({t / "src"}, t / "four.pack", rpmBuild);
    auto pack = TRscPackCustom::CreateFromFile(t / "four.pack");
    {
        TUInstLog log(lmAppend, t / "uinst.log");
        pack->ItemControl().ExtractWithLog(t / "d", &log);
    }
    EXPECT_EQ(t.Read("uinst.log"), "[DelDir]%" + t / "d" + "\r\n[DelFile]%" + t / "d/a" + "\r\n");
    pack->ItemControl().ExtractWithLog(t / "e", nullptr);
    EXPECT_EQ(t.Read("e/a"), "1");
}

TEST(RscPackRead, ProgressAfterEachFile)
{
    TempDir t;
    t.Write("src/a", "1");
    t.Write("src/b", "2");
    t.Write("src/s/c", "3");
    PackFolders({t / "src"}, t / "p");
    ProgressLog log;
    auto pack = TRscPackCustom::CreateFromFile(t / "p", log.Handler());
    pack->ExtractTo(t / "d", "");
    // Three files give one call each, with the file's name and the fraction of files counted
    // before it: 0, 1/3, 2/3.
    std::vector<std::pair<std::string, double>> want = {{"a", 0.0}, {"b", 1.0 / 3}, {"c", 2.0 / 3}};
    EXPECT_EQ(log.calls, want);
}

TEST(RscPackRead, ReaderAcceptsBothDelimitersAndCutsLongFoldersTo300)
{
    TempDir t;
    const std::string a(150, 'a'), b(200, 'b');
    RawPack raw;
    // The key gives how many leading characters are cut from the folder path: "/src\one\two" minus
    // 4 leaves \one\two, and backslashes become folders. The long folder is cut to 300 characters:
    // 1 + 150 + 1 + 148, so b keeps 148 characters.
    raw.dirs = {{"4", "/src"}, {"4", "/src/one\\two"}, {"4", "/src\\" + a + "\\" + b}};
    raw.items = {{"f", 1, "F"}, {"g", 2, "G"}};
    WriteFile(t / "p", raw.Bytes());
    auto pack = TRscPackCustom::CreateFromFile(t / "p");
    pack->ExtractTo(t / "d", "");
    EXPECT_EQ(t.Read("d/one/two/f"), "F");
    EXPECT_EQ(t.Read("d/" + a + "/" + b.substr(0, 300 - 152) + "/g"), "G");
}

TEST(RscPackRead, MissingFileLeavesTheObjectAsItWas)
{
    TempDir t;
    t.Write("src/a", "1");
    PackFolders({t / "src"}, t / "p");
    auto pack = TRscPackCustom::CreateFromFile(t / "p");
    // Loading a missing file keeps the open pack, while a fresh object from a missing file stays
    // rpmIdle.
    pack->LoadFromFile(t / "missing");
    EXPECT_EQ(pack->Mode(), rpmOpenLogged);
    EXPECT_EQ(TRscPackCustom::CreateFromFile(t / "missing")->Mode(), rpmIdle);
    // After Clear the pack has no stream, and ExtractTo writes nothing, not even the destination
    // folder.
    pack->Clear();
    EXPECT_EQ(pack->Stream(), nullptr);
    pack->ExtractTo(t / "d", "");
    EXPECT_FALSE(rtl::DirectoryExists(t / "d"));
}

TEST(RscPackRead, ModeOutsideThreeAndFourOpensButExtractsNothing)
{
    TempDir t;
    RawPack raw;
    raw.mode = 7;
    raw.dirs = {{"1", "r"}};
    raw.items = {{"f", 0, "x"}};
    WriteFile(t / "p", raw.Bytes());
    auto pack = TRscPackCustom::CreateFromFile(t / "p");
    // An unknown mode still opens and reports itself, but extraction writes no file, folder or
    // log; only p remains.
    EXPECT_EQ(pack->Mode(), 7);
    pack->ExtractTo(t / "d", t / "log");
    EXPECT_TRUE(ListTree(t.Path()) == std::vector<std::string> {"p"});
}

// Answers the password prompt with typed and counts the prompts. TransformPassword passes the text
// through, so the typed text is compared exactly as given.
class AskingPack : public TRscPackCustom {
public:
    using TRscPackCustom::TRscPackCustom;
    std::string typed;
    int asked = 0;
    void GetPassword(bool, std::string& Password) override
    {
        ++asked;
        Password = typed;
    }
    void TransformPassword(const std::string& Password, std::string& Result) override { Result = Password; }
};

TEST(RscPackRead, PasswordIsTestedBeforeTheSign)
{
    TempDir t;
    RawPack raw;
    raw.password = "Secret";
    raw.dirs = {{"1", "r"}};
    raw.items = {{"f", 0, "x"}};
    WriteFile(t / "locked", raw.Bytes());

    {   // the plain reader has no password: every protected pack is refused
        // TRscPackCustom asks no password, so a protected pack fails with one "Password wrong" box
        // and extracts nothing.
        RecordingSink sink;
        auto pack = TRscPackCustom::CreateFromFile(t / "locked");
        EXPECT_EQ(pack->Mode(), rpmIdle);
        EXPECT_EQ(sink.Texts(), (std::vector<std::string> {"Password wrong"}));
        pack->ExtractTo(t / "d", "");
        EXPECT_FALSE(rtl::DirectoryExists(t / "d"));
    }
    // Case and a trailing blank both count: each wrong text gives one message and leaves the pack
    // idle.
    for (const char* typed : {"secret", "Secret "}) {
        RecordingSink sink;
        AskingPack pack;
        pack.typed = typed;
        pack.LoadFromFile(t / "locked");
        EXPECT_EQ(pack.Mode(), rpmIdle) << typed;
        EXPECT_EQ(sink.Texts().size(), 1u);
    }
    {
        RecordingSink sink;
        AskingPack pack;
        pack.typed = "Secret";
        pack.LoadFromFile(t / "locked");
        EXPECT_EQ(pack.Mode(), rpmOpenLogged);
        EXPECT_TRUE(sink.Boxes().empty());
    }

    // Not a pack: silent, unless byte 14 (the password length) is set.
    std::string notPack(200, 'x');
    notPack[14] = 0;
    WriteFile(t / "text", notPack);
    {
        RecordingSink sink;
        EXPECT_EQ(TRscPackCustom::CreateFromFile(t / "text")->Mode(), rpmIdle);
        EXPECT_TRUE(sink.Boxes().empty());
    }
    // When the password length is set, the prompt comes first. Even a matching password then fails
    // the sign check quietly: no exception and no box.
    notPack[14] = 3;
    WriteFile(t / "text", notPack);
    {
        RecordingSink sink;
        AskingPack pack;
        pack.typed = "xxx";   // matches the "password", still not a pack
        EXPECT_NO_THROW(pack.LoadFromFile(t / "text"));
        EXPECT_EQ(pack.Mode(), rpmIdle);
        EXPECT_EQ(pack.asked, 1);
        EXPECT_TRUE(sink.Boxes().empty());
    }
}

// A valid pack, then one field changed.
struct Damage {
    const char* what;
    void (*apply)(RawPack&);
};

// Two folders, with a in the first and b and c in the second; c is empty, so its data is zero
// bytes long.
RawPack GoodPack()
{
    RawPack raw;
    raw.dirs = {{"4", "/src"}, {"4", "/src\\sub"}};
    raw.items = {{"a", 0, "AAAA"}, {"b", 1, "BB"}, {"c", 1, ""}};
    return raw;
}

TEST(RscPackRead, DamagedPacksAreRefusedBeforeAnythingIsWritten)
{
    const Damage cases[] = {
        {"name ..", [](RawPack& p) { p.items[0].name = ".."; }},
        {"name .", [](RawPack& p) { p.items[0].name = "."; }},
        {"empty name", [](RawPack& p) { p.items[2].name = ""; }},
        {"name with /", [](RawPack& p) { p.items[0].name = "x/y"; }},
        {"name with \\", [](RawPack& p) { p.items[0].name = "..\\y"; }},
        {"name with a control character", [](RawPack& p) { p.items[0].name = "a\nb"; }},
        {"folder \\..\\..\\x", [](RawPack& p) { p.dirs[1].second = "/src\\..\\..\\x"; }},
        {"folder /../x", [](RawPack& p) { p.dirs[1].second = "/src/../x"; }},
        {"folder with an empty part", [](RawPack& p) { p.dirs[1].second = "/src\\a\\\\b"; }},
        {"folder ending in a separator", [](RawPack& p) { p.dirs[1].second = "/src\\sub\\"; }},
        {"folder with a control character", [](RawPack& p) { p.dirs[1].second = "/src\\s\x01"; }},
        {"key not a number", [](RawPack& p) { p.dirs[1].first = "4a"; }},
        {"key with a sign", [](RawPack& p) { p.dirs[1].first = "-4"; }},
        {"key empty", [](RawPack& p) { p.dirs[1].first = ""; }},
        {"key longer than value", [](RawPack& p) { p.dirs[0].first = "5"; }},
        {"key key cuts into root", [](RawPack& p) { p.dirs[1].first = "0"; p.dirs[1].second = "/..\\x"; }},
        {"negative size", [](RawPack& p) { p.items[1].size = -2; }},
        {"size past the end", [](RawPack& p) { p.items[1].size = 3; }},
        {"offset past the end", [](RawPack& p) { p.items[2].offset = 1000; }},
        {"negative offset", [](RawPack& p) { p.items[2].offset = -1; }},
        {"huge offset", [](RawPack& p) { p.items[0].offset = 0x7FFFFFFF; }},
        {"DirIndex = count", [](RawPack& p) { p.items[1].dirIndex = 2; }},
        {"DirIndex negative", [](RawPack& p) { p.items[1].dirIndex = -1; }},
        {"name length 200", [](RawPack& p) { p.items[0].nameLength = 200; }},
        {"password length 31", [](RawPack& p) { (void)p; }},   // patched below
        {"count larger than the file", [](RawPack& p) { p.count = 4; }},
        {"negative count", [](RawPack& p) { p.count = -1; }},
        {"count position past the end", [](RawPack& p) { p.countPos = 100000; }},
        {"negative count position", [](RawPack& p) { p.countPos = -8; }},
        {"table count beyond the file", [](RawPack& p) { p.dirs.resize(0); p.items.clear(); }},  // patched below
        // The data of a, b and c lie at 408, 412 and 414: each item's data must follow the
        // item before it, so no byte is written twice.
        {"data over the item before", [](RawPack& p) { p.items[1].offset = 408; }},
        {"data over the item after", [](RawPack& p) { p.items[0].offset = 409; p.items[0].size = 3; }},
        {"data in reverse order", [](RawPack& p) { p.items[0].offset = 410; p.items[1].offset = 408; }},
        {"a gap between two items", [](RawPack& p) { p.items[0].size = 3; }},
        {"an empty item placed elsewhere", [](RawPack& p) { p.items[2].offset = 408; }},
    };
    // Each case must throw EPackError while loading and leave the pack idle with no stream or
    // items. A later ExtractTo must add nothing, and the tree stays dest/, dest/inner/ and p, with
    // no log.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        t.MakeDir("dest/inner");
        RawPack raw = GoodPack();
        c.apply(raw);
        std::string bytes = raw.Bytes();
        // These two cases change bytes of the built pack directly, after it is written out by
        // Bytes().
        if (std::string(c.what) == "password length 31") bytes[14] = 31;
        if (std::string(c.what) == "table count beyond the file") bytes[68] = char(0xFF);
        WriteFile(t / "p", bytes);

        RecordingSink sink;
        class Accepting : public TRscPackCustom {
        public:
            void TransformPassword(const std::string&, std::string& r) override { r = std::string(30, '\0'); }
        } pack;
        EXPECT_THROW(pack.LoadFromFile(t / "p"), rtl::EPackError);
        EXPECT_EQ(pack.Mode(), rpmIdle);
        EXPECT_EQ(pack.Stream(), nullptr);
        EXPECT_EQ(pack.ItemControl().Items().size(), 0u);
        pack.ExtractTo(t / "dest/inner", t / "log");
        EXPECT_EQ(ListTree(t.Path()), (std::vector<std::string> {"dest/", "dest/inner/", "p"}));
    }
}

TEST(RscPackRead, PackCutShortAtEveryLengthIsRefused)
{
    TempDir t;
    t.Write("src/a", "first");
    t.Write("src/s/b", "second");
    t.Write("src/s/empty", "");
    PackFolders({t / "src"}, t / "full");
    const std::string full = t.Read("full");
    ASSERT_EQ(TRscPackCustom::CreateFromFile(t / "full")->Mode(), rpmOpenLogged);
    // Cuts of 0 or 1 byte hold no sign and are quietly not a pack; every longer cut must throw. No
    // cut may create the destination.
    for (size_t len = 0; len < full.size(); ++len) {
        WriteFile(t / "cut", full.substr(0, len));
        TRscPackCustom pack;
        if (len < 2) {
            EXPECT_NO_THROW(pack.LoadFromFile(t / "cut")) << len;   // no sign: not a pack
        } else {
            EXPECT_THROW(pack.LoadFromFile(t / "cut"), rtl::EPackError) << len;
        }
        EXPECT_EQ(pack.Mode(), rpmIdle) << len;
        pack.ExtractTo(t / "dest", "");
        ASSERT_FALSE(rtl::DirectoryExists(t / "dest")) << len;
    }
}

TEST(RscPackRead, NeverWritesThroughASymbolicLink)
{
    TempDir t;
    t.Write("src/sub/f", "payload");
    t.Write("src/top", "payload");
    PackFolders({t / "src"}, t / "p");
    t.Write("outside/f", "original");
    t.Write("outside/top", "original");

    {   // a link where a folder goes
        t.MakeDir("d1");
        ASSERT_EQ(::symlink((t / "outside").c_str(), (t / "d1/sub").c_str()), 0);
        auto pack = TRscPackCustom::CreateFromFile(t / "p");
        EXPECT_THROW(pack->ExtractTo(t / "d1", ""), rtl::EPathError);
    }
    {   // a link where a file goes
        t.MakeDir("d2");
        ASSERT_EQ(::symlink((t / "outside/top").c_str(), (t / "d2/top").c_str()), 0);
        auto pack = TRscPackCustom::CreateFromFile(t / "p");
        EXPECT_THROW(pack->ExtractTo(t / "d2", ""), rtl::EPathError);
    }
    EXPECT_EQ(t.Read("outside/f"), "original");
    EXPECT_EQ(t.Read("outside/top"), "original");
    EXPECT_EQ(ListTree(t / "outside"), (std::vector<std::string> {"f", "top"}));
}

TEST(RscPackRead, ExistingFilesAreReplacedNotWrittenInto)
{
    TempDir t;
    t.Write("src/a", "new a");
    t.Write("src/sub/b", "new b");
    PackFolders({t / "src"}, t / "p");
    // A hard link planted at a file's place, and an old file with a mode of its own.
    t.Write("outside/a", "original, longer than the new content");
    t.MakeDir("d/sub");
    ASSERT_EQ(::link((t / "outside/a").c_str(), (t / "d/a").c_str()), 0);
    t.Write("d/sub/b", "old b");
    ASSERT_EQ(::chmod((t / "d/sub/b").c_str(), 0777), 0);

    TRscPackCustom::CreateFromFile(t / "p")->ExtractTo(t / "d", "");
    EXPECT_EQ(t.Read("d/a"), "new a");
    EXPECT_EQ(t.Read("outside/a"), "original, longer than the new content");
    struct stat st {};
    ASSERT_EQ(::stat((t / "outside/a").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(t.Read("d/sub/b"), "new b");
    // The old b had mode 0777; the new file has no execute bits, so it is a new file and not the
    // old one rewritten.
    EXPECT_EQ(ModeOf(t / "d/sub/b") & 0111, 0u);   // a new file, not the old one's mode
    EXPECT_EQ(ListTree(t / "d"), (std::vector<std::string> {"a", "sub/", "sub/b"}));
}

// Every extracted file is a new one with what the umask leaves of 0666, as the other writers
// give, also where it replaces a file of another mode.
TEST(RscPackRead, ExtractedFilesGetTheModeTheUmaskLeavesOf0666)
{
    TempDir t;
    t.Write("src/a", "a");
    t.Write("src/sub/b", "b");
    PackFolders({t / "src"}, t / "p");
    // For each umask, an old b with mode 0700 is replaced. Example: umask 022 leaves 0666 & ~022 =
    // 0644 for both files.
    for (mode_t mask : TestUmasks()) {
        SCOPED_TRACE(UmaskText(mask));
        const std::string dest = t / ("d" + std::to_string(mask));
        WriteFile(dest + "/sub/b", "old b");
        ASSERT_EQ(::chmod((dest + "/sub/b").c_str(), 0700), 0);
        UmaskScope scope(mask);
        TRscPackCustom::CreateFromFile(t / "p")->ExtractTo(dest, "");
        EXPECT_EQ(ModeOf(dest + "/a"), 0666 & ~mask);
        EXPECT_EQ(ModeOf(dest + "/sub/b"), 0666 & ~mask);
    }
}

TEST(RscPackRead, AFileWhoseDataFailsMidwayIsRemovedAndNotLogged)
{
    TempDir t;
    t.Write("src/a", "first");
    t.Write("src/b", std::string(200000, 'b'));
    t.Write("src/c", "third");
    PackFolders({t / "src"}, t / "p");
    t.Write("old/b", "the old b");
    // b is cut off after 100000 of its 200000 bytes, so reading it fails midway with EReadError. a
    // stays. A new b is removed, while an old b keeps its content. The log holds only the folder
    // and a.
    for (const std::string dest : {"new", "old"}) {
        SCOPED_TRACE(dest);
        auto pack = TRscPackCustom::CreateFromFile(t / "p");
        // The pack loses its end after it was opened: b's data ends early.
        ASSERT_EQ(::truncate((t / "p").c_str(), pack->ItemControl().Items()[1].Offset + 100000), 0);
        EXPECT_THROW(pack->ExtractTo(t / dest, t / dest + ".log"), rtl::EReadError);
        EXPECT_EQ(t.Read(dest + "/a"), "first");
        if (dest == "new") {
            EXPECT_EQ(ListTree(t / dest), std::vector<std::string> {"a"});
        } else {
            EXPECT_EQ(ListTree(t / dest), (std::vector<std::string> {"a", "b"}));
            EXPECT_EQ(t.Read("old/b"), "the old b");
        }
        EXPECT_EQ(t.Read(dest + ".log"), "[DelDir]%" + t / dest + "\r\n[DelFile]%" + t / dest + "/a\r\n");
        // The pack is rebuilt whole so that the next iteration opens an intact file.
        PackFolders({t / "src"}, t / "p");
    }
}

TEST(RscPackRead, UncreatableFileRaisesCreateErrorNamingIt)
{
    TempDir t;
    t.Write("src/sub/f", "x");
    PackFolders({t / "src"}, t / "p");
    // A plain file named sub sits where a folder is needed, so creating sub/f fails with a message
    // naming that path.
    t.Write("d/sub", "a file where the folder goes");
    auto pack = TRscPackCustom::CreateFromFile(t / "p");
    try {
        pack->ExtractTo(t / "d", "");
        FAIL() << "no error";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + t / "d/sub/f");
    }
}

TEST(RscPackRead, ExtractItemIgnoresBadIndexAndMissingDestination)
{
    TempDir t;
    t.Write("src/a", "abc");
    PackFolders({t / "src"}, t / "p");
    auto pack = TRscPackCustom::CreateFromFile(t / "p");
    rtl::TMemoryStream m;
    // An index of -1, an index past the single item, and a null stream are all ignored.
    pack->ItemControl().ExtractItem(-1, &m);
    pack->ItemControl().ExtractItem(1, &m);
    pack->ItemControl().ExtractItem(0, nullptr);
    EXPECT_TRUE(m.Bytes().empty());
    m.WriteU8('>');
    // A valid item is written at the stream's current position, after the '>' already there.
    pack->ItemControl().ExtractItem(0, &m);
    EXPECT_EQ(std::string(m.Bytes().begin(), m.Bytes().end()), ">abc");
}

} // namespace

TEST(RscPackRead, APackIsKnownByItsSign)
{
    zt_test::TempDir t;
    t.Write("pack", std::string("\x65\x00\x03rest", 6));
    t.Write("text", "Hello");
    // A one-byte file is too short to hold the sign, and a missing file has none.
    t.Write("short", "\x65");
    EXPECT_TRUE(HasRscPackSign(t / "pack"));
    EXPECT_FALSE(HasRscPackSign(t / "text"));
    EXPECT_FALSE(HasRscPackSign(t / "short"));
    EXPECT_FALSE(HasRscPackSign(t / "missing"));
}
