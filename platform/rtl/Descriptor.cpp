/*
 * Owns descriptors and wraps read, write and flock in loops that retry after EINTR; ReadToEnd
 * builds on ReadUpTo, and Lock takes a TFd.
 */
#include "platform/rtl/Descriptor.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace rtl {

void TFd::Reset(int fd)
{
    if (fd_ >= 0) {
        // errno is saved around close so that a caller resetting after a failed call still sees
        // that call's error.
        int keep = errno;
        ::close(fd_);
        errno = keep;
    }
    fd_ = fd;
}

int64_t ReadUpTo(int Fd, void* Buffer, int64_t Count)
{
    int64_t done = 0;
    auto* p = static_cast<char*>(Buffer);
    while (done < Count) {
        const ssize_t n = ::read(Fd, p + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // A zero read is the end of the file, so the count returned is short.
        if (n == 0) break;
        done += n;
    }
    return done;
}

int64_t WriteAll(int Fd, const void* Buffer, int64_t Count)
{
    int64_t done = 0;
    auto* p = static_cast<const char*>(Buffer);
    while (done < Count) {
        const ssize_t n = ::write(Fd, p + done, static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also ends the loop, so it cannot spin; the short count tells the
        // caller.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

bool ReadToEnd(int Fd, std::string& Text, size_t Limit)
{
    char buf[65536];
    size_t total = 0;
    for (;;) {
        // One byte past the limit tells a file of exactly Limit bytes from a longer one.
        const size_t left = Limit - total;
        // E.g. Limit 10: want is 11; a read of 11 keeps 10 and fails with EFBIG, while a read of
        // 10 is short of 11 and succeeds.
        const size_t want = left >= sizeof buf ? sizeof buf : left + 1;
        const int64_t n = ReadUpTo(Fd, buf, static_cast<int64_t>(want));
        if (n < 0) return false;
        if (static_cast<size_t>(n) > left) {
            Text.append(buf, left);
            errno = EFBIG;
            return false;
        }
        Text.append(buf, static_cast<size_t>(n));
        total += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < want) return true;
    }
}

bool Lock(const TFd& Fd, TLockKind Kind, TLockWait Wait)
{
    const int op = (Kind == TLockKind::Exclusive ? LOCK_EX : LOCK_SH) | (Wait == TLockWait::NoWait ? LOCK_NB : 0);
    int rc;
    do rc = ::flock(Fd.Get(), op);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace rtl
