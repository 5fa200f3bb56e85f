/*
 * Identifies files by device, inode and mount id without following links, and opens or removes a
 * folder only while it still matches an identity seen before. InfoAt uses statx, else fstatat, and
 * name_to_handle_at for a mount id statx did not give; the others compare through SameFile.
 */
#include "platform/rtl/FolderIdentity.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rtl {

namespace {

// Looking at an entry itself: no link followed, no automount set off; an empty name is the
// open file itself.
int LookFlags(const std::string& name)
{
    return AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.empty() ? AT_EMPTY_PATH : 0);
}

} // namespace

bool MountIdByStatx(int Dir, const std::string& Name, uint64_t& Id)
{
    struct statx sx {};
    // The mask is checked because statx may succeed without filling in the mount id.
    if (::statx(Dir, Name.c_str(), LookFlags(Name), STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return false;
    Id = sx.stx_mnt_id;
    return true;
}

bool MountIdByHandle(int Dir, const std::string& Name, uint64_t& Id)
{
    // The mount id comes with the handle, and also when the handle does not fit (EOVERFLOW).
    union {
        struct file_handle handle;
        char room[sizeof(struct file_handle) + MAX_HANDLE_SZ];
    } buf {};
    buf.handle.handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    const int flags = Name.empty() ? AT_EMPTY_PATH : 0;   // a link is not followed without AT_SYMLINK_FOLLOW
    if (::name_to_handle_at(Dir, Name.c_str(), &buf.handle, &mount, flags) != 0 && errno != EOVERFLOW) return false;
    // Going through unsigned keeps a negative int from spreading its sign into the 64-bit id.
    Id = static_cast<uint64_t>(static_cast<unsigned>(mount));
    return true;
}

bool InfoAt(int Dir, const std::string& Name, TFileInfo& Info)
{
    // Cleared first, so a failed look leaves zeros and MountKnown false.
    Info = {};
    struct statx sx {};
    const unsigned want = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE | STATX_MNT_ID;
    if (::statx(Dir, Name.c_str(), LookFlags(Name), want, &sx) == 0) {
        Info.Dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        Info.Ino = sx.stx_ino;
        Info.Mode = sx.stx_mode;
        Info.Uid = sx.stx_uid;
        Info.Size = static_cast<off_t>(sx.stx_size);
        if (sx.stx_mask & STATX_MNT_ID) {
            Info.Mount = sx.stx_mnt_id;
            Info.MountKnown = true;
        }
    } else {
        // Only a kernel without statx (ENOSYS) falls back to fstatat, which gives no mount id.
        if (errno != ENOSYS) return false;
        struct stat st {};
        if (::fstatat(Dir, Name.c_str(), &st, LookFlags(Name)) != 0) return false;
        Info.Dev = st.st_dev;
        Info.Ino = st.st_ino;
        Info.Mode = st.st_mode;
        Info.Uid = st.st_uid;
        Info.Size = st.st_size;
    }
    if (!Info.MountKnown) {
        // errno is kept so that a failed handle lookup does not change it for the caller.
        const int keep = errno;
        Info.MountKnown = MountIdByHandle(Dir, Name, Info.Mount);
        errno = keep;
    }
    return true;
}

bool InfoOf(int Fd, TFileInfo& Info)
{
    return InfoAt(Fd, "", Info);
}

bool SameMount(const TFileInfo& A, const TFileInfo& B)
{
    // False whenever either mount is unknown, so an unknown mount never matches, not even itself.
    return A.MountKnown && B.MountKnown && A.Mount == B.Mount;
}

bool SameFile(const TFileInfo& A, const TFileInfo& B)
{
    return SameMount(A, B) && A.Dev == B.Dev && A.Ino == B.Ino;
}

TFd OpenFolderAt(int Dir, const std::string& Name)
{
    return TFd(::openat(Dir, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

TFd OpenListedFolder(int Dir, const std::string& Name, const TFileInfo& Listed, TFileInfo* Opened)
{
    TFd fd = OpenFolderAt(Dir, Name);
    TFileInfo info;
    if (!fd.Valid()) return fd;
    // Identity is checked on the opened descriptor, so what is returned is exactly what matched
    // Listed.
    if (!InfoOf(fd.Get(), info) || !SameFile(info, Listed)) {
        fd.Reset();
        errno = ESTALE;
        return fd;
    }
    if (Opened) *Opened = info;
    return fd;
}

bool RemoveEmptiedFolder(int Dir, const std::string& Name, const TFileInfo& Emptied)
{
    TFileInfo now;
    // AT_REMOVEDIR fails on a folder that is not empty, so the folder goes only when it is empty
    // and still the same file.
    return InfoAt(Dir, Name, now) && SameFile(now, Emptied) && ::unlinkat(Dir, Name.c_str(), AT_REMOVEDIR) == 0;
}

} // namespace rtl
