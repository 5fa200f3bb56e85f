// zt_scramble encode|decode FILE: rewrites FILE in place with the document scrambler.
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Anything but one verb, encode or decode, and one file exits with 2.
    if (argc != 3 || (std::strcmp(argv[1], "encode") != 0 && std::strcmp(argv[1], "decode") != 0)) {
        std::fprintf(stderr, "usage: zt_scramble encode|decode FILE\n");
        return 2;
    }
    try {
        // The same path is source and target, so the file is rewritten in place.
        TUScrambler::Encoding(argv[2], argv[2], std::strcmp(argv[1], "encode") == 0);
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
