// An archive that holds a file and a folder at one place (a file "x" beside a folder "x\y",
// however either is spelt) cannot be extracted: the folder is made first and the file then
// fails midway. Install looks for such a place before it writes anything.
#pragma once
#include <string>

class TRscPackItemControl;

// The destination of the first archive file (in item order) that lands where the archive has
// a folder: a folder of its table, or one made on the way to it. Places are compared as
// extraction makes them under DestDir, both separators and a leading one alike, and without
// regard to ASCII case when IgnoreCase (the target's rule, LetterCase.h). Empty when there is
// none.
std::string ArchiveFileOnFolder(const TRscPackItemControl& Items, const std::string& DestDir, bool IgnoreCase);
