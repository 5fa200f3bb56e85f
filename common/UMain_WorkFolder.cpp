#include "common/UMain_WorkFolder.h"

#include "common/UMain_Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderChain.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kOpenDir = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names of a folder's entries but "." and "..".
std::vector<std::string> Entries(int dirFd)
{
    std::vector<std::string> names;
    rtl::ReadFolderEntries(dirFd, names);
    return names;
}

// Removes everything inside an open folder. A link is removed itself; nothing is ever reached
// through one, since every step opens its folder relative to the one above, without
// following a link.
void RemoveContents(int dirFd)
{
    for (const std::string& name : Entries(dirFd)) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dirFd, name.c_str(), kOpenDir);
            if (sub >= 0) {
                RemoveContents(sub);
                ::close(sub);
            }
            ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

// Removes a folder of the given parent with everything in it.
void RemoveFolder(int parentFd, const std::string& name)
{
    const int fd = ::openat(parentFd, name.c_str(), kOpenDir);
    if (fd < 0) return;
    RemoveContents(fd);
    ::close(fd);
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

// The program folder, open and locked: creating, sweeping and removing work folders is one
// step at a time, so no start ever sees a folder before its instance holds it. -1 when the
// folder cannot be opened.
int LockProgramFolder(const std::string& base)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(base.c_str(), kOpenDir);
        if (fd < 0) return -1;
        ::flock(fd, LOCK_EX);
        // An instance that ended may have removed the folder meanwhile: the lock must be on
        // the folder that the path names now.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(base.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        TUFiles::CreateDirPath(base);
    }
    return -1;
}

// Removes the work folders in the program folder whose lock nobody holds: their instances no
// longer run. Only our own folders are touched: real folders of this user with an instance's
// name.
void RemoveAbandoned(int baseFd)
{
    for (const std::string& name : Entries(baseFd)) {
        if (!TWorkFolder::IsInstanceName(name)) continue;
        struct stat st {};
        if (::fstatat(baseFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(baseFd, name.c_str(), kOpenDir);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            RemoveContents(fd);
            ::unlinkat(baseFd, name.c_str(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
}

} // namespace

bool TWorkFolder::IsInstanceName(const std::string& name)
{
    // The process id, "-" and the six characters of mkdtemp.
    const size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 0 || name.size() != dash + 7) return false;
    for (size_t i = 0; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    for (size_t i = dash + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

TWorkFolder::TWorkFolder(const std::string& winDir, const std::string& program)
{
    std::string win = winDir;
    if (win.empty() || win.back() != '/') win += '/';
    base_ = win + "Temp/" + program + "/";
    if (!TUFiles::CreateDirPath(base_)) throw rtl::EPathError("Cannot create the folder " + base_);
    const int baseFd = LockProgramFolder(base_);
    if (baseFd < 0) throw rtl::EPathError("Cannot create the folder " + base_);
    RemoveAbandoned(baseFd);
    std::string tmpl = base_ + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        ::close(baseFd);
        throw rtl::EPathError("Cannot create a work folder in " + base_);
    }
    lock_ = ::open(tmpl.c_str(), kOpenDir);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
        ::rmdir(tmpl.c_str());
        ::close(baseFd);
        throw rtl::EPathError("Cannot create a work folder in " + base_);
    }
    ::close(baseFd);
    root_ = tmpl + "/";
}

TWorkFolder::~TWorkFolder()
{
    Remove();
}

std::string TWorkFolder::PackCopy(const std::string& documentPath) const
{
    return root_ + fs::path(documentPath).filename().string() + "_";
}

void TWorkFolder::Remove()
{
    if (root_.empty()) return;
    const int baseFd = LockProgramFolder(base_);
    if (baseFd >= 0) {
        RemoveFolder(baseFd, fs::path(root_.substr(0, root_.size() - 1)).filename().string());
        // Only when empty: another instance's folder keeps it.
        ::rmdir(base_.c_str());
        ::close(baseFd);
    }
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
    root_.clear();
}
