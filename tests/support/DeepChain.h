// Chains of nested folders deeper than a path can name, made and removed through descriptors.
#pragma once
#include "platform/rtl/Descriptor.h"
#include "platform/rtl/FolderRemoval.h"

#include <cstddef>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt_test {

// Makes `levels` folders named "d", each in the one before, in the folder at path, and a file
// "bottom" in the last one. False when a step fails.
inline bool MakeChain(const std::string& path, size_t levels)
{
    rtl::TFd cur(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (size_t i = 0; cur.Valid() && i < levels; ++i) {
        if (::mkdirat(cur.Get(), "d", 0700) != 0) return false;
        cur = rtl::TFd(::openat(cur.Get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (!cur.Valid()) return false;
    const rtl::TFd file(::openat(cur.Get(), "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    return file.Valid();
}

// Empties the folder at path however deep it goes (std::filesystem stops where a path gets
// longer than the system allows).
inline void RemoveDeep(const std::string& path)
{
    const rtl::TFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    rtl::TFolderRemoval how;
    how.MaxDepth = size_t(1) << 30;
    if (fd.Valid()) rtl::RemoveFolderContents(fd.Get(), how);
}

} // namespace zt_test
