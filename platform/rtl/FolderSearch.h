// Folder listing with the class library's attribute bits and "*"/"?" wildcards.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace rtl {

enum : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faOther = 0x40,   // neither a regular file nor a folder: links, devices, sockets
    faAnyFile = 0x7F,
};

struct TSearchRec {
    std::string Name;
    int Attr = 0;
    int64_t Size = 0;
    time_t Time = 0;
};

// Attributes of one entry: a regular file is faArchive (+faReadOnly when its owner may not
// write it), a folder faDirectory, anything else faOther (symbolic links are not followed);
// a name that begins with "." adds faHidden to files and folders.
int FileAttributes(const std::string& path, const std::string& name);

// "*" and "?" wildcards; ASCII letters match without regard to case; "*.*" and "*" match
// every name.
bool MatchesMask(const std::string& name, const std::string& mask);

// Lists the folder part of pattern (everything up to the last separator, '/' or '\') for
// the names that match its last component, keeping the entries whose attributes share a bit
// with attrMask (faAnyFile: all). "." and ".." are listed like Windows lists them when the
// mask matches them. Results come in byte order of the names. A folder that cannot be
// listed gives an empty list.
std::vector<TSearchRec> FindAll(const std::string& pattern, int attrMask = faAnyFile);

bool FileExists(const std::string& path);        // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);   // a folder (or a link to one)
bool IsSymLink(const std::string& path);

} // namespace rtl
