// Walking down a chain of folders through open descriptors, never following a symbolic link.
//
// Each folder is opened inside the one opened before it, one name at a time, with O_NOFOLLOW:
// a folder on the way that is (or becomes) a symbolic link stops the walk instead of leading
// elsewhere, and what is done inside the last folder is done where the walk arrived, whatever
// happens to the path afterwards.
#pragma once
#include "platform/rtl/Descriptor.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rtl {

enum TFolderChainFlags : unsigned {
    fcCreate = 1,     // a missing folder is made (mode 0755, less the umask)
    fcPathOnly = 2,   // folders are opened as places only (O_PATH): for the *at calls, not
                      // for reading, so a folder needs no read permission
};

// Where a walk stopped: Parts[Index] could not be opened (or made); Link tells that a symbolic
// link stands at its place.
struct TFolderChainStop {
    size_t Index = 0;
    bool Link = false;
};

// Opens Parts one below the other, starting in the open folder Base (which stays open and is
// not changed; no parts give a new descriptor of Base itself). Each part is one name: an empty
// part, ".", ".." or a name holding '/' stops the walk with EINVAL. Opened for reading unless
// Flags holds fcPathOnly. Returns the last folder; when the walk stops, an invalid descriptor
// with errno telling why (ENOENT: a folder is missing; ENOTDIR or ELOOP: something else, a
// symbolic link included, stands there) and, when given, Stop filled in.
TFd OpenFolderChain(int Base, const std::vector<std::string>& Parts, unsigned Flags = 0,
                    TFolderChainStop* Stop = nullptr);

// Opens the folder at the absolute path Folder as a place (fcPathOnly), walking from the root
// folder ("/" is the root folder itself); empty names between separators are passed over.
// Invalid with errno set as above when Folder is not absolute (EINVAL) or the walk stops.
TFd OpenFolderPath(const std::string& Folder);

// Reads the names of the entries of the open folder Dir, but "." and ".." (Dir stays open and
// is read from its start). False when the folder cannot be read.
bool ReadFolderEntries(int Dir, std::vector<std::string>& Names);

// Gives Each the name and type (a DT_ value of <dirent.h>, DT_UNKNOWN where the file system
// does not tell) of the entries of the open folder Dir, but "." and "..", in the folder's
// order, one at a time, until Each returns false; Dir stays open and is read from its start.
// False when the folder cannot be read.
bool ForEachFolderEntry(int Dir, const std::function<bool(const char* Name, unsigned char Type)>& Each);

} // namespace rtl
