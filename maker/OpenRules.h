// The rules of the file-open dialog that need no window: which typed names and folders stay
// inside the dialog's root folder, and the path relative to the program folder that the
// dialog's callers store for a chosen file.
#pragma once
#include <optional>
#include <string>

namespace maker {

// Where an absolute path really leads: symbolic links, "." and ".." are resolved like
// realpath() does for the part that exists; the missing rest is added with "." and ".."
// applied to its text. No trailing separator ("/" for the root). Empty for a relative or
// empty path and for a loop of links.
std::string ResolvedPath(const std::string& path);

// Whether path is folder itself or lies below it, compared by whole components ("/app2" is not
// in "/app"); a trailing separator does not count. The texts are compared as they are.
bool IsInFolder(const std::string& folder, const std::string& path);

// A name typed into the file-name box as a path below the current folder, with '/' between
// its components ('\' and '/' both separate, empty and "." components dropped; "." for the
// folder itself). Empty when the name may not be used: empty, absolute, or with a ".."
// component.
std::string TypedNamePath(const std::string& name);

// Whether a listed folder or file can be chosen by its name: documents keep folders apart
// with '\', so a name that holds one would be read back as another path.
bool ListedNameChoosable(const std::string& name);

// Folder + a relative path as a folder path, ending with '/', with "." and empty components
// dropped.
std::string JoinFolder(const std::string& folder, const std::string& relative);

// Whether CurrentDir + the typed name leads to a place inside RootDir once every link is
// resolved (existence is not checked). False for every name TypedNamePath refuses.
bool NameInRoot(const std::string& RootDir, const std::string& CurrentDir, const std::string& name);

// Whether a folder leads to a place inside RootDir once every link is resolved.
bool FolderInRoot(const std::string& RootDir, const std::string& Folder);

// The path of a chosen file relative to the program folder, as documents store it ('\'
// between folders): the resolved CurrentDir below the resolved AppDir, then ChosenName.
// Nothing when CurrentDir does not lead into AppDir, when ChosenName is not a name the
// dialog accepts, or when a folder's name holds a '\' (it could not be read back).
std::optional<std::string> RelativeTarget(const std::string& AppDir, const std::string& CurrentDir,
                                          const std::string& ChosenName);

} // namespace maker
