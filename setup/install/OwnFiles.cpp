/*
 * Finds the first archive entry whose destination would collide with a file that Install writes
 * itself. The own files are turned into keys once: each is resolved, then case-folded by PlaceKey.
 * Each folder of the table, then each item file, is placed under the resolved destination and
 * tested by Hits, and the search stops at the first match.
 */
#include "setup/install/OwnFiles.h"

#include "common/UC_RscPack.h"
#include "common/UC_ShellWrap.h"
#include "setup/install/LetterCase.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path with every folder that exists resolved (links followed), without trailing separator.
std::string Resolved(const std::string& Path)
{
    std::error_code ec;
    std::string out = fs::weakly_canonical(Path, ec).lexically_normal().string();
    // When resolving fails, the path is kept as given, so the comparison falls back to its literal
    // text.
    if (ec) out = Path;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

} // namespace

std::string ArchiveEntryOnOwnFile(const TRscPackItemControl& Items, const std::string& DestDir,
                                  const std::vector<std::string>& OwnFiles, bool IgnoreCase)
{
    std::vector<std::string> own;
    for (const std::string& f : OwnFiles)   // a file without a place is none
        if (!f.empty() && f[0] == '/') own.push_back(PlaceKey(Resolved(f), IgnoreCase));
    auto Hits = [&](const std::string& place, bool isFile) {
        const std::string entry = PlaceKey(place, IgnoreCase);
        for (const std::string& o : own) {
            if (entry == o) return true;
            // A file entry also hits when it lies on the way to an own file: the entry /a/b hits
            // /a/b/c, and the appended '/' keeps /a/bc from matching.
            if (isFile && o.compare(0, entry.size() + 1, entry + "/") == 0) return true;
        }
        return false;
    };

    const std::string base = Resolved(DestDir);
    for (int i = 0; i < Items.Dirs().Count(); ++i) {
        std::string folder = Items.DestFolder(base, i);
        if (Hits(folder, false)) return folder;
    }
    for (const TRscPackItem& item : Items.Items()) {
        std::string file = JoinPath(Items.DestFolder(base, item.DirIndex), item.Name.Text());
        if (Hits(file, true)) return file;
    }
    return "";
}
