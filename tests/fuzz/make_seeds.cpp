// Writes the seed corpus of the fuzz targets with the pack writer:
//   fuzz_make_seeds <corpus folder>   (makes pack_extract/ and hash_load/ in it)
#include "common/UC_RscPack.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
void Put(const fs::path& p, const std::string& s) { rtl::WriteFileBytes(p.string(), s.data(), s.size()); }

void Pack(const fs::path& root, const fs::path& out, TRscPackMode mode, bool recursive = true)
{
    TRscPackCustom pack;
    pack.SetMode(mode);
    if (!root.empty()) pack.ItemControl().AddDir(root.string(), recursive);
    pack.SaveToFile(out.string());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    rtl::SetClock([] { return time_t(1797258605); });
    const fs::path corpus = fs::absolute(argv[1]);
    const fs::path packs = corpus / "pack_extract";
    const fs::path hashes = corpus / "hash_load";
    fs::create_directories(packs);
    fs::create_directories(hashes);

    const fs::path work = fs::temp_directory_path() / "zt-seeds";
    fs::remove_all(work);
    fs::create_directories(work / "w/img/deep");
    fs::create_directories(work / "w/empty");
    Put(work / "w/menu.dat", "Home\x01(index.htm)\r\n");
    Put(work / "w/.hidden", "");
    Put(work / "w/img/logo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, 'j'));
    Put(work / "w/img/deep/z", "z");

    fs::current_path(work);
    Pack("", packs / "no-folders.pack", rpmBuildLogged);
    Pack("w/empty", packs / "empty-folder.pack", rpmBuildLogged);
    Pack("w", packs / "tree-mode3.pack", rpmBuildLogged);
    Pack("w", packs / "tree-mode4.pack", rpmBuild);
    Pack("w", packs / "flat.pack", rpmBuildLogged, false);

    THash table(false);
    rtl::TMemoryStream s;
    table.SaveToStream(s);
    s.SaveToFile((hashes / "empty.bin").string());
    table.Add("1", "w");
    table.Add("1", "w\\img");
    table.Add("", "");
    rtl::TMemoryStream t;
    table.SaveToStream(t);
    t.SaveToFile((hashes / "three.bin").string());

    fs::remove_all(work);
    return 0;
}
