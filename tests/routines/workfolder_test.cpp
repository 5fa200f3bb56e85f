// The programs' private work folders: one per instance under the Windows folder, scratch
// room beside the document's files, and nothing left behind.
#include "common/UMain_WorkFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(WorkFolder, EachLoadHasItsOwnFolderAndLeavesNothing)
{
    zt_test::TempDir win;
    std::string a, b;
    {
        TWorkFolder one(win.Path(), "ZentrelBrowser");
        TWorkFolder two(win.Path(), "ZentrelBrowser");
        a = one.Root();
        b = two.Root();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.rfind(win.Path() + "/Temp/ZentrelBrowser/", 0), 0u);
        EXPECT_EQ(one.PackCopy("/opt/app/Demo.ztb"), a + "Demo.ztb_");
        EXPECT_EQ(one.Files(), a + "files/");
        std::filesystem::create_directories(one.Files() + "sub");
        zt_test::WriteFile(one.Files() + "sub/x.jpg", "x");
        // A link inside is removed, what it points to stays.
        win.Write("keep/precious.txt", "mine");
        std::filesystem::create_directory_symlink(win / "keep", one.Files() + "link");
        one.Remove();
        EXPECT_FALSE(std::filesystem::exists(a));
        EXPECT_TRUE(std::filesystem::exists(b));  // the other browser's folder is untouched
        EXPECT_EQ(win.Read("keep/precious.txt"), "mine");
    }
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(win / "Temp/ZentrelBrowser"));
}

TEST(WorkFolder, EachProgramHasItsOwnPrivateFolder)
{
    zt_test::TempDir win;
    TWorkFolder maker(win.Path(), "ZentrelMaker");
    TWorkFolder browser(win.Path(), "ZentrelBrowser");
    EXPECT_EQ(maker.Root().rfind(win.Path() + "/Temp/ZentrelMaker/", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(maker.Root().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    maker.Remove();
    EXPECT_FALSE(std::filesystem::exists(win / "Temp/ZentrelMaker"));
    EXPECT_TRUE(std::filesystem::exists(browser.Root()));
}

namespace {

// A work folder made by another process, which then ends without removing it (as a kill
// would) or keeps running until Stop.
class OtherInstance {
public:
    OtherInstance(const std::string& win, bool stayAlive)
    {
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) ADD_FAILURE() << "pipe";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            auto* work = new TWorkFolder(win, "ZentrelMaker");   // never freed: no clean-up
            zt_test::WriteFile(work->Files() + "plain.dat", "an unscrambled document");
            const std::string root = work->Root() + "\n";
            (void)!::write(toParent[1], root.data(), root.size());
            if (stayAlive) {
                char c;
                (void)!::read(toChild[0], &c, 1);
            }
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        stop_ = toChild[1];
        char c;
        while (::read(toParent[0], &c, 1) == 1 && c != '\n') root_ += c;
        ::close(toParent[0]);
        if (!stayAlive) Wait();
    }
    ~OtherInstance()
    {
        ::close(stop_);
        Wait();
    }
    const std::string& Root() const { return root_; }

private:
    void Wait()
    {
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int stop_ = -1;
    std::string root_;
};

bool Exists(const std::string& path)
{
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

} // namespace

TEST(WorkFolder, AStartRemovesTheFoldersOfInstancesThatNoLongerRunAndNoOtherFolder)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    OtherInstance live(win.Path(), true);
    OtherInstance dead(win.Path(), false);
    ASSERT_FALSE(live.Root().empty());
    ASSERT_TRUE(Exists(dead.Root() + "files/plain.dat"));

    // A folder whose process id is in use (this very process) but whose lock nobody holds:
    // the id alone tells nothing.
    const std::string reused = base + std::to_string(::getpid()) + "-AbC123/";
    win.Write("Temp/ZentrelMaker/" + std::to_string(::getpid()) + "-AbC123/files/menu.dat", "left");
    // Inside an abandoned folder a link is removed, never followed.
    win.Write("outside/precious.txt", "mine");
    std::filesystem::create_directory_symlink(win / "outside", reused + "files/link");
    // Things of that folder that are no instance folders of ours stay.
    std::filesystem::create_directory_symlink(win / "outside", base + "4242-linked");
    win.Write("Temp/ZentrelMaker/notes-1/keep.txt", "k");
    win.Write("Temp/ZentrelMaker/4242-file99", "a file");

    TWorkFolder mine(win.Path(), "ZentrelMaker");
    EXPECT_FALSE(Exists(dead.Root()));
    EXPECT_FALSE(Exists(reused));
    EXPECT_TRUE(Exists(live.Root() + "files/plain.dat"));
    EXPECT_TRUE(Exists(mine.Root()));
    EXPECT_EQ(win.Read("outside/precious.txt"), "mine");
    EXPECT_TRUE(Exists(base + "4242-linked"));
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/notes-1/keep.txt"), "k");
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/4242-file99"), "a file");

    // A second instance in this process keeps the first one's folder too.
    TWorkFolder second(win.Path(), "ZentrelMaker");
    EXPECT_TRUE(Exists(mine.Root()));
    EXPECT_TRUE(Exists(live.Root()));
}

TEST(WorkFolder, InstanceNames)
{
    for (const char* yes : {"1-abcdef", "123456-AbC0z9"}) EXPECT_TRUE(TWorkFolder::IsInstanceName(yes)) << yes;
    for (const char* no : {"", "-abcdef", "12-abcde", "12-abcdefg", "x1-abcdef", "12_abcdef", "12-abc.ef", "12-abc/ef"})
        EXPECT_FALSE(TWorkFolder::IsInstanceName(no)) << no;
}
