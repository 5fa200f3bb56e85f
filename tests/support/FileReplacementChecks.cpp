/*
 * Lets tests check that a writer replaces a file by writing a sibling, flushing it and then
 * renaming it into place. Every fsync in the test program is recorded as a path and size in one
 * shared list, and TakeSyncedFiles drains that list. Callers drain it right before the write under
 * test, so only that write's flushes are checked. ExpectReplacementRules runs the writer under
 * four umasks, on both a new and an existing file. ExpectInterruptedWriteKeepsOldFile makes the
 * writer fail through a file size limit and checks that the old file is untouched.
 */
#include "FileReplacementChecks.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::vector<zt_test::SyncedFile>& Synced()
{
    static std::vector<zt_test::SyncedFile> files;
    return files;
}

} // namespace

namespace fs = std::filesystem;

// Every fsync of the test program passes here: the descriptor's path and size are noted, then
// the real call is made.
extern "C" int fsync(int fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink does not end the text with a zero, so the length n is used. If it fails, the path
    // is left empty, and a failed fstat leaves the size at 0.
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    struct stat st {};
    ::fstat(fd, &st);
    Synced().push_back({n > 0 ? std::string(target, size_t(n)) : std::string(), int64_t(st.st_size)});
    // The system call is made directly, because calling fsync here would come back into this
    // function.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace zt_test {

std::vector<SyncedFile> TakeSyncedFiles()
{
    std::vector<SyncedFile> out;
    out.swap(Synced());
    return out;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    // Only permission bits are compared. mode_t(-1) for a missing file matches no expected mode.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

const std::vector<mode_t>& TestUmasks()
{
    static const std::vector<mode_t> masks = {077, 022, 002, 000};
    return masks;
}

std::string UmaskText(mode_t mask)
{
    // For example, 022 gives "umask 0022".
    return "umask 0" + std::to_string((mask >> 6) & 7) + std::to_string((mask >> 3) & 7) + std::to_string(mask & 7);
}

UmaskScope::UmaskScope(mode_t mask) : old_(::umask(mask)) {}
UmaskScope::~UmaskScope() { ::umask(old_); }

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the test
    // program.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl {};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    oldSoft_ = rl.rlim_cur;
    rl.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit rl {};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = oldSoft_;
    ::setrlimit(RLIMIT_FSIZE, &rl);
    std::signal(SIGXFSZ, oldHandler_);
}

void ExpectReplacementRules(const std::function<void(const std::string& path)>& write)
{
    for (mode_t mask : TestUmasks()) {
        SCOPED_TRACE(UmaskText(mask));
        TempDir t;
        UmaskScope scope(mask);
        for (const std::string name : {"new", "old"}) {
            SCOPED_TRACE(name);
            const std::string path = t / name;
            if (name == "old") {
                WriteFile(path, "the previous content");
                ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            }
            TakeSyncedFiles();
            write(path);
            // A new file gets 0666 less the umask, for example 0644 under 022. An existing file
            // keeps its 0640.
            EXPECT_EQ(ModeOf(path), name == "new" ? (0666 & ~mask) : 0640);
            const std::string content = ReadFile(path);
            EXPECT_NE(content, "the previous content");

            // Flushed whole under a temporary name beside it, before it took its place.
            const fs::path real = fs::canonical(path);
            bool flushedBefore = false;
            for (const auto& s : TakeSyncedFiles()) {
                EXPECT_NE(fs::path(s.path), real) << "flushed after the rename";
                if (fs::path(s.path).parent_path() == real.parent_path() && fs::path(s.path) != real &&
                    s.size == int64_t(content.size()))
                    flushedBefore = true;
            }
            EXPECT_TRUE(flushedBefore) << "not flushed to disk before the rename";
        }
        // No temporary file may be left beside the two targets.
        EXPECT_EQ(ListTree(t.Path()), (std::vector<std::string> {"new", "old"}));
    }
}

void ExpectInterruptedWriteKeepsOldFile(const std::function<void(const std::string& path)>& write, uint64_t limit)
{
    TempDir t;
    std::string old(limit + 1000, '\0');   // larger than the limit: rewriting it in place fails too
    for (size_t i = 0; i < old.size(); ++i) old[i] = char(i * 13 + 5);
    WriteFile(t / "target", old);
    {
        FileSizeLimit fsize(limit);
        EXPECT_ANY_THROW(write(t / "target"));
    }
    EXPECT_TRUE(ReadFile(t / "target") == old) << "the old file changed";
    EXPECT_EQ(ListTree(t.Path()), std::vector<std::string> {"target"});
}

} // namespace zt_test
