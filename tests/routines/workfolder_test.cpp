// The programs' private work folders: one per instance under the Windows folder, scratch
// room beside the document's files, and nothing left behind.
#include "common/UMain_WorkFolder.h"
#include "tests/support/DeepChain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// A folder of the program folder base as an instance leaves it when it is killed: its files,
// and the mark unless marked is false.
void Abandoned(const std::string& base, const std::string& name, bool marked = true)
{
    zt_test::WriteFile(base + name + "/files/plain.dat", "an unscrambled document");
    if (marked) zt_test::WriteFile(base + name + "/" + TWorkFolder::MarkerName, "");
}

constexpr uid_t kOtherUser = 4242;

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
    Abandoned(base, std::to_string(::getpid()) + "-AbC123");
    // Inside an abandoned folder a link is removed, never followed.
    win.Write("outside/precious.txt", "mine");
    win.Write("outside/" + std::string(TWorkFolder::MarkerName), "");
    std::filesystem::create_directory_symlink(win / "outside", reused + "files/link");
    // Things of that folder that are no instance folders of ours stay: a link, a file, the
    // user's folders whose names only look like an instance's, and an instance's folder that
    // belongs to another user.
    std::filesystem::create_directory_symlink(win / "outside", base + "4242-linked");
    win.Write("Temp/ZentrelMaker/notes-1/keep.txt", "k");
    win.Write("Temp/ZentrelMaker/4242-file99", "a file");
    win.Write("Temp/ZentrelMaker/2019-photos/beach.jpg", "sand");
    win.Write("Temp/ZentrelMaker/2023-travel/map.jpg", "road");
    Abandoned(base, "7-theirs");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((base + "7-theirs").c_str(), kOtherUser, kOtherUser), 0);
    }

    TWorkFolder mine(win.Path(), "ZentrelMaker");
    EXPECT_FALSE(Exists(dead.Root()));
    EXPECT_FALSE(Exists(reused));
    EXPECT_TRUE(Exists(live.Root() + "files/plain.dat"));
    EXPECT_TRUE(Exists(mine.Root()));
    EXPECT_EQ(win.Read("outside/precious.txt"), "mine");
    EXPECT_TRUE(Exists(base + "4242-linked"));
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/notes-1/keep.txt"), "k");
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/4242-file99"), "a file");
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/2019-photos/beach.jpg"), "sand");
    EXPECT_EQ(win.Read("Temp/ZentrelMaker/2023-travel/map.jpg"), "road");
    if (::geteuid() == 0) {
        EXPECT_TRUE(Exists(base + "7-theirs/files/plain.dat"));
    }

    // A second instance in this process keeps the first one's folder too.
    TWorkFolder second(win.Path(), "ZentrelMaker");
    EXPECT_TRUE(Exists(mine.Root()));
    EXPECT_TRUE(Exists(live.Root()));
}

TEST(WorkFolder, ALinkAtTempOrTheProgramFolderIsUsedButNothingBehindItIsSwept)
{
    for (const std::string linked : {"Temp", "Temp/ZentrelBrowser"}) {
        SCOPED_TRACE(linked);
        zt_test::TempDir win;
        // The user's folder behind the link, with names like an instance's, one of them even
        // marked and unlocked.
        const std::string behind = linked == "Temp" ? win / "elsewhere/ZentrelBrowser/" : win / "elsewhere/";
        win.Write("elsewhere/keep.txt", "k");
        Abandoned(behind, "2019-photos");
        Abandoned(behind, "4242-abcdef");
        if (linked != "Temp") win.MakeDir("Temp");
        std::filesystem::create_directory_symlink(win / "elsewhere", win / linked);

        TWorkFolder work(win.Path(), "ZentrelBrowser");
        EXPECT_TRUE(Exists(behind + "2019-photos/files/plain.dat"));
        EXPECT_TRUE(Exists(behind + "4242-abcdef/files/plain.dat"));
        ASSERT_TRUE(Exists(work.Root()));
        work.Remove();
        EXPECT_TRUE(Exists(behind + "4242-abcdef/files/plain.dat"));
        EXPECT_EQ(win.Read("elsewhere/keep.txt"), "k");
    }
}

// The exit code of a child process running f (1 when it returns false or throws).
template <class F>
int InChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = f();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(WorkFolder, AStartRemovesADeepChainWithFewDescriptorsAndASmallStackAndLeavesADeeperOne)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    Abandoned(base, "11-chain0");
    Abandoned(base, "12-chain1");
    ASSERT_TRUE(zt_test::MakeChain(base + "11-chain0/files", TWorkFolder::MaxDepth - 1));
    ASSERT_TRUE(zt_test::MakeChain(base + "12-chain1/files", TWorkFolder::MaxDepth));
    // A start with a handful of spare descriptors and a small stack, in a child.
    const int code = InChild([&win] {
        struct rlimit few {24, 24};
        if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return false;
        bool ok = false;
        pthread_attr_t attr;
        ::pthread_attr_init(&attr);
        ::pthread_attr_setstacksize(&attr, 128 * 1024);
        std::pair<const zt_test::TempDir*, bool*> args{&win, &ok};
        pthread_t thread;
        if (::pthread_create(&thread, &attr, [](void* p) -> void* {
                auto* a = static_cast<std::pair<const zt_test::TempDir*, bool*>*>(p);
                try {
                    TWorkFolder work(a->first->Path(), "ZentrelMaker");
                    *a->second = true;
                } catch (...) {
                }
                return nullptr;
            }, &args) != 0)
            return false;
        ::pthread_join(thread, nullptr);
        return ok;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Exists(base + "11-chain0"));
    EXPECT_TRUE(Exists(base + "12-chain1/files/d/d"));   // a level too deep: it stays
    zt_test::RemoveDeep(base + "12-chain1");
}

TEST(WorkFolder, AStartNeverWaitsForAnotherStartsSweep)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelBrowser/";
    Abandoned(base, "4242-abcdef");
    // Another start, stopped in its sweep: it holds the program folder's lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t sweeper = ::fork();
    if (sweeper == 0) {
        const rtl::TFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!rtl::Lock(folder, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait)) ::_exit(1);
        (void)!::write(ready[1], "!", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(sweeper, &status, WUNTRACED), sweeper);
    ASSERT_TRUE(WIFSTOPPED(status));

    // A watchdog ends the stopped start when this one hangs, so that a hang fails the test
    // instead of holding up the run.
    std::mutex m;
    std::condition_variable cv;
    bool started = false, watchdogFired = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return started; })) {
            watchdogFired = true;
            ::kill(sweeper, SIGKILL);
        }
    });
    std::string root;
    {
        TWorkFolder work(win.Path(), "ZentrelBrowser");
        root = work.Root();
        {
            std::lock_guard<std::mutex> lock(m);
            started = true;
        }
        cv.notify_one();
        watchdog.join();
        EXPECT_FALSE(watchdogFired) << "the start waited for the stopped one";
        EXPECT_TRUE(Exists(root));
        EXPECT_TRUE(Exists(base + "4242-abcdef/files/plain.dat"));   // its sweep was left to the other
    }
    ::kill(sweeper, SIGKILL);
    ::waitpid(sweeper, nullptr, 0);
    TWorkFolder next(win.Path(), "ZentrelBrowser");
    EXPECT_FALSE(Exists(base + "4242-abcdef"));
}

TEST(WorkFolder, AStartBetweenAnotherStartsFolderAndItsLockLeavesThatFolder)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    Abandoned(base, "4242-abcdef");
    std::string made;
    bool inside = false;
    TWorkFolder::SetStartHook([&](TWorkFolder::TStartStep step) {
        if (step != TWorkFolder::TStartStep::FolderMade || inside) return;
        inside = true;
        for (const auto& e : std::filesystem::directory_iterator(base))
            if (e.path().filename() != "4242-abcdef") made = e.path().string();
        TWorkFolder other(win.Path(), "ZentrelMaker");
        EXPECT_FALSE(Exists(base + "4242-abcdef"));   // the other start did sweep
    });
    std::string root;
    EXPECT_NO_THROW({
        TWorkFolder first(win.Path(), "ZentrelMaker");
        root = first.Root();
        EXPECT_TRUE(Exists(root + TWorkFolder::MarkerName));
    });
    TWorkFolder::SetStartHook(nullptr);
    EXPECT_TRUE(inside);
    EXPECT_EQ(made + "/", root);
}

TEST(WorkFolder, AStartSucceedsWhateverOtherInstancesDoMeanwhile)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelBrowser/";
    // The last instance ends and removes the program folder just after this start opened it.
    bool removed = false;
    TWorkFolder::SetStartHook([&](TWorkFolder::TStartStep step) {
        if (step == TWorkFolder::TStartStep::ProgramFolderOpened && !removed) removed = ::rmdir(base.c_str()) == 0;
    });
    EXPECT_NO_THROW({
        TWorkFolder work(win.Path(), "ZentrelBrowser");
        EXPECT_TRUE(Exists(work.Root()));
    });
    TWorkFolder::SetStartHook(nullptr);
    EXPECT_TRUE(removed);

    // Four programs started side by side, again and again.
    std::vector<pid_t> programs;
    for (int i = 0; i < 4; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                for (int round = 0; round < 100; ++round) {
                    TWorkFolder work(win.Path(), "ZentrelBrowser");
                    zt_test::WriteFile(work.PackCopy("Demo.ztb"), "copy");
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        programs.push_back(pid);
    }
    for (pid_t pid : programs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(Exists(base));
}

TEST(WorkFolder, EachStartDoesABoundedShareOfTheSweepAndLaterStartsGoOn)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    // More files than one start takes on...
    Abandoned(base, "4242-bigone");
    {
        const rtl::TFd files(::open((base + "4242-bigone/files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (size_t i = 0; i < TWorkFolder::SweepEntries + 100; ++i)
            rtl::TFd(::openat(files.Get(), ("f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    { TWorkFolder work(win.Path(), "ZentrelMaker"); }
    ASSERT_TRUE(Exists(base + "4242-bigone/" + TWorkFolder::MarkerName));
    { TWorkFolder work(win.Path(), "ZentrelMaker"); }
    EXPECT_FALSE(Exists(base + "4242-bigone"));

    // ...and more names that only look like an instance's than one start looks at: they never
    // hide an abandoned folder for good.
    for (size_t i = 0; i < 3 * TWorkFolder::SweepFolders; ++i) Abandoned(base, std::to_string(i) + "-looks1", false);
    Abandoned(base, "4242-dead00");
    for (int start = 0; start < 200 && Exists(base + "4242-dead00"); ++start) TWorkFolder work(win.Path(), "ZentrelMaker");
    EXPECT_FALSE(Exists(base + "4242-dead00"));
    EXPECT_TRUE(Exists(base + "0-looks1/files/plain.dat"));
}

TEST(WorkFolder, InstanceNames)
{
    for (const char* yes : {"1-abcdef", "123456-AbC0z9"}) EXPECT_TRUE(TWorkFolder::IsInstanceName(yes)) << yes;
    for (const char* no : {"", "-abcdef", "12-abcde", "12-abcdefg", "x1-abcdef", "12_abcdef", "12-abc.ef", "12-abc/ef"})
        EXPECT_FALSE(TWorkFolder::IsInstanceName(no)) << no;
}
