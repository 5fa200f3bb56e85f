// Checks for writers that replace a file the user keeps: the new file is flushed to disk under
// a temporary name beside the target before it takes the target's place, a new file gets the
// mode the umask leaves of 0666, a rewritten one keeps its mode, and a write that fails on the
// way (a file-size limit) leaves the old file byte for byte and no temporary file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zt_test {

// One fsync the test program made: the path its descriptor named and the file's size then.
struct SyncedFile {
    std::string path;
    int64_t size = 0;
};
// The fsync calls since the last call (linking this file makes fsync recorded).
std::vector<SyncedFile> TakeSyncedFiles();

mode_t ModeOf(const std::string& path);   // permission bits, -1 when missing

// The umasks a new file's mode is checked under: 077 and 022 as users set them, and 002 and
// 000, under which 0666 and 0644 less the umask differ.
const std::vector<mode_t>& TestUmasks();
std::string UmaskText(mode_t mask);   // "umask 0022"

// Sets the umask for a scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// Limits the size of files the program writes for a scope; SIGXFSZ is ignored, so a write past
// the limit fails (EFBIG) instead of ending the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    uint64_t oldSoft_;
    void (*oldHandler_)(int);
};

// write(path) writes a complete file at path. For each of TestUmasks: a new file gets
// 0666 & ~umask, a file of mode 0640 rewritten keeps 0640; each is flushed with its full
// content under a temporary name beside it, never under its own name after the rename; no
// other file is left beside it.
void ExpectReplacementRules(const std::function<void(const std::string& path)>& write);

// write(path) writes more than limit bytes to path: under that file-size limit it fails, and
// the old file at path (itself over the limit, so that rewriting it in place fails too) keeps
// every byte, with nothing else left beside it.
void ExpectInterruptedWriteKeepsOldFile(const std::function<void(const std::string& path)>& write, uint64_t limit);

} // namespace zt_test
