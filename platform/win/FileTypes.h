// The desktop's side of a document type registered in the store: a shared-mime-info
// package with the extension's glob, an application entry (.desktop) that opens the type,
// and its icon, all under $XDG_DATA_HOME.
#pragma once
#include <string>
#include <vector>

namespace win {

// "application/x-zentrel-ztb" for ".ztb".
std::string MimeTypeForExtension(const std::string& ext);
// The application entry's file name for a type: "zentrel-ZT_Maker.desktop".
std::string DesktopIdForType(const std::string& typeName);

// A registered command split into its program and arguments. A quoted program ends at its
// closing quote. An unquoted one is the longest part up to a blank that names an existing
// file; failing that, when the command ends with " %1" (quoted or not), everything before
// it, blanks included; otherwise the part up to the first blank. The other
// arguments are split at blanks, quotes grouping. False when a quote is not closed.
bool SplitRegisteredCommand(const std::string& command, std::vector<std::string>& argv);
// The command with every argument that needs it in double quotes: "/opt/my app/Z" %1 ->
// "\"/opt/my app/Z\" \"%1\"". A command that cannot be split is returned as it is.
std::string QuoteRegisteredCommand(const std::string& command);

// Writes the desktop's files for typeName from what HKEY_CLASSES_ROOT holds: the MIME
// package of every extension key whose default value is typeName, the application entry
// from the command of the type's "open" verb (else its first verb) and the icon named by its
// DefaultIcon ("path,index": an image file at path, or path + ".png"/".svg"). Files are
// written only when their content changes; then the desktop's databases are updated
// (update-mime-database, update-desktop-database) through the launcher when present.
void SyncDesktopFileType(const std::string& typeName);

// The command of typeName's "open" verb in HKEY_CLASSES_ROOT, else of its first verb; empty
// when it has none.
std::string RegisteredTypeCommand(const std::string& typeName);

// Takes away what the registration of typeName for ext wrote, and nothing that others added:
// ext's default value when it names typeName (ext's key goes when nothing else is left in it),
// the command of typeName's "open" verb and its DefaultIcon value (each key goes, and the keys
// above it up to typeName's own, when nothing else is left in them); then the desktop's files
// SyncDesktopFileType wrote for them: ext's MIME package, the application entry and the icon
// in each of its formats. The desktop's databases are updated when a file went. Another
// extension naming typeName is left as it is, with its MIME package.
void UnregisterFileType(const std::string& ext, const std::string& typeName);

} // namespace win
