// A program's private work folder: one fresh folder under the Windows folder's
// "Temp/<program>/" (for instance "Temp/ZentrelBrowser/"), so that two running programs never
// share one. Files() holds the unpacked files of a document; the rest of the folder is
// scratch room (the unscrambled copy of a document, a pack being written, a staging folder),
// which is never part of Files(). Remove takes the folder away with everything in it.
#pragma once
#include <string>

class TWorkFolder {
public:
    // Creates the folder (mode 0700) under winDir + "/Temp/" + program + "/";
    // rtl::EPathError when it cannot be created.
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

private:
    std::string base_;
    std::string root_;
};
