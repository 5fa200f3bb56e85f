/*
 * Decides whether an install target compares names without regard to letter case, and turns places
 * into comparison keys. TargetIgnoresCase calls a replaceable function held in a function-local
 * static, and only while that function is empty does it read the real file system. statfs on the
 * nearest existing folder gives the file system's kind, and FS_IOC_GETFLAGS on that folder gives
 * its case-folding attribute; FileSystemIgnoresCase combines the two.
 */
#include "setup/install/LetterCase.h"

#include "platform/rtl/Text.h"
#include "setup/install/UC_Install.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif

namespace {

// Whether the folder at path carries the case-folding attribute; false when it cannot be read
// (a file system without attributes has none).
bool CaseFoldingFolder(const std::string& path)
{
    // O_DIRECTORY makes the open fail on anything but a folder, and that counts as having no
    // attribute.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return read && (flags & FS_CASEFOLD_FL) != 0;
}

bool RealTargetIgnoresCase(const std::string& Path)
{
    const std::string folder = NearestExistingFolder(Path);
    struct statfs st;
    if (folder.empty() || ::statfs(folder.c_str(), &st) != 0) return true;
    return FileSystemIgnoresCase(static_cast<unsigned long>(st.f_type), CaseFoldingFolder(folder));
}

TIgnoresCaseFn& IgnoresCaseFn()
{
    static TIgnoresCaseFn fn;
    return fn;
}

} // namespace

bool FileSystemIgnoresCase(unsigned long Magic, bool CaseFoldingFolder)
{
    // Only the low 32 bits are compared, so a magic matches whether or not f_type arrived
    // sign-extended in a wider signed type.
    switch (Magic & 0xFFFFFFFFul) {
    case 0x4D44:       // FAT (vfat, msdos)
    case 0x2011BAB0:   // exFAT
    case 0x4244:       // HFS
    case 0x482B:       // HFS+
        return true;
    default:
        return CaseFoldingFolder;
    }
}

bool TargetIgnoresCase(const std::string& Path)
{
    return IgnoresCaseFn() ? IgnoresCaseFn()(Path) : RealTargetIgnoresCase(Path);
}

TIgnoresCaseFn SetIgnoresCaseFunction(TIgnoresCaseFn Fn)
{
    TIgnoresCaseFn old = std::move(IgnoresCaseFn());
    IgnoresCaseFn() = std::move(Fn);
    return old;
}

std::string PlaceKey(const std::string& Place, bool IgnoreCase)
{
    return IgnoreCase ? rtl::LowerCase(Place) : Place;
}
