// Fuzz target: open an arbitrary file as a resource pack and extract it into a temporary
// folder. A pack must either be refused or extract only below its destination.
#include "common/UC_RscPack.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
const std::string& WorkDir()
{
    // Never freed: the exit handler below still needs it.
    static const std::string* dir = [] {
        // Memory-backed when possible: every input writes and removes a small tree.
        std::error_code ec;
        fs::path base = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "zt-fuzz-pack-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        rtl::SetMessageSink([](const std::string&, const std::string&, unsigned) { return int(rtl::idOK); });
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkDir(), ec);
        });
        return new std::string(tmpl);
    }();
    return *dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = WorkDir();
    const std::string packFile = dir + "/in.pack";
    const std::string dest = dir + "/out";
    const std::string log = dir + "/uinst.log";
    rtl::WriteFileBytes(packFile, data, size);
    try {
        auto pack = TRscPackCustom::CreateFromFile(packFile);
        pack->ExtractTo(dest, log);
    } catch (const rtl::Exception&) {
        // Refused packs and extraction errors are expected outcomes.
    }
    // Nothing may appear beside the destination.
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name != "in.pack" && name != "out" && name != "uinst.log") {
            std::fprintf(stderr, "written outside the destination: %s\n", name.c_str());
            std::abort();
        }
    }
    std::error_code ec;
    fs::remove_all(dest, ec);
    fs::remove(log, ec);
    return 0;
}
