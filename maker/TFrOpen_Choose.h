// Choosing a local HTML file below the program folder with the program's one file-open
// dialog, as the settings dialog (the start page) and the entry dialog (a link's target) do.
#pragma once
#include <optional>
#include <string>

namespace maker {

class TFrOpen;

// Prepares the dialog (look-in and mask boxes disabled, mask "*.htm", rooted in AppDir,
// animation on), shows it modally and gives the chosen file's path relative to AppDir, with
// '\' between folders as documents store it. Nothing when the dialog was cancelled or the
// chosen file does not lie below AppDir.
std::optional<std::string> ChooseLocalFile(TFrOpen& FrOpen, const std::string& AppDir);

} // namespace maker
