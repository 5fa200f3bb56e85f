// zt_pack_tool pack <folder> <pack file>     packs a folder tree (mode 1)
// zt_pack_tool extract <pack file> <folder>  extracts a pack under a folder
#include "common/UC_RscPack.h"
#include "platform/rtl/Exceptions.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    // Exactly a verb and two paths are taken; any other count exits with 2, as an unknown verb
    // does.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s pack <folder> <file> | extract <file> <folder>\n", argv[0]);
        return 2;
    }
    const std::string verb = argv[1];
    try {
        if (verb == "pack") {
            TRscPackCustom pack;
            // The mode is set before the folder is added and the pack saved.
            pack.SetMode(rpmBuildLogged);
            pack.ItemControl().AddDir(argv[2], true);
            pack.SaveToFile(argv[3]);
        } else if (verb == "extract") {
            auto pack = TRscPackCustom::CreateFromFile(argv[2]);
            // A file that opens in neither open mode is refused with 1 before anything is
            // extracted.
            if (pack->Mode() != rpmOpenLogged && pack->Mode() != rpmOpen) {
                std::fprintf(stderr, "%s: not a resource pack\n", argv[2]);
                return 1;
            }
            pack->ExtractTo(argv[3], "");
        } else {
            std::fprintf(stderr, "unknown command %s\n", argv[1]);
            return 2;
        }
    } catch (const rtl::Exception& e) {
        // Only rtl::Exception is caught, printed as its class name and message.
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return 1;
    }
    return 0;
}
