// ztdoc: writes the product's documents and packs at build time.
//   ztdoc doc <folder> <out.ztb>    a document from a folder, as the authoring program saves one
//   ztdoc pack <folder> <out.arh>   a plain resource pack of a folder (mode 1)
#include "tools/DocumentWriter.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "doc") != 0 && std::strcmp(argv[1], "pack") != 0)) {
        std::cerr << "usage: ztdoc doc <folder> <out.ztb>\n"
                     "       ztdoc pack <folder> <out.arh>\n";
        return 2;
    }
    try {
        if (std::strcmp(argv[1], "doc") == 0) ztdoc::WriteDocument(argv[2], argv[3]);
        else ztdoc::WritePack(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "ztdoc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
