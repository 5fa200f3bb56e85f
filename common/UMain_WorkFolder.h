// A program's private work folder: one fresh folder under the Windows folder's
// "Temp/<program>/" (for instance "Temp/ZentrelBrowser/"), so that two running programs never
// share one. Files() holds the unpacked files of a document; the rest of the folder is
// scratch room (the unscrambled copy of a document, a pack being written, a staging folder),
// which is never part of Files(). Remove takes the folder away with everything in it.
//
// The instance holds a lock on its folder for as long as it lives; the lock goes with the
// process, however it ends. Creating a work folder first removes the folders of the program
// whose lock nobody holds any more: those of instances that were killed or crashed, which
// would otherwise keep an unscrambled copy of a document for ever.
#pragma once
#include <string>

class TWorkFolder {
public:
    // Removes the abandoned work folders of the program, then creates this one (mode 0700)
    // under winDir + "/Temp/" + program + "/" and locks it; rtl::EPathError when it cannot be
    // created.
    TWorkFolder(const std::string& winDir, const std::string& program);
    ~TWorkFolder();  // Remove
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // The folder itself, with a trailing separator; empty once removed.
    const std::string& Root() const { return root_; }
    // Where a document's files are unpacked: Root() + "files/".
    std::string Files() const { return root_ + "files/"; }
    // Where the unscrambled copy of a document goes: Root() + its name + "_".
    std::string PackCopy(const std::string& documentPath) const;
    // A scratch path of the given name directly in Root() (beside Files(), never in it).
    std::string Scratch(const std::string& name) const { return root_ + name; }

    // Removes the folder and everything in it (links are removed, never followed), then the
    // shared program folder when no other instance uses it. Safe to call twice.
    void Remove();

    // Whether a name in the program folder is one an instance gives its work folder.
    static bool IsInstanceName(const std::string& name);

private:
    std::string base_;
    std::string root_;
    int lock_ = -1;   // the open folder whose lock marks this instance as alive
};
