// Putting a folder, with everything in it, in the place of another in one step on disk, as
// ZTMaker's Open puts the files of the opened document in the place of the work folder's.
#pragma once
#include "platform/rtl/Exceptions.h"

#include <functional>
#include <string>

// ReplaceFolder's refusal: From could not take To's place. Reason is the system's word for
// why. KeptIn is empty when To is back as it was; else To's old entries could not come back
// either, and KeptIn is the folder that keeps them.
class EReplaceFolderError : public rtl::EPathError {
public:
    EReplaceFolderError(const std::string& Message, std::string Why, std::string Kept)
        : rtl::EPathError(Message), Reason(std::move(Why)), KeptIn(std::move(Kept))
    {
    }
    const char* ClassName() const override { return "EReplaceFolderError"; }
    std::string Reason;
    std::string KeptIn;
};

// Puts the folder From, with everything in it, in the place of the folder To. To's old
// entries first move to Aside, a path on the same file system where nothing is (FreePath).
// Once From has taken To's place there is no way back: the old entries are then removed
// (symbolic links removed, never followed; no mount point entered) as far as the removal gets,
// and what it leaves stays at Aside without an error. When From cannot take the place, To comes back from Aside and
// EReplaceFolderError is raised; when To cannot come back either, the error says so and names
// Aside, which keeps the old entries.
void ReplaceFolder(const std::string& From, const std::string& To, const std::string& Aside);

// Path when nothing is there (not even a dangling link), else the first of Path + "-2",
// Path + "-3", ... where nothing is; a trailing separator stays at the end.
std::string FreePath(const std::string& Path);

// For tests: a routine called once To has moved to Aside, before From takes its place, where
// something else may come in between; returns the routine it replaces.
using TReplaceFolderHook = std::function<void(const std::string& From, const std::string& To, const std::string& Aside)>;
TReplaceFolderHook SetReplaceFolderHook(TReplaceFolderHook Hook);
