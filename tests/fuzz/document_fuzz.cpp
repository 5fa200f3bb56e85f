// Fuzz target: the road of a document through the browser. An arbitrary ".ztb" file in the
// program folder is unscrambled into a private work folder of the load, opened as a pack
// and extracted there; its "commands.dat" and "menu.dat" are unscrambled in place and read
// as the settings list and the menu; the work folder is removed at the end.
// Nothing outside the Windows folder's "Temp" may change (the document included), nothing
// may stay behind in it, and the files extracted may not hold more bytes than the document.
#include "FuzzSandbox.h"

#include "browser/SettingsRules.h"
#include "common/UMain_WorkFolder.h"
#include "common/UC_RscPack.h"
#include "common/UMain_Files.h"
#include "common/UMain_Scrambler.h"
#include "common/UMain_Settings.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/MessageSink.h"
#include "platform/ui/Menus.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The extracted files lie at least eleven levels down: with at most kMaxClimbs ".." in
// the unscrambled document, even a reader that let them all through stays in the sandbox.
const std::string kBase = "a/b/c/d/e/f";
const std::string kApp = kBase + "/app";
const std::string kWindows = kBase + "/windows";
constexpr int kMaxClimbs = 6;

bool MayChange(const std::string& rel)
{
    return rel == kApp + "/Demo.ztb" || rel == kWindows + "/Temp" || rel.compare(0, kWindows.size() + 6, kWindows + "/Temp/") == 0;
}

struct World {
    zt_fuzz::Sandbox box {"document"};
    zt_fuzz::Snapshot before;

    World()
    {
        ::unsetenv(TUScrambler::EncodingKeyVariable);
        rtl::SetMessageSink([](const std::string&, const std::string&, unsigned) { return int(rtl::idOK); });
        box.Write("top.txt", "top");
        box.MakeDir("a/empty");
        box.Write("a/b/c/victim.txt", "c");
        box.Write(kApp + "/setup.htm", "<p>setup</p>");
        box.Write(kApp + "/pages/index.htm", "<p>page</p>");
        box.MakeDir(kApp + "/pages/empty");
        box.MakeDir(kWindows + "/Temp");
        box.Write(kBase + "/windows-other/keep.txt", "sibling");
        before = zt_fuzz::Take(box.Root(), MayChange);
    }
};

int Climbs(const std::vector<uint8_t>& bytes)
{
    int n = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '.' && bytes[i + 1] == '.') ++n, ++i;
    return n;
}

// The browser's loading steps, without its window.
void LoadDocument(const std::string& document, TWorkFolder& work, size_t documentSize)
{
    const std::string files = work.Files();
    TUFiles::CreateDirPath(files);
    const std::string copy = work.PackCopy(document);
    TUScrambler::Encoding(document, copy, false);
    {
        auto pack = TRscPackCustom::CreateFromFile(copy);
        pack->ExtractTo(files, "");
    }
    const uint64_t written = zt_fuzz::FileBytes(files);
    if (written > documentSize)
        zt_fuzz::Fail("document: %llu bytes extracted from a document of %zu bytes", (unsigned long long)written, documentSize);
    std::remove(copy.c_str());

    const std::string commands = files + "commands.dat";
    if (rtl::FileExists(commands)) {
        TUScrambler::Encoding(commands, commands, false);
        TUSettings settings;
        settings.LoadRec(commands);
        for (const char* picture : {"Logo", "Splash", "Icon"}) browser::PictureFileName(settings.GetRec(picture));
        browser::BoundedSize(settings.GetRec("Width"), 800, browser::MinWindowWidth);
        browser::BoundedSize(settings.GetRec("Height"), 600, browser::MinWindowHeight);
    }
    const std::string menuFile = files + "menu.dat";
    if (rtl::FileExists(menuFile)) {
        TUScrambler::Encoding(menuFile, menuFile, false);
        ui::TMainMenu menu;
        TDinamicMenu model(&menu, false, false, nullptr);
        model.LoadFromFile(menuFile, '\t');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = new World();   // never freed: the sandbox goes at exit
    std::vector<uint8_t> plain(data, data + size);
    if (!plain.empty()) TUScrambler::ScrambleBlock(plain.data(), plain.size(), TUScrambler::EncodingKey(), 0, false);
    if (Climbs(plain) > kMaxClimbs) return 0;

    const zt_fuzz::Sandbox& box = world->box;
    const std::string document = box / (kApp + "/Demo.ztb");
    const std::string input(reinterpret_cast<const char*>(data), size);
    zt_fuzz::WriteWhole(document, input);
    try {
        TWorkFolder work(box / kWindows, "ZentrelBrowser");
        try {
            LoadDocument(document, work, size);
        } catch (const rtl::Exception&) {
            // A refused document is an expected outcome; the work folder still goes.
        }
        work.Remove();
    } catch (const rtl::Exception&) {
        zt_fuzz::Fail("document: no work folder");
    }

    if (zt_fuzz::ReadWhole(document) != input) zt_fuzz::Fail("document: the document itself changed");
    const zt_fuzz::Snapshot left = zt_fuzz::Take(box / (kWindows + "/Temp"), nullptr);
    if (left.size() != 1) zt_fuzz::Fail("document: %zu entries left behind in the Windows folder's Temp", left.size() - 1);
    zt_fuzz::ExpectSame(world->before, zt_fuzz::Take(box.Root(), MayChange), "document");
    return 0;
}
