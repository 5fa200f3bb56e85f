// The programs' private work folders: one per instance under the Windows folder, scratch
// room beside the document's files, and nothing left behind.
#include "common/UMain_WorkFolder.h"
#include "platform/rtl/FolderChain.h"
#include "tests/support/DeepChain.h"
#include "tests/support/NeedsRoot.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Ends the test program at once, naming the test, when it or a process it started waits for
// a file lock, as no start may ever do (another instance's lock, another start's), and when a
// test runs past a deadline of its own: a hang fails its test instead of holding up the run
// until the test runner gives up. The processes it started go with it.
class NoHang : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        watcher_ = std::thread([this] { Watch(); });
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            end_ = true;
        }
        cv_.notify_one();
        watcher_.join();
    }
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> lock(m_);
        test_ = std::string(test.test_suite_name()) + "." + test.name();
        started_ = std::chrono::steady_clock::now();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(m_);
        test_.clear();
    }

    static std::string ReadProcFile(const std::string& path)
    {
        const rtl::TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        std::string text;
        if (fd.Valid()) rtl::ReadToEnd(fd.Get(), text);
        return text;
    }
    // The parent of the process pid, or 0.
    static pid_t Parent(pid_t pid)
    {
        // "<pid> (<name>) <state> <parent> ...": the name may hold blanks and parentheses.
        const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));
    }
    // The processes that this one started.
    static std::vector<pid_t> Children()
    {
        std::vector<pid_t> children;
        const rtl::TFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        rtl::ForEachFolderEntry(proc.Get(), [&children](const char* name, unsigned char) {
            const pid_t pid = static_cast<pid_t>(std::atoi(name));
            if (pid > 0 && Parent(pid) == ::getpid()) children.push_back(pid);
            return true;
        });
        return children;
    }
    // Whether /proc/locks holds a waiter that is this process or one it started: a line
    // "7: -> FLOCK  ADVISORY  WRITE <pid> <device:inode> 0 EOF".
    static bool Waiting()
    {
        std::istringstream locks(ReadProcFile("/proc/locks"));
        std::string line;
        while (std::getline(locks, line)) {
            std::istringstream fields(line);
            std::string number, arrow, kind, mode, access;
            pid_t pid = 0;
            if (fields >> number >> arrow >> kind >> mode >> access >> pid && arrow == "->" &&
                (pid == ::getpid() || Parent(pid) == ::getpid()))
                return true;
        }
        return false;
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_);
        while (!cv_.wait_for(lock, std::chrono::milliseconds(5), [this] { return end_; })) {
            if (test_.empty()) continue;
            const bool waiting = Waiting();
            if (waiting || std::chrono::steady_clock::now() - started_ > std::chrono::seconds(120)) {
                std::fprintf(stderr, "%s: %s\n", test_.c_str(),
                             waiting ? "a start waited for a file lock" : "ran past its deadline of 120 s");
                std::fflush(stderr);
                for (const pid_t child : Children()) ::kill(child, SIGKILL);
                ::_exit(1);
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool end_ = false;
    std::string test_;
    std::chrono::steady_clock::time_point started_;
    std::thread watcher_;
};

const bool kNoHang = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoHang);
    return true;
}();

} // namespace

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

    // A second instance in this process keeps the first one's folder too.
    TWorkFolder second(win.Path(), "ZentrelMaker");
    EXPECT_TRUE(Exists(mine.Root()));
    EXPECT_TRUE(Exists(live.Root()));
}

// A marked folder with an instance's name, unlocked, that belongs to another user stays with
// everything in it, as does one whose mark is another user's.
TEST(WorkFolderAsRoot, AnotherUsersMarkedFolderStays)
{
    ZT_NEEDS_ROOT("only root can give a folder to another user");
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    Abandoned(base, "7-theirs");
    ASSERT_EQ(::chown((base + "7-theirs").c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    Abandoned(base, "8-marked");
    ASSERT_EQ(::chown((base + "8-marked/" + TWorkFolder::MarkerName).c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    // A folder that the same start does remove: the sweep did run.
    Abandoned(base, "9-abcdef");

    TWorkFolder mine(win.Path(), "ZentrelMaker");
    EXPECT_FALSE(Exists(base + "9-abcdef"));
    EXPECT_TRUE(Exists(base + "7-theirs/files/plain.dat"));
    EXPECT_TRUE(Exists(base + "8-marked/files/plain.dat"));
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

// Another start that comes in between the steps of a start, before its folder is locked,
// between the lock and the mark, or just after it is marked, leaves that folder: a marked
// folder's lock was always taken.
TEST(WorkFolder, AnotherStartInTheMiddleOfAStartLeavesItsFolder)
{
    const struct {
        TWorkFolder::TStartStep at;
        const char* what;
    } steps[] = {
        {TWorkFolder::TStartStep::FolderMade, "folder made"},
        {TWorkFolder::TStartStep::Locked, "locked"},
        {TWorkFolder::TStartStep::Marked, "marked"},
    };
    for (const auto& row : steps) {
        SCOPED_TRACE(row.what);
        const TWorkFolder::TStartStep at = row.at;
        zt_test::TempDir win;
        const std::string base = win.Path() + "/Temp/ZentrelMaker/";
        Abandoned(base, "4242-abcdef");
        std::string made;
        bool inside = false;
        const zt_test::ScopedHook hook(TWorkFolder::SetStartHook, [&](TWorkFolder::TStartStep step) {
            if (step != at || inside) return;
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
        EXPECT_TRUE(inside);
        EXPECT_EQ(made + "/", root);
    }
}

TEST(WorkFolder, AStartSucceedsWhateverOtherInstancesDoMeanwhile)
{
    // The last instance ends and removes the program folder just after this start made it, or
    // just after it opened it.
    for (const auto at : {TWorkFolder::TStartStep::ProgramFolderMade, TWorkFolder::TStartStep::ProgramFolderOpened}) {
        SCOPED_TRACE(at == TWorkFolder::TStartStep::ProgramFolderMade ? "made" : "opened");
        zt_test::TempDir win;
        const std::string base = win.Path() + "/Temp/ZentrelBrowser/";
        bool removed = false;
        const zt_test::ScopedHook hook(TWorkFolder::SetStartHook, [&](TWorkFolder::TStartStep step) {
            if (step == at && !removed) removed = ::rmdir(base.c_str()) == 0;
        });
        EXPECT_NO_THROW({
            TWorkFolder work(win.Path(), "ZentrelBrowser");
            EXPECT_TRUE(Exists(work.Root()));
        });
        EXPECT_TRUE(removed);
    }

    // Four programs started side by side, again and again.
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelBrowser/";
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

namespace {

// The names of count abandoned folders made in base: first, first + 1, ... followed by "-dead00".
std::vector<std::string> AbandonedFolders(const std::string& base, size_t count, size_t first = 4000)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        names.push_back(std::to_string(first + i) + "-dead00");
        Abandoned(base, names.back());
    }
    return names;
}

size_t CountExisting(const std::string& base, const std::vector<std::string>& names)
{
    size_t n = 0;
    for (const std::string& name : names) n += Exists(base + name) ? 1 : 0;
    return n;
}

} // namespace

// A start takes on at most its bound of marked folders, and only those whose lock it takes
// count: folders of running instances never use up its places.
TEST(WorkFolder, AStartTakesOnABoundedNumberOfAbandonedFoldersAndRunningOnesDoNotCount)
{
    const size_t bound = TWorkFolder::TSweepLimits().Folders;
    {
        zt_test::TempDir win;
        const std::string base = win.Path() + "/Temp/ZentrelMaker/";
        const std::vector<std::string> dead = AbandonedFolders(base, 3 * bound);
        { TWorkFolder work(win.Path(), "ZentrelMaker"); }
        EXPECT_EQ(CountExisting(base, dead), 2 * bound);
        { TWorkFolder work(win.Path(), "ZentrelMaker"); }
        EXPECT_EQ(CountExisting(base, dead), bound);
    }
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    // Running instances: marked folders whose lock this process holds.
    const std::vector<std::string> live = AbandonedFolders(base, 40, 5000);
    std::vector<rtl::TFd> locks;
    for (const std::string& name : live) {
        locks.emplace_back(::open((base + name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(rtl::Lock(locks.back(), rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait));
    }
    const std::vector<std::string> dead = AbandonedFolders(base, 8);
    { TWorkFolder work(win.Path(), "ZentrelMaker"); }
    EXPECT_EQ(CountExisting(base, dead), 0u);
    EXPECT_EQ(CountExisting(base, live), live.size());
}

// A folder too large for one start loses a share of it at every start that takes it on, and
// never keeps the folders listed after it waiting: the marked folders are taken in a random
// order at every start.
TEST(WorkFolder, AFolderTooLargeForOneStartShrinksAtEveryStartAndHoldsUpNoOther)
{
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    TWorkFolder::TSweepLimits limits;
    limits.Entries = 40;
    const std::vector<std::string> names = AbandonedFolders(base, 5);
    // The one listed first holds more sub-folders than the budget of a start, each with a file.
    std::string big;
    const rtl::TFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(rtl::ForEachFolderEntry(folder.Get(), [&big](const char* name, unsigned char) {
        big = name;
        return false;
    }));
    std::vector<std::string> others;
    for (const std::string& name : names)
        if (name != big) others.push_back(name);
    for (int i = 0; i < 600; ++i) zt_test::WriteFile(base + big + "/files/d" + std::to_string(i) + "/f", "x");

    size_t before = zt_test::ListTree(base + big).size();
    int othersGoneAt = -1, start = 1;
    for (; start <= 100 && Exists(base + big); ++start) {
        TWorkFolder work(win.Path(), "ZentrelMaker", limits);
        if (othersGoneAt < 0 && CountExisting(base, others) == 0) othersGoneAt = start;
        if (!Exists(base + big)) break;
        const size_t now = zt_test::ListTree(base + big).size();
        ASSERT_LT(now, before) << "start " << start << " left the large folder as it was";
        before = now;
    }
    EXPECT_FALSE(Exists(base + big));
    EXPECT_GE(start, 20);   // it did take many starts...
    EXPECT_GT(othersGoneAt, 0);
    EXPECT_LE(othersGoneAt, 20);   // ...and the others went long before
}

// However many names only look like an instance's, and however many entries the program
// folder holds, a start reads and looks at no more than its limits, and every abandoned folder
// goes within a few starts.
TEST(WorkFolder, AStartReadsABoundedSampleOfTheProgramFolderThatDiffersAtEveryStart)
{
    {
        // Sixteen look-alikes for every name a start looks at, with abandoned folders made
        // both before and after them: whichever order the folder lists its names in (as made,
        // newest first, or by a hash of the name), some of those are listed among the first
        // names and some among the last. A start that looks only at the names listed first,
        // or mostly at those listed last, leaves some of them for ever. A fair sample of 64
        // of at most 1040 names at every start leaves one of the sixteen after 400 starts
        // with a chance below 16 * (1 - 64 / 1040)^400 < 2e-10.
        zt_test::TempDir win;
        const std::string base = win.Path() + "/Temp/ZentrelMaker/";
        TWorkFolder::TSweepLimits limits;
        limits.Sampled = 64;
        const size_t lookAlikes = 16 * limits.Sampled;
        std::vector<std::string> dead = AbandonedFolders(base, 8, 4000);
        win.Write("Temp/ZentrelMaker/0-looks1/files/plain.dat", "kept");
        for (size_t i = 1; i < lookAlikes; ++i) win.MakeDir("Temp/ZentrelMaker/" + std::to_string(i) + "-looks1");
        for (const std::string& name : AbandonedFolders(base, 8, 6000)) dead.push_back(name);
        int start = 0;
        for (; start < 400 && CountExisting(base, dead) > 0; ++start)
            TWorkFolder work(win.Path(), "ZentrelMaker", limits);
        EXPECT_EQ(CountExisting(base, dead), 0u) << "after " << start << " starts";
        EXPECT_EQ(win.Read("Temp/ZentrelMaker/0-looks1/files/plain.dat"), "kept");
        EXPECT_TRUE(Exists(base + std::to_string(lookAlikes - 1) + "-looks1"));
    }
    zt_test::TempDir win;
    const std::string base = win.Path() + "/Temp/ZentrelMaker/";
    const std::vector<std::string> dead = AbandonedFolders(base, 40);
    TWorkFolder::TSweepLimits limits;
    limits.Listing = 8;
    { TWorkFolder work(win.Path(), "ZentrelMaker", limits); }
    const size_t left = CountExisting(base, dead);
    EXPECT_LT(left, dead.size());
    EXPECT_GE(left, dead.size() - limits.Listing) << "the start read past its limit";
}

// A mount point at or in an abandoned folder, or in an instance's own folder, stays with
// everything in it, whoever mounted it: a bind mount of the user's folder too, which shares its
// device with the folders around it.
TEST(WorkFolder, AMountPointStaysWithEverythingInIt)
{
    enum class TWhere { Marked, TopOfAbandoned, DeeperInAbandoned, TopOfOwn, DeeperInOwn, Own };
    const struct {
        TWhere where;
        const char* what;
    } cases[] = {
        {TWhere::Marked, "the user's marked folder bound as an abandoned folder"},
        {TWhere::TopOfAbandoned, "bound at the top of an abandoned folder"},
        {TWhere::DeeperInAbandoned, "bound deeper in an abandoned folder"},
        {TWhere::TopOfOwn, "bound at the top of the instance's own folder"},
        {TWhere::DeeperInOwn, "bound deeper in the instance's own folder"},
        {TWhere::Own, "bound as the instance's own folder while it starts"},
    };
    int ran = 0;   // the rows whose mounts could be made here
    for (const zt_test::TMountAs who : {zt_test::TMountAs::Root, zt_test::TMountAs::User}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zt_test::MountAsName(who)) + ": " + c.what);
            zt_test::TempDir t;
            const int code = zt_test::InMountNamespace(who, t.Path(), [&] {
                const std::string win = t / "win", base = win + "/Temp/ZentrelMaker/", theirs = t / "theirs";
                zt_test::WriteFile(theirs + "/thesis.odt", "the user's");
                zt_test::WriteFile(theirs + "/sub/data.csv", "1,2");
                const auto bind = [&](const std::string& at) {
                    std::filesystem::create_directories(at);
                    if (!zt_test::BindMount(theirs, at)) ::_exit(zt_test::kNoMountNamespace);
                };
                // A folder that the same start does remove: the sweep did run.
                Abandoned(base, "4243-other0");
                bool swept = true;
                switch (c.where) {
                case TWhere::Marked:
                    zt_test::WriteFile(theirs + "/" + TWorkFolder::MarkerName, "");
                    bind(base + "4242-bound0");
                    break;
                case TWhere::TopOfAbandoned:
                    Abandoned(base, "4242-abcdef");
                    bind(base + "4242-abcdef/bound");
                    break;
                case TWhere::DeeperInAbandoned:
                    Abandoned(base, "4242-abcdef");
                    bind(base + "4242-abcdef/files/sub/bound");
                    break;
                default:
                    swept = false;
                }
                const zt_test::ScopedHook hook(TWorkFolder::SetStartHook, [&](TWorkFolder::TStartStep step) {
                    if (c.where != TWhere::Own || step != TWorkFolder::TStartStep::FolderMade) return;
                    for (const auto& e : std::filesystem::directory_iterator(base))
                        if (e.path().filename() != "4243-other0") bind(e.path().string());
                });
                TWorkFolder work(win, "ZentrelMaker");
                if (c.where == TWhere::TopOfOwn) bind(work.Root() + "bound");
                if (c.where == TWhere::DeeperInOwn) bind(work.Files() + "sub/bound");
                zt_test::WriteFile(work.Files() + "doc.txt", "ours");
                work.Remove();
                const bool kept = Exists(theirs + "/thesis.odt") && Exists(theirs + "/sub/data.csv");
                const bool sweptOther = !swept || !Exists(base + "4243-other0");
                if (!kept || !sweptOther) std::fprintf(stderr, "kept %d, swept %d\n", kept, sweptOther);
                return kept && sweptOther;
            });
            if (!zt_test::RowRan(code, who, ran)) continue;
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(Exists(t / "theirs/thesis.odt"));
            EXPECT_TRUE(Exists(t / "theirs/sub/data.csv"));
        }
    }
    if (ran == 0) GTEST_SKIP() << zt_test::kNoMountNamespaceWhy;
}

TEST(WorkFolder, InstanceNames)
{
    for (const char* yes : {"1-abcdef", "123456-AbC0z9"}) EXPECT_TRUE(TWorkFolder::IsInstanceName(yes)) << yes;
    for (const char* no : {"", "-abcdef", "12-abcde", "12-abcdefg", "x1-abcdef", "12_abcdef", "12-abc.ef", "12-abc/ef"})
        EXPECT_FALSE(TWorkFolder::IsInstanceName(no)) << no;
}
