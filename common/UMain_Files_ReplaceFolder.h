// Putting a folder, with everything in it, in the place of another in one step on disk, as
// ZTMaker's Open puts the files of the opened document in the place of the work folder's.
#pragma once
#include <string>

// Puts the folder From, with everything in it, in the place of the folder To, whose old
// entries all go (symbolic links are removed, never followed). To first moves to Aside, a
// free path on the same file system, and comes back as it was when From cannot take its
// place (the error is raised again).
void ReplaceFolder(const std::string& From, const std::string& To, const std::string& Aside);
