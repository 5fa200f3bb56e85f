// Fuzz target: the INI reader (TMemIniFile) on an arbitrary file. What it reads must come
// back the same from the file it writes: the same sections in order, the same keys in order
// and the same values.
#include "FuzzSandbox.h"

#include "platform/rtl/IniFiles.h"

#include <cstdint>
#include <string>

namespace {

void ExpectSameContent(const rtl::TMemIniFile& a, const rtl::TMemIniFile& b)
{
    if (a.ReadSections() != b.ReadSections()) zt_fuzz::Fail("ini: the sections change when written and read again");
    for (const std::string& section : a.ReadSections()) {
        if (a.ReadSection(section) != b.ReadSection(section))
            zt_fuzz::Fail("ini: the keys of [%s] change when written and read again", section.c_str());
        for (const std::string& key : a.ReadSection(section))
            if (a.ReadString(section, key, "") != b.ReadString(section, key, "\x01"))
                zt_fuzz::Fail("ini: [%s] %s changes when written and read again", section.c_str(), key.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("ini");   // never freed: it goes at exit
    const std::string file = *box / "in.ini";
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

    const rtl::TMemIniFile ini(file);
    ini.UpdateFile();
    ExpectSameContent(ini, rtl::TMemIniFile(file));
    return 0;
}
