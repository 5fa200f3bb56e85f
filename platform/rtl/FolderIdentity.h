// Telling files apart through open folders, for walks that must act where they looked.
//
// A file is known by its device, its inode and the mount it is reached through. The mount
// counts as much as the other two: a bind mount shows a folder of the same file system (same
// device, same inodes) at a second place, and a walk that went in there would act on the
// folder behind it. The mount id comes from statx (Linux 5.8), else from name_to_handle_at;
// when neither tells it, the file's mount is unknown, and a file of unknown mount is the same
// as no other: a walk leaves such a folder rather than entering it.
#pragma once
#include "platform/rtl/Descriptor.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace rtl {

// What an entry is: its kind and permission bits, owner and size, and its identity.
struct TFileInfo {
    dev_t Dev = 0;
    ino_t Ino = 0;
    uint64_t Mount = 0;
    bool MountKnown = false;
    mode_t Mode = 0;
    uid_t Uid = 0;
    off_t Size = 0;
};

// What the entry Name of the open folder Dir is: a symbolic link itself, never what it points
// to; an automount point is not set off. False with errno when it cannot be looked at.
bool InfoAt(int Dir, const std::string& Name, TFileInfo& Info);
// What the open file Fd is (an O_PATH descriptor too).
bool InfoOf(int Fd, TFileInfo& Info);

// The mount id of the entry Name of Dir (empty Name: Dir itself) as statx tells it, and as
// name_to_handle_at tells it. False when that source does not tell it.
bool MountIdByStatx(int Dir, const std::string& Name, uint64_t& Id);
bool MountIdByHandle(int Dir, const std::string& Name, uint64_t& Id);

// Whether A and B lie on one mount, known for both.
bool SameMount(const TFileInfo& A, const TFileInfo& B);
// Whether A and B are one file reached through one mount.
bool SameFile(const TFileInfo& A, const TFileInfo& B);

// Opens the folder Name of the open folder Dir (AT_FDCWD: Name is a path) for reading,
// failing (ELOOP or ENOTDIR) when Name is a symbolic link.
TFd OpenFolderAt(int Dir, const std::string& Name);
// Opens the sub-folder Name of Dir only when it is still the one Listed (as InfoAt saw it):
// not a link, no mount put there since, no other folder moved in. Invalid otherwise, with
// errno ENOENT when nothing stands there and ESTALE when something else does. Opened, when
// given, gets what was opened.
TFd OpenListedFolder(int Dir, const std::string& Name, const TFileInfo& Listed, TFileInfo* Opened = nullptr);
// Removes the folder Name of Dir, which the caller emptied, only when it is still the one
// Emptied (as InfoOf saw it while it was open). False when it stays.
bool RemoveEmptiedFolder(int Dir, const std::string& Name, const TFileInfo& Emptied);

} // namespace rtl
