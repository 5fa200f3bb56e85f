// Emptying a folder tree through descriptors, with no recursion and bounded resources.
//
// The walk goes down one folder at a time, each opened inside the one above without following
// a link, and comes back up through "..", checking that it arrives where it came from: two
// descriptors are open at any moment, whatever the depth, and the call stack stays flat. It
// removes only what it can act on safely and leaves the rest where it is:
// - a symbolic link is removed itself, never followed;
// - an entry of another owner than the effective user stays;
// - a mount point of any kind stays with everything in it, a bind mount of the same file
//   system as much as another file system; so does a folder whose mount cannot be told
//   (FolderIdentity.h). The top itself must lie on the mount of the folder above it, or the
//   walk does nothing;
// - folders deeper than the depth limit stay;
// - when the tree changes under the walk (a folder moved elsewhere), the walk stops.
// A folder is removed only once it is empty.
//
// A folder is read in slices of a few dozen entries: the files and links of a slice go at
// once, then the walk goes down into its sub-folders one by one, and only then reads the next
// slice, passing over what stays. So the leaves go first. With a budget, a slice also ends at
// its first sub-folder: the walk goes straight down, and as long as the budget is larger than
// the tree is deep, every walk removes something (unless what it reads must stay); what is
// left waits for the next walk, which goes on from there.
#pragma once
#include <cstddef>
#include <string>

namespace rtl {

struct TFolderRemoval {
    // Folders more than this many levels below the top stay (the top's own sub-folders are
    // level 1).
    size_t MaxDepth = 256;
    // When not null, how many entries the walk may still read; each entry read counts one,
    // also one that stays and is passed over again. The walk stops when it reaches 0, so that
    // a caller can spread a large tree over several calls.
    size_t* Budget = nullptr;
    // A name in the top folder that stays (for instance a mark to be removed last); the same
    // name further down goes like any other.
    std::string KeepAtTop;
};

// Removes what the open folder Top holds, as described above (Top itself stays). True when Top
// holds nothing any more but KeepAtTop; false when something stays or the walk stopped.
bool RemoveFolderContents(int Top, const TFolderRemoval& How = {});

// Removes what stands at Path: a file or a symbolic link (never followed) itself, a folder by
// the walk above and then, once emptied, the folder itself. The folders above Path are
// reached as the path names them. True when nothing stays at Path.
bool RemoveTree(const std::string& Path, const TFolderRemoval& How = {});

} // namespace rtl
