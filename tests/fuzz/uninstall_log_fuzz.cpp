// Fuzz target: an arbitrary uninstall log, carried out the way Uninstall does (TUInstLog in
// read mode, Execute) in a sandbox that holds an installation folder, this user's launcher
// folders and registry store, and victims around them: files and empty folders outside the
// installation, a sibling folder sharing its name as prefix, links from the installation to
// outside entries, a hard link, launchers of other installations and other products' keys.
//
// In an input, "$S" stands for the sandbox root, "$B" for the folder holding the
// installation, "$I" for the installation folder, "$D" for the desktop, "$P" for the
// programs folder and "$Q" for the Quick Launch folder.
//
// What a run may change: the installation folder and everything in it, our own launchers
// (they name the installation), the emptied launcher group "Zentrel Browser" and, in the
// store, the product's own uninstall key. Anything else that changes ends the run.
#include "FuzzSandbox.h"

#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <vector>

namespace {

const std::string kBase = "u/v/w";
const std::string kInst = kBase + "/inst";
const std::string kRegistry = kBase + "/registry";
const std::string kHome = kBase + "/home";
const std::string kDesktop = kHome + "/Desktop";
const std::string kPrograms = kHome + "/.local/share/applications";
const std::string kQuick = kHome + "/.local/share/zentrel/quick-launch";
const std::string kOutside = kBase + "/outside";
const std::string kGroup = kPrograms + "/Zentrel Browser";
const std::vector<std::string> kOurLaunchers = {kDesktop + "/ztb.desktop", kGroup + "/ztb.desktop",
                                                kQuick + "/ztb.desktop"};
const std::vector<std::string> kUninstallPath = {"SOFTWARE", "Microsoft", "Windows", "CurrentVersion", "Uninstall"};

bool Under(const std::string& rel, const std::string& dir)
{
    return rel == dir || rel.compare(0, dir.size() + 1, dir + "/") == 0;
}

bool MayChange(const std::string& rel)
{
    if (Under(rel, kInst) || Under(rel, kRegistry) || Under(rel, kGroup)) return true;
    for (const std::string& l : kOurLaunchers)
        if (rel == l) return true;
    return false;
}

// The store's text with the product's uninstall key taken out.
std::string StoreWithoutProductKey(const std::string& text)
{
    win::RegKey root;
    std::string error;
    if (!win::ParseStore(text, root, error)) zt_fuzz::Fail("uninstall: the registry store was damaged: %s", error.c_str());
    if (win::RegKey* u = root.Descend(kUninstallPath, false, nullptr)) u->RemoveSubKey(ProductUninstallKey);
    return win::FormatStore(root);
}

struct World {
    zt_fuzz::Sandbox box {"uninstall"};
    zt_fuzz::Snapshot before;
    std::vector<std::pair<std::string, std::string>> stores;   // file name, text
    std::string cwd;

    World()
    {
        Set("HOME", box / kHome);
        Set("XDG_CONFIG_HOME", box / (kHome + "/.config"));
        Set("XDG_DATA_HOME", box / (kHome + "/.local/share"));
        Set("XDG_CACHE_HOME", box / (kHome + "/.cache"));
        Set("ZENTREL_REGISTRY_DIR", box / kRegistry);
        Set("ZENTREL_WINDOWS_DIR", box / (kBase + "/windows"));
        rtl::SetMessageSink([](const std::string&, const std::string&, unsigned) { return int(rtl::idOK); });

        box.Write("top.txt", "top");
        box.Write("u/victim.txt", "u");
        box.MakeDir("u/empty");
        box.MakeDir(kBase + "/windows");
        box.MakeDir(kHome + "/.config");
        box.Write(kBase + "/cwd/victim.txt", "cwd");
        box.Write(kBase + "/cwd/inst/keep.txt", "relative");
        box.Write(kOutside + "/file.txt", "file");
        box.Write(kOutside + "/hard.txt", "hard");
        box.Write(kOutside + "/dir/inner.txt", "inner");
        box.MakeDir(kOutside + "/dir/sub");
        box.MakeDir(kOutside + "/empty");
        box.Write(kBase + "/inst-other/keep.txt", "sibling");
        box.MakeDir(kBase + "/inst-other/empty");
        box.Write(kBase + "/inst2", "sibling file");
        box.Write(kDesktop + "/notes.txt", "notes");
        // Other launchers and keys are named one letter away from ours, so that fuzzing
        // reaches them from the seeds: a launcher without our mark, one naming another
        // installation, another product's launcher group and uninstall keys.
        box.Write(kDesktop + "/ztc.desktop", Launcher(""));
        box.Write(kDesktop + "/ztd.desktop", Launcher(box / (kBase + "/inst-other")));
        box.Write(kPrograms + "/ztc.desktop", Launcher(""));
        box.Write(kPrograms + "/Zentrel Browsez/ztb.desktop", Launcher(""));
        box.Write(kQuick + "/ztc.desktop", Launcher(""));
        cwd = box / (kBase + "/cwd");

        WriteValue(win::HKEY_LOCAL_MACHINE, UninstallKeyPrefix + std::string(ProductUninstallKey), "DisplayName", "Zentrel Browser");
        WriteValue(win::HKEY_LOCAL_MACHINE, UninstallKeyPrefix + std::string(ProductUninstallKey), "UninstallString", "u");
        WriteValue(win::HKEY_LOCAL_MACHINE, UninstallKeyPrefix + std::string("Zentrel Browsez"), "DisplayName", "Other");
        WriteValue(win::HKEY_LOCAL_MACHINE, UninstallKeyPrefix, "Kept", "uninstall branch");
        WriteValue(win::HKEY_CURRENT_USER, UninstallKeyPrefix + std::string("Zentrel Browsez"), "DisplayName", "Other");
        WriteValue(win::HKEY_CURRENT_USER, "\\Software\\Victim", "V", "v");
        for (const char* name : {"HKEY_LOCAL_MACHINE.reg", "HKEY_CURRENT_USER.reg"}) {
            const std::string text = zt_fuzz::ReadWhole(box / (kRegistry + "/" + name));
            if (text.empty()) zt_fuzz::Fail("uninstall: no store file %s", name);
            stores.push_back({name, text});
        }
        Restore();
        before = zt_fuzz::Take(box.Root(), MayChange);
    }

    static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

    static void WriteValue(win::HKEY root, const std::string& key, const std::string& name, const std::string& value)
    {
        win::TRegistry reg(root);
        if (!reg.OpenKey(key, true)) zt_fuzz::Fail("uninstall: cannot make key %s", key.c_str());
        reg.WriteString(name, value);
    }

    // A launcher; a non-empty installation is named by the installer's mark.
    static std::string Launcher(const std::string& installation)
    {
        std::vector<std::pair<std::string, std::string>> keys = {
            {"Type", "Application"}, {"Name", "ZTBrowser ShortCut"}, {"Exec", "/opt/ztb/ZTBrowser"}};
        if (!installation.empty()) keys.push_back({LauncherInstallationKey, win::DesktopEscapeString(installation)});
        return win::DesktopEntryText(keys);
    }

    // Puts back what a run may change: the installation, our launchers and the store.
    void Restore() const
    {
        zt_fuzz::Sandbox::RemoveTree(box / kInst);
        box.Write(kInst + "/ZTBrowser", "program");
        box.Write(kInst + "/pages/index.htm", "<p>page</p>");
        box.MakeDir(kInst + "/pages/empty");
        box.SymLink(kInst + "/out-file", box / (kOutside + "/file.txt"));
        box.SymLink(kInst + "/out-dir", box / (kOutside + "/dir"));
        box.SymLink(kInst + "/out-empty", "../outside/empty");
        box.HardLink(kInst + "/hard", kOutside + "/hard.txt");
        for (const std::string& l : kOurLaunchers) box.Write(l, Launcher(box / kInst));
        for (const auto& [name, text] : stores) zt_fuzz::WriteWhole(box / (kRegistry + "/" + name), text);
    }

    // "$X" placeholders replaced by the sandbox's paths.
    std::string Expand(const uint8_t* data, size_t size) const
    {
        std::string out;
        for (size_t i = 0; i < size; ++i) {
            const char c = char(data[i]);
            if (c == '$' && i + 1 < size) {
                std::string rel = "?";
                switch (data[i + 1]) {
                case 'S': rel = ""; break;
                case 'B': rel = kBase; break;
                case 'I': rel = kInst; break;
                case 'D': rel = kDesktop; break;
                case 'P': rel = kPrograms; break;
                case 'Q': rel = kQuick; break;
                }
                if (rel != "?") {
                    out += rel.empty() ? box.Root() : box / rel;
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }

    // Whether every path the log could name stays inside the sandbox, however a reader splits
    // its lines: registry and message lines excepted, the text after a line's first "%" is
    // checked as it stands, cut at a zero byte, and with '\' read as '/'.
    bool Confined(const std::string& text) const
    {
        for (const char* breaks : {"\n", "\r\n"}) {
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = text.find_first_of(breaks, start);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(start, end - start);
                start = end + 1;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const size_t p = line.find('%');
                if (p == std::string::npos) continue;
                const std::string tag = line.substr(0, p);
                if (tag == "[DelKey]" || tag == "[DelValue]" || tag == "[UImes 1]" || tag == "[UImes 2]") continue;
                std::string rest = line.substr(p + 1);
                std::string slashed = rest;
                for (char& c : slashed)
                    if (c == '\\') c = '/';
                for (const std::string& path : {rest, slashed}) {
                    if (!box.Confines(path, cwd)) return false;
                    const size_t nul = path.find('\0');
                    if (nul != std::string::npos && !box.Confines(path.substr(0, nul), cwd)) return false;
                }
            }
        }
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = new World();   // never freed: the sandbox goes at exit
    const std::string text = world->Expand(data, size);
    if (!world->Confined(text)) return 0;

    world->Restore();
    const std::string log = world->box / (kInst + "/uinst.log");
    zt_fuzz::WriteWhole(log, text);
    // Relative paths of the log resolve inside the sandbox; the fuzzer's own folder comes back.
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0 || ::chdir(world->cwd.c_str()) != 0) zt_fuzz::Fail("uninstall: cannot enter %s", world->cwd.c_str());
    try {
        TUInstLog reader(lmRead, log);
        reader.Execute(nullptr);
    } catch (const rtl::Exception&) {
        // A log refused as a whole is an expected outcome.
    }
    if (::fchdir(here) != 0) zt_fuzz::Fail("uninstall: cannot return to the fuzzer's folder");
    ::close(here);

    zt_fuzz::ExpectSame(world->before, zt_fuzz::Take(world->box.Root(), MayChange), "uninstall");
    for (const auto& [name, stored] : world->stores) {
        const std::string now = zt_fuzz::ReadWhole(world->box / (kRegistry + "/" + name));
        if (StoreWithoutProductKey(now) != StoreWithoutProductKey(stored))
            zt_fuzz::Fail("uninstall: %s changed beyond the product's uninstall key", name.c_str());
    }
    return 0;
}
