// The lock that one installation holds on its installation folder for its whole sequence, so
// that a second Install into the same folder stops instead of interleaving its files and log
// lines with the first.
//
// The lock is flock() on a descriptor of the folder itself, not on a lock file: it leaves
// nothing behind in the folder (a lock file would be an unlogged file that keeps Uninstall
// from removing the folder), it holds for the folder whatever path names it (a symbolic link
// or a second spelling opens the same folder), and the kernel drops it when the process ends,
// however it ends, so a crashed Install never blocks the next one.
#pragma once
#include "platform/rtl/Descriptor.h"

#include <string>

class TInstallLock {
public:
    // Opens Folder (which must exist) and tries to lock it without waiting. rtl::EPathError when
    // the folder cannot be opened or locked for another reason.
    explicit TInstallLock(const std::string& Folder);
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;

    // False when another installation holds the folder.
    bool Locked() const { return locked_; }

private:
    rtl::TFd fd_;
    bool locked_ = false;
};
