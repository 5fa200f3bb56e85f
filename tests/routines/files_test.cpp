/*
 * Tests the TUFiles routines. They cover creating folders from a path, emptying a folder without
 * following links, searching by mask and attribute value, splitting mask lists, going up one
 * folder, reading lines with any line ending, formatting sizes, and the private per-user folder
 * that WinDir derives from the environment. Each test builds its files in a TempDir. ScopedEnv
 * sets an environment variable for one block, then puts back the earlier value or unsets the
 * variable. One test needs root rights so that it can give a folder to another user.
 */
#include "common/UMain_Files.h"

#include "tests/support/CompiledLocale.h"
#include "tests/support/NeedsRoot.h"
#include "tests/support/TempDir.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <locale.h>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using zt_test::ListTree;
using zt_test::TempDir;

// Returns the entries as a vector so that gtest can compare them and print any difference.
std::vector<std::string> Names(const rtl::TStringList& list) { return list.Items(); }

// Sets an environment variable for one test and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is only remembered when the variable was set, so the destructor can tell
        // unset apart from empty.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back the earlier value, or removes the variable if it had none.
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    // Points at the caller's string, which must outlive this object; the tests pass literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(FileRoutines, CreateDirPathCreatesOnlyPartsEndingWithASeparator)
{
    TempDir t;
    // Only path parts that end with a separator count as folders, so with the trailing slash both
    // Temp and ZentrelMaker are created.
    EXPECT_TRUE(TUFiles::CreateDirPath(t.Path() + "/Temp/ZentrelMaker/"));
    EXPECT_EQ(ListTree(t.Path()), (std::vector<std::string>{"Temp/", "Temp/ZentrelMaker/"}));
    EXPECT_TRUE(TUFiles::CreateDirPath(t.Path() + "/Temp/ZentrelMaker/"));   // exists: nothing to do

    // file.txt has no trailing separator, so only a and b are created, and no file.
    EXPECT_TRUE(TUFiles::CreateDirPath(t.Path() + "/a/b/file.txt"));
    EXPECT_EQ(ListTree(t.Path() + "/a"), (std::vector<std::string>{"b/"}));

    t.Write("plain", "x");   // a file stands where a folder should be
    // Creating sub under a regular file fails, and the call returns false.
    EXPECT_FALSE(TUFiles::CreateDirPath(t.Path() + "/plain/sub/"));
}

TEST(FileRoutines, EmptyDirDeletesFilesOnlyAndNeverFollowsALink)
{
    TempDir outside;
    outside.Write("keep.txt", "outside");
    TempDir t;
    t.Write("work/one.txt", "1");
    t.Write("work/.two", "2");
    t.Write("work/sub/inner.txt", "3");
    // Links to a file and to a folder outside; EmptyDir removes the links themselves and leaves
    // their targets untouched.
    ASSERT_EQ(::symlink((outside / "keep.txt").c_str(), (t / "work/link").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), (t / "work/dirlink").c_str()), 0);

    EXPECT_TRUE(TUFiles::EmptyDir(t / "work"));   // without the trailing separator
    EXPECT_EQ(outside.Read("keep.txt"), "outside");
    EXPECT_FALSE(fs::exists(t / "work/one.txt"));
    EXPECT_FALSE(fs::exists(t / "work/.two"));
    // Sub-folders and their contents stay, because only the folder's own files are deleted.
    EXPECT_EQ(t.Read("work/sub/inner.txt"), "3");

    // An empty path and a missing folder both give false.
    EXPECT_FALSE(TUFiles::EmptyDir(""));
    EXPECT_FALSE(TUFiles::EmptyDir(t / "missing/"));
}

// The files of the process file system are regular files that nobody can delete, root
// included, so the failure needs no file permissions.
TEST(FileRoutines, EmptyDirStopsAtAFileItCannotDelete)
{
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status("/proc/self/status")));
    // status cannot be deleted, so the call returns false and the file is still there.
    EXPECT_FALSE(TUFiles::EmptyDir("/proc/self/"));
    EXPECT_TRUE(fs::exists("/proc/self/status"));
}

TEST(FileRoutines, SearchFilesFiltersByMaskAndAttributes)
{
    TempDir t;
    t.Write("b.TXT", "");
    t.Write("a.txt", "");
    t.Write("c.htm", "");
    t.Write(".hidden.txt", "");
    t.MakeDir("sub.txt");
    t.MakeDir(".cache");
    const std::string dir = t.Path() + "/";

    // The mask matches without regard to case, so b.TXT is found by *.txt. The result is sorted by
    // name, and the attribute value 47 lets in the hidden file that 32 leaves out on the next
    // line.
    EXPECT_EQ(Names(TUFiles::SearchFiles(dir, "*.txt", 47)), (std::vector<std::string>{".hidden.txt", "a.txt", "b.TXT"}));
    EXPECT_EQ(Names(TUFiles::SearchFiles(dir, "*.TXT", 32)), (std::vector<std::string>{"a.txt", "b.TXT"}));
    // ? stands for exactly one character, so only the one-letter names match, and .hidden.txt does
    // not.
    EXPECT_EQ(Names(TUFiles::SearchFiles(dir, "?.*", 47)), (std::vector<std::string>{"a.txt", "b.TXT", "c.htm"}));
    // SearchDirs keeps the . and .. entries but leaves out the hidden folder .cache.
    EXPECT_EQ(Names(TUFiles::SearchDirs(dir)), (std::vector<std::string>{".", "..", "sub.txt"}));
    // SearchAllFiles lists files and folders alike, including hidden ones and the dot entries.
    EXPECT_EQ(Names(TUFiles::SearchAllFiles(dir)),
              (std::vector<std::string>{".", "..", ".cache", ".hidden.txt", "a.txt", "b.TXT", "c.htm", "sub.txt"}));
    // A missing folder yields an empty list instead of an error.
    EXPECT_EQ(TUFiles::SearchFiles(dir + "missing/", "*.*", 47).Count(), 0);
}

TEST(FileRoutines, SearchFilesLeavesOutReadOnlyFilesUnlessAsked)
{
    TempDir t;
    t.Write("ro.txt", "");
    ASSERT_EQ(::chmod((t / "ro.txt").c_str(), 0444), 0);
    // SearchAllFiles leaves out the read-only file, while the attribute value 47 brings it back as
    // the only entry, at index 0.
    EXPECT_EQ(TUFiles::SearchAllFiles(t.Path() + "/").IndexOf("ro.txt"), -1);
    EXPECT_EQ(TUFiles::SearchFiles(t.Path() + "/", "*.*", 47).IndexOf("ro.txt"), 0);
}

TEST(FileRoutines, ExtractMasksSplitsAtEverySemicolon)
{
    const struct {
        std::string text;
        std::vector<std::string> masks;
    } cases[] = {
        {"", {"*.*"}},
        {"*.htm;*.html", {"*.htm", "*.html"}},
        {"*.htm;*.html;", {"*.htm", "*.html"}},
        {"*.htm;;*.html", {"*.htm", "", "*.html"}},
        {" *.htm ; *.gif", {" *.htm ", " *.gif"}},
        {";", {""}},
    };
    // Empty text gives *.*. The last piece after a final semicolon is dropped, but a piece between
    // two semicolons is kept even when empty, and spaces stay as written.
    for (const auto& c : cases) EXPECT_EQ(Names(TUFiles::ExtractMasks(c.text)), c.masks) << c.text;
}

TEST(FileRoutines, SplitDirGoesUpOneLevel)
{
    const struct {
        std::string path, parent;
    } cases[] = {
        {"/home/user/docs/", "/home/user/"},
        {"/home/user/docs", "/home/user/"},
        {"/home/", "/"},
        {"/home", "/"},
        {"/", "/"},
        {"docs", "docs"},
        {"docs/", "docs"},
        {"", ""},
    };
    // A trailing separator is ignored before the last part is cut off. The root stays the root,
    // and a name without any separator comes back whole, minus its trailing slash.
    for (const auto& c : cases) EXPECT_EQ(TUFiles::SplitDir(c.path), c.parent) << c.path;
}

TEST(FileRoutines, FileToLineAndFileToStrReadLines)
{
    TempDir t;
    // The lines end with CR LF, a lone CR, a lone LF, and nothing at all for the last one.
    t.Write("mixed.txt", "one\r\ntwo\rthree\nfour");
    const std::string f = t / "mixed.txt";
    EXPECT_EQ(TUFiles::FileToLine(f, 1), "one");
    EXPECT_EQ(TUFiles::FileToLine(f, 3), "three");
    EXPECT_EQ(TUFiles::FileToLine(f, 4), "four");
    // Line numbers count from 1; number 0, a number past the end and a missing file all give empty
    // text.
    EXPECT_EQ(TUFiles::FileToLine(f, 0), "");
    EXPECT_EQ(TUFiles::FileToLine(f, 5), "");
    EXPECT_EQ(TUFiles::FileToLine(t / "missing.txt", 1), "");
    // FileToStr ends every line with CR LF, the last line included.
    EXPECT_EQ(TUFiles::FileToStr(f), "one\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_EQ(TUFiles::FileToStr(t / "missing.txt"), "");
    EXPECT_EQ(TUFiles::FileToStr(t.Path()), "");   // a folder is no file
}

TEST(FileRoutines, FileSizeConvertSwitchesUnitsAtTheBounds)
{
    const struct {
        int64_t bytes;
        std::string text;
    } cases[] = {
        {-5, "-5b"},
        {0, "0b"},
        {999, "999b"},
        {1000, "0.98KB"},
        {1536, "1.50KB"},
        {999999, "976.56KB"},
        {1000000, "0.95MB"},
        {1048576, "1.00MB"},
        {999999999, "953.67MB"},
        {1000000000, "0.93GB"},
        {2147483647, "2.00GB"},
        {5000000000LL, "4.66GB"},   // sizes past 32 bits
        {1152, "1.13KB"},           // exactly 1.125: halves round up
        {1179648, "1.13MB"},
        {1207959552, "1.13GB"},
        {INT64_MAX, "8589934592.00GB"},
    };
    // The unit switches at 1000 of the smaller unit while the value is divided by 1024, so 1000
    // bytes gives 1000/1024 = 0.98KB. There are always two decimals, 1152/1024 = 1.125 rounds up
    // to 1.13, and negative sizes stay in bytes.
    for (const auto& c : cases) EXPECT_EQ(TUFiles::FileSizeConvert(c.bytes), c.text) << c.bytes;
}

TEST(FileRoutines, FileSizeConvertIgnoresTheLocale)
{
    {
        // Under a locale whose decimal point is a comma, the result must still use a point.
        zt_test::CompiledLocale german("de_DE");
        ASSERT_TRUE(std::setlocale(LC_ALL, ""));
        ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
        EXPECT_EQ(TUFiles::FileSizeConvert(1536), "1.50KB");
    }
    // Puts back the C locale so that later tests format numbers as before.
    std::setlocale(LC_ALL, "C");
}

TEST(FileRoutines, FileSizeOfFiles)
{
    TempDir t;
    t.Write("five.bin", "12345");
    EXPECT_EQ(TUFiles::FileSizeToInt(t / "five.bin"), 5);
    EXPECT_EQ(TUFiles::FileSizeToStr(t / "five.bin"), "5b");
    // A missing file gives -1 and an empty text, and a folder also gives -1.
    EXPECT_EQ(TUFiles::FileSizeToInt(t / "none.bin"), -1);
    EXPECT_EQ(TUFiles::FileSizeToStr(t / "none.bin"), "");
    EXPECT_EQ(TUFiles::FileSizeToInt(t.Path()), -1);
}

TEST(FileRoutines, WinDirIsAPrivateFolderOfTheUser)
{
    TempDir t;
    {
        // An absolute override is used without its trailing separator, and the folder is created
        // with mode 0700.
        ScopedEnv env("ZENTREL_WINDOWS_DIR", t / "win/");
        EXPECT_EQ(TUFiles::WinDir(), t / "win");
        struct stat st {};
        ASSERT_EQ(::stat((t / "win").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    {
        // An empty override counts as unset, so the XDG state folder is used and the cache folder
        // is never created.
        ScopedEnv noOverride("ZENTREL_WINDOWS_DIR", "");
        ScopedEnv cache("XDG_CACHE_HOME", t / "cache");
        ScopedEnv state("XDG_STATE_HOME", t / "state");
        EXPECT_EQ(TUFiles::WinDir(), t / "state/zentrel");
        EXPECT_TRUE(fs::is_directory(t / "state/zentrel"));
        EXPECT_FALSE(fs::exists(t / "cache"));
    }
    {
        // Without XDG_STATE_HOME: the state folder under the home folder.
        ScopedEnv noOverride("ZENTREL_WINDOWS_DIR", "");
        // HOME only comes into play because XDG_STATE_HOME is empty here.
        ScopedEnv home("HOME", t / "home");
        ScopedEnv state("XDG_STATE_HOME", "");
        EXPECT_EQ(TUFiles::WinDir(), t / "home/.local/state/zentrel");
        EXPECT_TRUE(fs::is_directory(t / "home/.local/state/zentrel"));
    }
    {
        t.MakeDir("wide");
        ::chmod((t / "wide").c_str(), 0777);
        ScopedEnv env("ZENTREL_WINDOWS_DIR", t / "wide");
        TUFiles::WinDir();
        struct stat st {};
        ASSERT_EQ(::stat((t / "wide").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(FileRoutines, WinDirRefusesALinkOrAFile)
{
    TempDir t;
    t.MakeDir("real");
    ASSERT_EQ(::symlink((t / "real").c_str(), (t / "link").c_str()), 0);
    t.Write("file", "");
    // Links, with or without a trailing slash, regular files and relative paths are each refused
    // with EPathError.
    for (const std::string& bad : {t / "link", t / "link/", t / "file", std::string("relative/win")}) {
        ScopedEnv env("ZENTREL_WINDOWS_DIR", bad);
        EXPECT_THROW(TUFiles::WinDir(), rtl::EPathError) << bad;
    }
}

TEST(FileRoutinesAsRoot, WinDirRefusesAFolderOfAnotherUser)
{
    ZT_NEEDS_ROOT("only root can give a folder to another user");
    TempDir t;
    t.MakeDir("real");
    // The folder exists but belongs to another user, and WinDir still refuses it.
    ASSERT_EQ(::chown((t / "real").c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    ScopedEnv env("ZENTREL_WINDOWS_DIR", t / "real");
    EXPECT_THROW(TUFiles::WinDir(), rtl::EPathError);
}

} // namespace
