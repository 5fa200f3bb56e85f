// Reading, writing and locking through descriptors: the limit, the end of the file, and
// signals that interrupt a read, a write or a wait.
#include "platform/rtl/Descriptor.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

rtl::TFd OpenRead(const std::string& path) { return rtl::TFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

std::atomic<int> gSignals{0};
void CountSignal(int) { ++gSignals; }

// Waits, without a fixed time, until done() holds.
template <class Done>
void Until(Done done)
{
    while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// The first `count` arguments of the system call `nr` in which the thread `tid` of this process
// sleeps (its state S, interruptible), as /proc shows them; nothing while the thread runs or
// sleeps in another call. failed is set when /proc cannot tell.
std::optional<std::vector<unsigned long long>> AsleepIn(pid_t tid, long nr, int count, bool& failed)
{
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    std::ifstream stat(task + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        failed = true;
        return std::nullopt;
    }
    const size_t name = line.rfind(')');   // the state follows the command name, which may hold blanks
    if (name == std::string::npos || name + 2 >= line.size() || line[name + 2] != 'S') return std::nullopt;
    std::ifstream call(task + "/syscall");
    if (!call) {
        failed = true;
        return std::nullopt;
    }
    long number = -1;   // "running" reads as none
    if (!(call >> number) || number != nr) return std::nullopt;
    std::vector<unsigned long long> args(static_cast<size_t>(count));
    for (auto& a : args) call >> std::hex >> a;
    if (!call) failed = true;
    return call ? std::optional(args) : std::nullopt;
}

// Catches SIGUSR1 without SA_RESTART, so that a blocking call it interrupts fails with EINTR
// (or, when it moved some bytes already, returns their count). Start interrupts the calling
// thread `times` times in the system call `nr`, each signal sent only once /proc shows the
// thread asleep in that call, so that every signal takes the path under test and none is
// spent before the call; then it waits to see the call made again, runs then() and stops.
// Calls() are the call's first `count` arguments each time it was seen asleep: times + 1 of
// them when every interruption was followed by the call again. Returned() tells it that the
// thread's call returned, so that it stops waiting when no call comes again.
class Interrupter {
public:
    Interrupter(long nr, int count) : nr_(nr), count_(count)
    {
        struct sigaction sa {};
        sa.sa_handler = CountSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        ::sigaction(SIGUSR1, &sa, &old_);
        gSignals = 0;
    }
    ~Interrupter()
    {
        if (thread_.joinable()) thread_.join();
        ::sigaction(SIGUSR1, &old_, nullptr);
    }
    template <class Then>
    void Start(int times, Then then)
    {
        const pthread_t target = ::pthread_self();
        const auto tid = static_cast<pid_t>(::syscall(SYS_gettid));
        thread_ = std::thread([this, target, tid, times, then] {
            for (int k = 0; k <= times; ++k) {
                std::optional<std::vector<unsigned long long>> args;
                Until([&] { return returned_ || failed_ || (args = AsleepIn(tid, nr_, count_, failed_)).has_value(); });
                if (!args) break;
                calls_.push_back(*args);
                if (k == times) break;
                const int before = gSignals;
                ::pthread_kill(target, SIGUSR1);
                Until([&] { return gSignals > before; });
            }
            then();
        });
    }
    void Returned() { returned_ = true; }
    // What the interrupting thread saw, once it has ended.
    const std::vector<std::vector<unsigned long long>>& Calls()
    {
        thread_.join();
        EXPECT_FALSE(failed_) << "/proc shows no thread's system call";
        return calls_;
    }

private:
    long nr_;
    int count_;
    struct sigaction old_ {};
    std::thread thread_;
    std::atomic<bool> returned_ {false};
    bool failed_ = false;
    std::vector<std::vector<unsigned long long>> calls_;
};

} // namespace

TEST(Descriptor, ReadToEndStopsAtTheLimitAndReadUpToAtTheEnd)
{
    zt_test::TempDir t;
    const std::string text(70000, 'x');   // more than one block of the routine
    t.Write("f", text);
    struct Case {
        size_t limit;
        bool ok;
        size_t kept;
    };
    for (const Case& c : {Case{SIZE_MAX, true, 70000}, Case{70000, true, 70000}, Case{69999, false, 69999},
                          Case{0, false, 0}}) {
        std::string got = "head:";
        const rtl::TFd fd = OpenRead(t / "f");
        errno = 0;
        EXPECT_EQ(rtl::ReadToEnd(fd.Get(), got, c.limit), c.ok) << c.limit;
        if (!c.ok) {
            EXPECT_EQ(errno, EFBIG) << c.limit;
        }
        EXPECT_EQ(got, "head:" + text.substr(0, c.kept)) << c.limit;
    }
    t.Write("empty", "");
    std::string got;
    EXPECT_TRUE(rtl::ReadToEnd(OpenRead(t / "empty").Get(), got, 0));

    char buf[100];
    const rtl::TFd fd = OpenRead(t / "f");
    ASSERT_EQ(::lseek(fd.Get(), 69950, SEEK_SET), 69950);
    EXPECT_EQ(rtl::ReadUpTo(fd.Get(), buf, sizeof buf), 50);
    EXPECT_EQ(rtl::ReadUpTo(fd.Get(), buf, sizeof buf), 0);
    EXPECT_EQ(rtl::ReadUpTo(-1, buf, sizeof buf), -1);
    EXPECT_FALSE(rtl::ReadToEnd(-1, got));
}

// Each signal interrupts the waiting read, which is made again with the same arguments.
TEST(Descriptor, AReadInterruptedBySignalsGoesOnToTheEnd)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    rtl::TFd in(fds[0]), out(fds[1]);
    Interrupter signals(SYS_read, 3);
    signals.Start(3, [&out] {
        (void)!::write(out.Get(), "late", 4);
        out.Reset();
    });
    std::string got;
    const bool ok = rtl::ReadToEnd(in.Get(), got);
    signals.Returned();
    const auto calls = signals.Calls();
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, "late");
    EXPECT_EQ(gSignals.load(), 3);
    ASSERT_EQ(calls.size(), 4u) << "the read was not made again after an interruption";
    for (const auto& call : calls) EXPECT_EQ(call, calls[0]);
}

// A write larger than the pipe holds blocks until the reader drains it. The first signal
// interrupts it once it filled the pipe, so that it returns the bytes it moved; the others
// interrupt the next write, which moved nothing and fails with EINTR. No byte is lost, and every
// byte arrives once.
TEST(Descriptor, AWriteInterruptedBySignalsWritesEveryByte)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    rtl::TFd in(fds[0]), out(fds[1]);
    std::string text(1 << 20, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 251);
    std::string got;
    bool readOk = false;
    Interrupter signals(SYS_write, 3);
    signals.Start(3, [&] { readOk = rtl::ReadToEnd(in.Get(), got); });
    const int64_t written = rtl::WriteAll(out.Get(), text.data(), static_cast<int64_t>(text.size()));
    signals.Returned();
    out.Reset();
    const auto calls = signals.Calls();
    EXPECT_EQ(written, static_cast<int64_t>(text.size()));
    EXPECT_TRUE(readOk);
    EXPECT_TRUE(got == text);
    EXPECT_EQ(gSignals.load(), 3);
    ASSERT_EQ(calls.size(), 4u) << "the write did not go on after an interruption";
    const auto start = reinterpret_cast<unsigned long long>(text.data());
    EXPECT_EQ(calls[0], (std::vector<unsigned long long> {static_cast<unsigned long long>(fds[1]), start, text.size()}));
    const unsigned long long moved = calls[1][1] - start;   // by the short write
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, text.size());
    EXPECT_EQ(calls[1][2], text.size() - moved);
    EXPECT_EQ(calls[2], calls[1]);   // EINTR: nothing moved, the same write again
    EXPECT_EQ(calls[3], calls[1]);
    EXPECT_EQ(rtl::WriteAll(-1, "x", 1), 0);
}

TEST(Descriptor, LockWaitsThroughSignalsOrGivesUpAtOnce)
{
    zt_test::TempDir t;
    const auto open = [&t] { return rtl::TFd(::open(t.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); };
    rtl::TFd held = open(), other = open();
    ASSERT_TRUE(rtl::Lock(held, rtl::TLockKind::Shared, rtl::TLockWait::NoWait));
    EXPECT_TRUE(rtl::Lock(other, rtl::TLockKind::Shared, rtl::TLockWait::NoWait));   // shared with shared
    other = open();
    errno = 0;
    EXPECT_FALSE(rtl::Lock(other, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait));
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_FALSE(rtl::Lock(rtl::TFd(), rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait));

    // A waiting lock that signals interrupt waits on until the holder lets go.
    Interrupter signals(SYS_flock, 2);
    signals.Start(3, [&held] { held.Reset(); });
    const bool ok = rtl::Lock(other, rtl::TLockKind::Exclusive, rtl::TLockWait::Wait);
    signals.Returned();
    const auto calls = signals.Calls();
    EXPECT_TRUE(ok);
    EXPECT_EQ(gSignals.load(), 3);
    ASSERT_EQ(calls.size(), 4u) << "the lock did not wait on after an interruption";
    for (const auto& call : calls) EXPECT_EQ(call, calls[0]);
}
