// Writes resource packs and documents from a folder, the way the authoring program saves a
// document: "menu.dat" and "commands.dat" scrambled on their own, the folder packed in mode 1,
// the pack scrambled into the document. The source folder itself is never changed.
#pragma once
#include <string>

namespace ztdoc {

// Packs Folder with its sub-folders and files into PackFile (built in mode 1, stored as 3).
void WritePack(const std::string& Folder, const std::string& PackFile);

// Writes the document DocFile from the files of Folder. The two files are scrambled in a
// private copy of the folder; the pack is scrambled on its way into DocFile, which is
// replaced only when complete, as ZTMaker saves it.
void WriteDocument(const std::string& Folder, const std::string& DocFile);

} // namespace ztdoc
