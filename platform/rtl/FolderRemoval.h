// Emptying a folder tree through descriptors, with no recursion and bounded resources.
//
// The walk goes down one folder at a time, each opened inside the one above without following
// a link, and comes back up through "..", checking that it arrives where it came from: two
// descriptors are open at any moment, whatever the depth, and the call stack stays flat. It
// removes only what it can act on safely and leaves the rest where it is:
// - a symbolic link is removed itself, never followed;
// - an entry of another owner than the effective user stays;
// - a folder on another file system (a mount point) stays, with everything in it;
// - folders deeper than the depth limit stay;
// - when the tree changes under the walk (a folder moved elsewhere), the walk stops.
// A folder is removed only once it is empty.
#pragma once
#include <cstddef>
#include <string>

namespace rtl {

struct TFolderRemoval {
    // Folders more than this many levels below the top stay (the top's own sub-folders are
    // level 1).
    size_t MaxDepth = 256;
    // When not null, how many entries the walk may still take on; each entry looked at counts
    // one. The walk stops when it reaches 0, so that a caller can spread a large tree over
    // several calls.
    size_t* Budget = nullptr;
    // A name in the top folder that stays (for instance a mark to be removed last).
    std::string KeepAtTop;
};

// Removes what the open folder Top holds, as described above (Top itself stays). True when Top
// holds nothing any more but KeepAtTop; false when something stays or the walk stopped.
bool RemoveFolderContents(int Top, const TFolderRemoval& How = {});

} // namespace rtl
