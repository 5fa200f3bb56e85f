// Fuzz target: the settings list ("commands.dat") read by TUSettings::LoadRec from arbitrary
// bytes. The list read must survive being written and read again, and reading, rewriting
// and adding values by the keys the file itself uses must agree with one another.
#include "FuzzSandbox.h"

#include "common/UMain_Settings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("settings");   // never freed: it goes at exit
    const std::string file = *box / "commands.dat";
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

    TUSettings s;
    s.LoadRec(file);
    for (const std::string& line : s.RecList.Items())
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            zt_fuzz::Fail("settings: a line holds a line break or a zero byte");

    const std::string again = *box / "again.dat";
    s.RecList.SaveToFile(again);
    TUSettings t;
    t.LoadRec(again);
    if (t.RecList.Items() != s.RecList.Items()) zt_fuzz::Fail("settings: the list changes when written and read again");

    const int count = s.RecList.Count();
    for (int i = 0; i < count; ++i) {
        const std::string line = s.RecList[i];
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string key = line.substr(0, eq);
        if (!s.SaveToRec(key, "v" + std::to_string(i))) zt_fuzz::Fail("settings: key \"%s\" is not rewritten", key.c_str());
        if (s.GetRec(key) != "v" + std::to_string(i)) zt_fuzz::Fail("settings: key \"%s\" reads another value", key.c_str());
        s.AddRec(key + "=w");
        if (s.RecList.Count() != count || s.GetRec(key) != "w")
            zt_fuzz::Fail("settings: adding the existing key \"%s\" does not replace it", key.c_str());
    }
    return 0;
}
