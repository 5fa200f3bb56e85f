// A program's private work folder: one fresh folder under the Windows folder's
// "Temp/<program>/" (for instance "Temp/ZentrelBrowser/"), so that two running programs never
// share one. Files() holds the unpacked files of a document; the rest of the folder is
// scratch room (the unscrambled copy of a document, a pack being written, a staging folder),
// which is never part of Files(). Remove takes the folder away with everything in it, but a
// mount point inside it (FolderRemoval.h).
//
// The instance holds a lock on its folder for as long as it lives; the lock goes with the
// process, however it ends. Once locked, the folder gets its mark (MarkerName): a folder with
// an instance's name and the mark was made by one of the programs, and when nobody holds its
// lock, its instance was killed or crashed. A start removes such abandoned folders, which
// would otherwise keep an unscrambled copy of a document for ever:
// - only when the Windows folder, "Temp" and the program folder are real folders of the user
//   on one mount, each opened inside the one above without following a link;
// - only folders that are real, of the user, on that mount (no mount point), named and marked
//   as an instance makes them, and unlocked; inside them it never enters a mount point,
//   removes a link instead of following it and leaves what is not the user's;
// - only when no other start is at it (it never waits for one, nor for a folder's lock), and
//   at most a bounded amount of work per start (TSweepLimits): it looks for the mark in a
//   random sample of the names, takes the marked folders in a random order, and counts only
//   those whose lock it took. A folder too large for one start loses a share of its entries
//   at every start that takes it on, so each abandoned folder goes within a few starts,
//   whatever else the program folder holds.
#pragma once
#include "platform/rtl/Descriptor.h"

#include <cstddef>
#include <functional>
#include <string>

class TWorkFolder {
public:
    // What one start does at most for abandoned folders.
    struct TSweepLimits {
        size_t Listing = size_t(1) << 20;   // entries of the program folder it reads
        size_t Sampled = 1024;              // names of an instance's form it looks at for the mark
        size_t Folders = 16;                // marked folders whose lock it takes
        size_t Entries = 20000;             // entries in them it reads
    };

    // Creates this instance's folder (mode 0700) under winDir + "/Temp/" + program + "/",
    // locks and marks it, then removes abandoned work folders of the program within limits;
    // rtl::EPathError when the folder cannot be created. Other instances that start or end at
    // the same moment never make it fail.
    TWorkFolder(const std::string& winDir, const std::string& program, const TSweepLimits& limits);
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

    // The file in Root() that marks a work folder as made by one of the programs.
    static constexpr const char* MarkerName = ".zentrel-work";
    // How deep the folders of a work folder go at most: a document's folders nest a few
    // levels. Deeper ones are none of the programs' and stay, which also bounds what a planted
    // chain of folders costs a start.
    static constexpr size_t MaxDepth = 256;

    // For tests: a routine called at the steps of every start where another start or an
    // ending instance may come in between: after the program folder is made (before it is
    // opened), after it is opened, after the new folder is made (before it is locked), after
    // it is locked (before it is marked) and after it is marked. Returns the routine it
    // replaces.
    enum class TStartStep { ProgramFolderMade, ProgramFolderOpened, FolderMade, Locked, Marked };
    using TStartHook = std::function<void(TStartStep)>;
    static TStartHook SetStartHook(TStartHook hook);

private:
    void Sweep(int winFd, const std::string& own, const TSweepLimits& limits) const;

    std::string base_;
    std::string root_;
    std::string program_;
    rtl::TFd temp_;     // "Temp" of the Windows folder
    rtl::TFd folder_;   // the program folder
    rtl::TFd lock_;     // this instance's folder, whose lock marks the instance as alive
};
