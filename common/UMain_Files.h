// The utility object's file and folder routines. Folder paths end with the separator '/'.
#pragma once
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <string>

// Class-level routines: they use no field of the utility object and work without one.
struct TUFiles {
    // The attribute masks the programs search with.
    enum : int {
        faFilesOnly = 47,    // read-only, hidden, system, volume label, archive
        faSearchAll = 126,   // hidden, system, volume label, folder, archive, device
        faDirsOnly = 16,     // folder
    };

    // The private per-user folder that stands for the Windows folder: $ZENTREL_WINDOWS_DIR, else
    // zentrel/ under the user's state folder ($XDG_STATE_HOME, default ~/.local/state), without
    // a trailing separator. It is created with
    // mode 0700; rtl::EPathError when it cannot be created, is a symbolic link, is no folder or
    // belongs to another user.
    static std::string WinDir();
    // Creates every missing folder along path, outermost first; only the parts that end with a
    // separator are created. False at the first folder that cannot be created.
    static bool CreateDirPath(const std::string& path);
    // Deletes the files directly inside dir (never what a symbolic link points to); sub-folders
    // stay. False for an empty or missing dir and at the first file that cannot be deleted.
    static bool EmptyDir(const std::string& dir);
    // Bare names of the entries of dir + mask whose attributes all lie within attr, in byte
    // order; an empty list when dir is no folder.
    static rtl::TStringList SearchFiles(const std::string& dir, const std::string& mask, int attr);
    static rtl::TStringList SearchAllFiles(const std::string& dir);   // "*.*", faSearchAll
    static rtl::TStringList SearchDirs(const std::string& dir);       // "*.*", faDirsOnly
    // A ";"-separated mask list as single masks; an empty text is "*.*". Nothing is trimmed.
    static rtl::TStringList ExtractMasks(const std::string& masks);
    // The parent folder of path with its separator; the root gives the root.
    static std::string SplitDir(const std::string& path);
    // Line n (from 1) of a text file; empty when the file or the line does not exist.
    static std::string FileToLine(const std::string& fileName, int n);
    // The whole text of a file, each line ended by CR LF; empty when the file does not exist.
    static std::string FileToStr(const std::string& fileName);
    // A file's size in bytes, -1 when it does not exist.
    static int64_t FileSizeToInt(const std::string& fileName);
    // A byte count as a short text with a unit ("999b", "0.98KB", "1.00MB"); "." as decimal
    // separator in every locale.
    static std::string FileSizeConvert(int64_t bytes);
    // FileSizeConvert of a file's size; empty when the file does not exist.
    static std::string FileSizeToStr(const std::string& fileName);
};
