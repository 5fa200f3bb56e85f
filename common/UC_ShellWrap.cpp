/*
 * Collects a folder tree into a THash, joins paths and trims characters. AddDirTree enters the
 * root, then ScanSubDirs recurses depth-first; each key is the table's entry count at that moment
 * as text, so keys continue from what the table already held.
 */
#include "UC_ShellWrap.h"

#include "UC_Classes.h"
#include "platform/rtl/FolderSearch.h"

void AddDirTree(const std::string& Dir, THash& Table)
{
    Table.Add(std::to_string(Table.Count()), Dir);
    ScanSubDirs(Dir, Table);
}

void ScanSubDirs(const std::string& Dir, THash& Table)
{
    // Every kind of entry is listed; links and other non-folders carry faOther, so a link
    // that points back up the tree is never followed.
    for (const auto& r : rtl::FindAll(JoinPath(Dir, "*"), rtl::faAnyFile)) {
        // Skips the self and parent entries, which would otherwise make the recursion loop
        // forever.
        if (r.Name == "." || r.Name == "..") continue;
        if (!(r.Attr & rtl::faDirectory)) continue;
        std::string path = Dir + PathDelim + r.Name;
        Table.Add(std::to_string(Table.Count()), path);
        ScanSubDirs(path, Table);
    }
}

std::string JoinPath(const std::string& Dir, const std::string& Name)
{
    std::string d = Dir;
    if (!d.empty() && d.back() != PathDelim) d += PathDelim;
    std::string_view n = Name;
    if (!n.empty() && n.front() == PathDelim) n.remove_prefix(1);
    std::string r = d;
    r += n;
    // Example: Dir "/a/" and Name "/b/" become "/a/" plus "b/", and the trailing delimiter is then
    // dropped, giving "/a/b".
    if (!r.empty() && r.back() == PathDelim) r.pop_back();
    return r;
}

std::string TrimChars(std::string_view Chars, const std::string& S, bool FromRight, bool All)
{
    auto inSet = [&](char c) { return Chars.find(c) != std::string_view::npos; };
    std::string r = S;
    if (!FromRight) {
        size_t i = 0;
        while (i < r.size()) {
            // Without All, the first character outside Chars stops the scan; with All, it is
            // stepped over, so Chars " " turns " a b" into "ab".
            if (inSet(r[i])) r.erase(i, 1);
            else if (All) ++i;
            else break;
        }
    } else {
        size_t i = r.size();
        while (i >= 1) {
            if (inSet(r[i - 1])) r.erase(i - 1, 1);
            else if (!All) break;
            --i;
        }
    }
    return r;
}
