#include "setup/install/InstallLock.h"

#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

[[noreturn]] void Refuse(const std::string& Folder, int Error)
{
    throw rtl::EPathError("Cannot lock the folder " + Folder + ": " + std::strerror(Error));
}

} // namespace

TInstallLock::TInstallLock(const std::string& Folder)
{
    fd_ = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) Refuse(Folder, errno);
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        locked_ = true;
        return;
    }
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err != EWOULDBLOCK) Refuse(Folder, err);
}

TInstallLock::~TInstallLock()
{
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}
