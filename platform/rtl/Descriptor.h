// Open file descriptors: owning one, reading from and writing to one, locking one.
//
// Every read and write loop and every file lock of the programs goes through these routines,
// so that a signal that interrupts a read, a write or a wait (EINTR) is taken up again in one
// place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rtl {

// An owned file descriptor: closed when the holder goes or takes another one.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd(TFd&& o) noexcept : fd_(o.Release()) {}
    TFd& operator=(TFd&& o) noexcept
    {
        Reset(o.Release());
        return *this;
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release()
    {
        int f = fd_;
        fd_ = -1;
        return f;
    }
    // Closes the descriptor held (keeping errno) and holds fd instead.
    void Reset(int fd = -1);

private:
    int fd_;
};

// Reads from Fd into Buffer until Count bytes are in or the file ends. The count read, which
// is short only at the end of the file; -1 when a read fails (errno tells why).
int64_t ReadUpTo(int Fd, void* Buffer, int64_t Count);

// Reads Fd from its position to its end and appends what it reads to Text. False when a read
// fails, or (errno EFBIG) when the file holds more than Limit bytes; Text then holds what was
// read.
bool ReadToEnd(int Fd, std::string& Text, size_t Limit = SIZE_MAX);

// Writes Count bytes from Buffer to Fd. The count written, which is short only when a write
// fails (errno tells why) or writes nothing.
int64_t WriteAll(int Fd, const void* Buffer, int64_t Count);

enum class TLockKind { Shared, Exclusive };
enum class TLockWait { Wait, NoWait };

// Takes the advisory lock (flock) on the open file Fd, a folder as well as a file. It holds
// until every descriptor of that opening is closed, and goes with the process however it
// ends. With NoWait a lock that another opening holds gives false at once (errno
// EWOULDBLOCK); with Wait the call waits for it. False with errno for any other failure.
bool Lock(const TFd& Fd, TLockKind Kind, TLockWait Wait);

} // namespace rtl
