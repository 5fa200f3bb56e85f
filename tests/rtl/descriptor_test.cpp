// Reading, writing and locking through descriptors: the limit, the end of the file, and
// signals that interrupt a read, a write or a wait.
#include "platform/rtl/Descriptor.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

rtl::TFd OpenRead(const std::string& path) { return rtl::TFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }

std::atomic<int> gSignals{0};
void CountSignal(int) { ++gSignals; }

// Catches SIGUSR1 without SA_RESTART, so that a blocking call it interrupts fails with EINTR,
// and sends it to one thread until that thread has taken `times` of them.
class Interrupter {
public:
    Interrupter()
    {
        struct sigaction sa {};
        sa.sa_handler = CountSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        ::sigaction(SIGUSR1, &sa, &old_);
        gSignals = 0;
    }
    ~Interrupter() { ::sigaction(SIGUSR1, &old_, nullptr); }
    // Interrupts target until it took `times` signals, then runs then().
    template <class Then>
    std::thread Start(pthread_t target, int times, Then then)
    {
        return std::thread([target, times, then] {
            while (gSignals < times) {
                ::pthread_kill(target, SIGUSR1);
                ::usleep(1000);
            }
            then();
        });
    }

private:
    struct sigaction old_ {};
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

TEST(Descriptor, AReadInterruptedBySignalsGoesOnToTheEnd)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    rtl::TFd in(fds[0]), out(fds[1]);
    Interrupter signals;
    std::thread writer = signals.Start(::pthread_self(), 3, [&out] {
        (void)!::write(out.Get(), "late", 4);
        out.Reset();
    });
    std::string got;
    const bool ok = rtl::ReadToEnd(in.Get(), got);
    writer.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, "late");
}

// A write larger than the pipe holds blocks until the reader drains it; the signals that
// interrupt it meanwhile lose no byte, and every byte arrives once.
TEST(Descriptor, AWriteInterruptedBySignalsWritesEveryByte)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    rtl::TFd in(fds[0]), out(fds[1]);
    std::string text(1 << 20, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 251);
    std::string got;
    bool readOk = false;
    Interrupter signals;
    std::thread reader = signals.Start(::pthread_self(), 3, [&] { readOk = rtl::ReadToEnd(in.Get(), got); });
    const int64_t written = rtl::WriteAll(out.Get(), text.data(), static_cast<int64_t>(text.size()));
    out.Reset();
    reader.join();
    EXPECT_EQ(written, static_cast<int64_t>(text.size()));
    EXPECT_TRUE(readOk);
    EXPECT_TRUE(got == text);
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
    Interrupter signals;
    std::thread release = signals.Start(::pthread_self(), 3, [&held] { held.Reset(); });
    const bool ok = rtl::Lock(other, rtl::TLockKind::Exclusive, rtl::TLockWait::Wait);
    release.join();
    EXPECT_TRUE(ok);
}
