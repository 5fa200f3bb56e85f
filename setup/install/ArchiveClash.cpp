/*
 * Gathers every folder that extraction will create, as place keys, into a set. Then it checks each
 * file's destination against that set and returns the first file that lands on a folder.
 */
#include "setup/install/ArchiveClash.h"

#include "common/UC_RscPack.h"
#include "common/UC_ShellWrap.h"
#include "setup/install/LetterCase.h"

#include <set>

std::string ArchiveFileOnFolder(const TRscPackItemControl& Items, const std::string& DestDir, bool IgnoreCase)
{
    const std::string base = JoinPath(DestDir, "");
    std::set<std::string> folders;
    for (int i = 0; i < Items.Dirs().Count(); ++i) {
        // The table's folder and every folder between it and the destination.
        for (std::string folder = Items.DestFolder(DestDir, i); folder.size() > base.size();
             folder.erase(folder.rfind(PathDelim)))
            if (!folders.insert(PlaceKey(folder, IgnoreCase)).second) break;
    }
    for (const TRscPackItem& item : Items.Items()) {
        const std::string file = JoinPath(Items.DestFolder(DestDir, item.DirIndex), item.Name.Text());
        // Items are checked in order, so the first clash in item order is the one reported.
        if (folders.count(PlaceKey(file, IgnoreCase))) return file;
    }
    return "";
}
