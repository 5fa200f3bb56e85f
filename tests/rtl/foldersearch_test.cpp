/*
 * Checks the folder search routines against a real temporary folder. FindAll lists the entries
 * that match a wildcard, with their attribute bits and sizes. MatchesMask applies the wildcard
 * rules on their own, and FileExists, DirectoryExists and IsSymLink report what lies at a path.
 * Each test builds its own TempDir, so the tests share no files.
 */
#include "platform/rtl/FolderSearch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reduces each found record to its name and attribute value, so a whole listing compares in one
// expectation.
std::vector<std::pair<std::string, int>> Listed(const std::string& pattern, int mask = rtl::faAnyFile)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& r : rtl::FindAll(pattern, mask)) out.emplace_back(r.Name, r.Attr);
    return out;
}

TEST(FolderSearch, AttributesOfEveryKind)
{
    zt_test::TempDir t;
    t.Write("plain", "12345");
    t.Write(".dotfile", "");
    t.Write("ro", "");
    ASSERT_EQ(::chmod((t / "ro").c_str(), 0444), 0);
    t.MakeDir("dir");
    t.MakeDir(".dotdir");
    ASSERT_EQ(::symlink((t / "dir").c_str(), (t / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);

    // Directories expect 16 and regular files 32, plus 2 for a leading dot and 1 for the read-only
    // file; the link to dir and the pipe both expect 64, so the link is not followed to its
    // folder.
    std::vector<std::pair<std::string, int>> want = {
        {".", 16}, {"..", 16}, {".dotdir", 16 + 2}, {".dotfile", 32 + 2}, {"dir", 16},
        {"link", 64}, {"pipe", 64}, {"plain", 32}, {"ro", 32 + 1},
    };
    // The expected order is byte order, which puts . and .. before the names that start with a
    // dot.
    EXPECT_EQ(Listed(t / "*"), want);
    auto recs = rtl::FindAll(t / "plain");
    ASSERT_EQ(recs.size(), 1u);
    // Size is the byte count of the content written: 5 for "12345".
    EXPECT_EQ(recs[0].Size, 5);

    std::vector<std::pair<std::string, int>> dirs = {{".", 16}, {"..", 16}, {".dotdir", 18}, {"dir", 16}};
    // With the directory mask, only the entries whose value holds 16 remain; the link is left out
    // even though it leads to a folder.
    EXPECT_EQ(Listed(t / "*", rtl::faDirectory), dirs);
}

// Byte order puts the upper-case B (0x42) before any lower-case letter and the name that starts
// with a byte above 0x7F last.
TEST(FolderSearch, WildcardsIgnoreAsciiCaseAndResultsComeInByteOrder)
{
    zt_test::TempDir t;
    for (const char* n : {"b.TXT", "a.txt", "B.txt", "ab", "noext", "\xC3\xA9.txt"}) t.Write(n, "");
    auto names = [&](const std::string& mask) {
        std::vector<std::string> out;
        for (const auto& r : rtl::FindAll(t / mask)) out.push_back(r.Name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names("*.txt"), (V {"B.txt", "a.txt", "b.TXT", "\xC3\xA9.txt"}));
    // The name with two bytes before its dot does not match, so ? stands for exactly one byte.
    EXPECT_EQ(names("?.TxT"), (V {"B.txt", "a.txt", "b.TXT"}));
    // Names without a dot (ab, noext) and the . and .. entries match *.* too.
    EXPECT_EQ(names("*.*"), (V {".", "..", "B.txt", "a.txt", "ab", "b.TXT", "noext", "\xC3\xA9.txt"}));
    EXPECT_EQ(names("a*"), (V {"a.txt", "ab"}));
    EXPECT_EQ(names("zzz*"), V {});
    // A folder that does not exist gives an empty result rather than an exception.
    EXPECT_TRUE(rtl::FindAll(t / "missing/*").empty());
}

TEST(FolderSearch, MaskTable)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"abc", "a?c", true},   {"ac", "a?c", false},   {"abc", "*c", true},   {"abc", "*b", false},
        {"a.b.c", "*.c", true}, {"ABC", "abc", true},   {"\xC9", "\xE9", false}, {"x", "*.*", true},
        {"", "*", true},        {"aXbXc", "a*b*c", true}, {"abcd", "a*c", false},
    };
    // The rows show that ? needs exactly one character, * matches any run including none, and a
    // mask must match the whole name. Case folding covers ASCII only, so the pair of non-ASCII
    // bytes does not match.
    for (const auto& c : cases) EXPECT_EQ(rtl::MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(FolderSearch, ExistenceChecks)
{
    zt_test::TempDir t;
    t.Write("f", "");
    t.MakeDir("d");
    ASSERT_EQ(::symlink((t / "f").c_str(), (t / "lf").c_str()), 0);
    ASSERT_EQ(::symlink((t / "nowhere").c_str(), (t / "dangling").c_str()), 0);
    EXPECT_TRUE(rtl::FileExists(t / "f"));
    // FileExists follows a link to its file, but a dangling link, a folder and an empty path all
    // give false.
    EXPECT_TRUE(rtl::FileExists(t / "lf"));
    EXPECT_FALSE(rtl::FileExists(t / "d"));
    EXPECT_FALSE(rtl::FileExists(t / "dangling"));
    EXPECT_FALSE(rtl::FileExists(""));
    EXPECT_TRUE(rtl::DirectoryExists(t / "d"));
    EXPECT_FALSE(rtl::DirectoryExists(t / "f"));
    // IsSymLink looks at the link itself, so a dangling link still counts.
    EXPECT_TRUE(rtl::IsSymLink(t / "dangling"));
    EXPECT_FALSE(rtl::IsSymLink(t / "f"));
}

} // namespace
