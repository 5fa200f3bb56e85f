// The files that Install writes itself (the uninstall log, the uninstaller's copy) must not
// come from the archive: an archive item at the log's place would rewrite the log while it is
// being written, and Uninstall would then carry out lines of the archive's making. Install
// looks for such items before it writes anything.
#pragma once
#include <string>
#include <vector>

class TRscPackItemControl;

// The destination of the first archive entry that would land on one of OwnFiles, or would
// take the place of a folder on the way to one (a file there); empty when there is none.
// Folders are taken in table order, then files in item order, placed under DestDir as
// extraction places them. Paths are compared with the folders that exist resolved, and
// without regard to ASCII case when IgnoreCase (the target's rule, LetterCase.h).
std::string ArchiveEntryOnOwnFile(const TRscPackItemControl& Items, const std::string& DestDir,
                                  const std::vector<std::string>& OwnFiles, bool IgnoreCase);
