/*
 * Takes an exclusive, non-waiting lock on a descriptor of the folder itself. The descriptor stays
 * open for the object's life, and the lock lasts as long.
 */
#include "setup/install/InstallLock.h"

#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

[[noreturn]] void Refuse(const std::string& Folder, int Error)
{
    throw rtl::EPathError("Cannot lock the folder " + Folder + ": " + std::strerror(Error));
}

} // namespace

TInstallLock::TInstallLock(const std::string& Folder)
{
    // O_DIRECTORY makes a path that is not a folder fail here with EPathError. O_CLOEXEC keeps
    // programs started later from inheriting the descriptor, and with it the lock.
    fd_.Reset(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.Valid()) Refuse(Folder, errno);
    if (rtl::Lock(fd_, rtl::TLockKind::Exclusive, rtl::TLockWait::NoWait)) {
        locked_ = true;
        return;
    }
    // errno is saved before Reset, which could change it.
    const int err = errno;
    fd_.Reset();
    // EWOULDBLOCK means another holder: no exception is thrown, the descriptor is closed and
    // Locked() stays false.
    if (err != EWOULDBLOCK) Refuse(Folder, err);
}

// Closing the descriptor releases the lock.
TInstallLock::~TInstallLock() = default;
