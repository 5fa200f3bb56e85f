// Writes the seed corpus of the Qt-free fuzz targets with the project's own writers:
//   fuzz_make_seeds <corpus folder> <assets folder>
// Each target gets its folder in the corpus folder. The seeds of the uninstall log use the
// fuzz target's placeholders ("$I" the installation folder, "$D" the desktop and so on).
#include "common/UC_RscPack.h"
#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Execute.h"
#include "common/UMain_Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Registry.h"
#include "tools/DocumentWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Absolute corpus folder from the first argument. Each target's seeds go in a folder of this name
// below it.
fs::path gCorpus;
// Scratch folder below the system temp folder. main empties it at the start and removes it at the
// end, and PackSeeds makes it the current folder.
fs::path gWork;

// Creates the parent folders first, so a seed such as "pages/more/contact.htm" needs no folder set
// up before it.
void Put(const fs::path& p, const std::string& s)
{
    fs::create_directories(p.parent_path());
    rtl::WriteFileBytes(p.string(), s.data(), s.size());
}

// Reads the whole file as bytes into a string. Seeds built by the project's writers go to a
// scratch file first and are copied into the corpus through this.
std::string Get(const fs::path& p)
{
    const std::vector<uint8_t> b = rtl::ReadFileBytes(p.string());
    return std::string(b.begin(), b.end());
}

// create_directories does not fail on a folder that exists, so calling this twice for the same
// name is harmless.
fs::path Target(const std::string& name)
{
    fs::create_directories(gCorpus / name);
    return gCorpus / name;
}

// pack_extract: the destination's tag ("NONE", "LINK": symbolic links planted in it, "HARD":
// a hard link planted in it), then a pack.
void PackSeeds()
{
    const fs::path out = Target("pack_extract");
    fs::create_directories(gWork / "w/img/deep");
    fs::create_directories(gWork / "w/empty");
    Put(gWork / "w/menu.dat", "Home\x01(index.htm)\r\n");
    Put(gWork / "w/.hidden", "");
    Put(gWork / "w/img/logo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, 'j'));
    Put(gWork / "w/img/deep/z", "z");

    // Each pack is saved to the same scratch file and then copied three times, once behind each
    // four-letter tag. An empty root adds no folder at all.
    auto pack = [&](const std::string& root, const std::string& name, TRscPackMode mode, bool recursive) {
        TRscPackCustom p;
        p.SetMode(mode);
        if (!root.empty()) p.ItemControl().AddDir(root, recursive);
        const fs::path file = gWork / "seed.pack";
        p.SaveToFile(file.string());
        const std::string bytes = Get(file);
        Put(out / (name + ".pack"), "NONE" + bytes);
        Put(out / (name + "-links.pack"), "LINK" + bytes);
        Put(out / (name + "-hard.pack"), "HARD" + bytes);
    };
    // The roots passed to AddDir below are relative, so they resolve under the work folder.
    fs::current_path(gWork);
    pack("", "no-folders", rpmBuildLogged, true);
    pack("w/empty", "empty-folder", rpmBuildLogged, true);
    pack("w/img", "img-only", rpmBuildLogged, true);
    pack("w", "tree-mode3", rpmBuildLogged, true);
    pack("w", "tree-mode4", rpmBuild, true);
    // With recursive false only the top level of "w" goes in, not "img" or its "deep" folder.
    pack("w", "flat", rpmBuildLogged, false);

    // A small file whose data lies just before a large one's: a Size raised into the next
    // item's data makes items overlap.
    Put(gWork / "big/a.txt", "a");
    Put(gWork / "big/b.bin", std::string(3000, 'b'));
    pack("big", "small-before-large", rpmBuildLogged, true);

    // A folder that climbs out of the destination, as a damaged or crafted pack names it.
    fs::create_directories(gWork / "c/ABCDEFG");
    Put(gWork / "c/ABCDEFG/x.txt", "x");
    pack("c", "climbing", rpmBuildLogged, true);
    // Both strings are seven characters, so the pack keeps its length and every byte after the
    // name keeps its offset. Only the first match is replaced. If the name is not found, find
    // returns npos and replace throws.
    for (const char* name : {"climbing.pack", "climbing-links.pack", "climbing-hard.pack"}) {
        std::string bytes = Get(out / name);
        bytes.replace(bytes.find("ABCDEFG"), 7, "..\\..\\x");
        Put(out / name, bytes);
    }
}

void HashSeeds()
{
    const fs::path out = Target("hash_load");
    // The empty table is saved to its own stream. A fresh stream is used for the second save, so
    // "three.bin" does not also hold the empty table's bytes.
    THash table(false);
    rtl::TMemoryStream s;
    table.SaveToStream(s);
    s.SaveToFile((out / "empty.bin").string());
    // Two entries under the same key "1", and one with an empty key and value.
    table.Add("1", "w");
    table.Add("1", "w\\img");
    table.Add("", "");
    rtl::TMemoryStream t;
    table.SaveToStream(t);
    t.SaveToFile((out / "three.bin").string());
}

// uninstall_log: what Install writes, and a log that names entries outside the installation
// which today's uninstaller already refuses.
void UninstallSeeds()
{
    const fs::path out = Target("uninstall_log");
    // The product's uninstall key is the shared prefix followed by the product part.
    const std::string product = std::string(UninstallKeyPrefix) + ProductUninstallKey;
    {
        TUInstLog log(lmRewrite, (out / "install.log").string());
        log.LogDelFile("$I/uinst.log");
        log.LogDelDir("$I");
        log.LogDelDir("$I/pages");
        log.LogDelDir("$I/pages/empty");
        log.LogDelFile("$I/ZTBrowser");
        log.LogDelFile("$I/pages/index.htm");
        log.WriteEntry(leConfirmText, "Do you really want to uninstall Zentrel Browser ?");
        log.WriteEntry(leDoneText, "Uninstall completed.");
        log.LogDelFile("$D/ztb.desktop");
        log.LogDelFile("$Q/ztb.desktop");
        log.LogDelFile("$P/Zentrel Browser/ztb.desktop");
        log.LogDelDir("$P/Zentrel Browser/");
        log.LogDelValue("HKEY_LM", product, "DisplayName");
        log.LogDelValue("HKEY_LM", product, "UninstallString");
        log.LogDelKey("HKEY_LM", product);
    }
    {
        TUInstLog log(lmRewrite, (out / "outside.log").string());
        // The names mix placeholders with "..", names with no placeholder, a trailing slash, and
        // names that also appear as folders below.
        for (const char* file : {"$S/top.txt", "$B/inst2", "$B/inst-other/keep.txt", "$I/../inst2", "$I/sub/../../inst2",
                                 "inst/keep.txt", "victim.txt", "$I/out-dir/inner.txt", "$I/out-file/", "$D/notes.txt"})
            log.LogDelFile(file);
        for (const char* dir : {"$S/u/empty", "$B/inst-other/empty", "$I/../inst-other/empty", "$I/out-empty",
                                "$I/out-empty/", "$I/out-dir/sub", "$B/outside/empty", "$B", "$S"})
            log.LogDelDir(dir);
        // These registry entries lie outside the product's key: an unrelated key, and the shared
        // uninstall prefix itself.
        log.LogDelKey("HKEY_CU", "\\Software\\Victim");
        log.LogDelValue("HKEY_CU", "\\Software\\Victim", "V");
        log.LogDelKey("HKEY_LM", UninstallKeyPrefix);
        log.LogDelValue("HKEY_LM", UninstallKeyPrefix, "Kept");
        log.LogDelFile("$I/out-file");
        log.LogDelFile("$I/hard");
    }
    Put(out / "empty.log", "");
}

void RegistrySeeds()
{
    const fs::path out = Target("registry_store");
    // The variable is set before any TRegistry exists. The store is then written under "dir", and
    // its HKEY_LOCAL_MACHINE.reg file is copied below.
    const fs::path dir = gWork / "registry";
    ::setenv("ZENTREL_REGISTRY_DIR", dir.string().c_str(), 1);
    {
        win::TRegistry reg(win::HKEY_LOCAL_MACHINE);
        reg.OpenKey(std::string(UninstallKeyPrefix) + ProductUninstallKey, true);
        reg.WriteString("DisplayName", "Zentrel Browser");
        reg.WriteString("UninstallString", "/opt/Uninstall_ZTB \"#uninstall\" \"/opt/ztb/uinst.log\"");
        // A second key, so the store holds two separate trees of keys.
        reg.OpenKey("\\Software\\Zentrel", true);
        reg.WriteString("", "default value");
        reg.WriteInteger("Count", -12);
        // A name with quotes and data with a tab, a newline and control bytes make the store's
        // text form escape them.
        reg.WriteString("Odd \"name\"", "tab\there\nline\x01\x7f end");
    }
    Put(out / "store.reg", Get(dir / "HKEY_LOCAL_MACHINE.reg"));
    // A store text with only its first line and no keys.
    Put(out / "empty.reg", "ZENTREL-REGISTRY 1\n");
}

void MenuSeeds(const fs::path& assets)
{
    const fs::path out = Target("menu_load");
    Put(out / "demo.dat", Get(assets / "demo/document/menu.dat"));
    // Tabs set the depth, as the fuzz targets read with '\t'. The \x01 bytes separate fields in
    // parentheses, "-" is a separator and "&" marks a hotkey.
    Put(out / "small.dat", "Home\x01(index.htm)\r\n&Group\r\n\tLink\x01(http://example.com/)\x01(Ctrl+F5)\r\n\t-\r\n"
                           "\tSub\r\n\t\tDeep\x01(a\\b.htm)\x01(Shift+Alt+Del)\r\nLast\r\n");
}

// menu_readers: files ZTMaker writes, and files it never writes that both readers must still
// read alike or the tree reader refuse.
void MenuReaderSeeds(const fs::path& assets)
{
    const fs::path out = Target("menu_readers");
    Put(out / "demo.dat", Get(assets / "demo/document/menu.dat"));
    // Copies the seed MenuSeeds wrote, so MenuSeeds must run before this.
    Put(out / "small.dat", Get(gCorpus / "menu_load/small.dat"));
    // Three group captions that differ only in case and the "&" hotkey mark.
    Put(out / "same-captions.dat", "Group\r\n\tOne\x01(a.htm)\r\n&group\r\n\tTwo\x01(b.htm)\x01(F2)\r\nGROUP\r\n");
    Put(out / "under-a-link.dat", "Link\x01(http://x/)\x01(Ctrl+A)\r\n\tChild\r\n\t\t-\r\n-\x01(-)\r\nAdd\r\n\tAdd\r\n");
    Put(out / "line-ends.dat", "A\rB\n\tC\x01()\x01(Shift+^Num 1)\r\n\tD\x01(https://y)\n");
    // A line two levels deeper than its parent, an empty line, and a line with three fields.
    Put(out / "refused.dat", "A\r\n\t\tDeep\r\n\r\nB\x01(x)\x01(y)\x01(z)\r\n");
}

void SettingsSeeds(const fs::path& assets)
{
    const fs::path out = Target("settings_list");
    TUSettings s;
    s.LoadRec((assets / "demo/document/commands.dat").string());
    s.RecList.SaveToFile((out / "demo.dat").string());
    TUSettings t;
    // The list includes a value holding "=", lines with no "=", and a lowercase "width". SaveToRec
    // then writes "Width".
    for (const char* line : {"Logo=logo.jpg", "Title=a=b", "Navigation", "width=640", "Start=pages\\x.htm", "AddressBar"})
        t.AddRec(line);
    t.SaveToRec("Width", "800");
    t.RecList.SaveToFile((out / "edited.dat").string());
}

void IniSeeds()
{
    const fs::path out = Target("ini_read");
    const std::string file = (out / "list.ini").string();
    // Removing the file first makes TMemIniFile start empty instead of reading an older file.
    fs::remove(file);
    rtl::TMemIniFile ini(file);
    ini.WriteString("Main", "Count", "2");
    ini.WriteString("Row0", "Caption", "First = one");
    ini.WriteString("Row0", "Value", "  ");
    ini.WriteString("Row1", "Caption", "[second]");
    // The section and key differ from those on the line above only in case.
    ini.WriteString("row1", "caption", ";not a comment");
    ini.UpdateFile();
    // Hand-written text that the writer does not produce: a comment, a section name with spaces,
    // mixed line ends, a line with no "=", and "[Blank]" appearing again without spaces.
    Put(out / "hand.ini", "; comment\r\n  [ Blank ]  \n key = value \r\nno equals\n[empty]\r[Blank]\nkey=dup\n");
}

void DocumentSeeds(const fs::path& assets)
{
    const fs::path out = Target("document");
    const fs::path doc = gWork / "doc";
    Put(doc / "menu.dat", Get(assets / "demo/document/menu.dat"));
    Put(doc / "commands.dat", Get(assets / "demo/document/commands.dat"));
    Put(doc / "logo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(60, 'l'));
    ztdoc::WriteDocument(doc.string(), (out / "demo.ztb").string());
    // The second document keeps only the menu and adds a nested page, so it differs from the first
    // in both what it lacks and what it adds.
    fs::remove(doc / "logo.jpg");
    fs::remove(doc / "commands.dat");
    Put(doc / "pages/more/contact.htm", "<p>contact</p>");
    ztdoc::WriteDocument(doc.string(), (out / "menu-and-pages.ztb").string());
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 for wrong usage, 0 on success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <assets folder>\n", argv[0]);
        return 2;
    }
    // A fixed clock gives any time the writers record the same value on every run.
    rtl::SetClock([] { return time_t(1797258605); });
    ::unsetenv("ZENTREL_ENCODING_KEY");
    gCorpus = fs::absolute(argv[1]);
    const fs::path assets = fs::absolute(argv[2]);
    gWork = fs::temp_directory_path() / "zt-seeds";
    // Emptying the scratch folder first keeps leftovers from an earlier run out of the packs.
    fs::remove_all(gWork);
    fs::create_directories(gWork);

    // Order matters: MenuReaderSeeds reads the corpus file that MenuSeeds writes.
    PackSeeds();
    HashSeeds();
    UninstallSeeds();
    RegistrySeeds();
    MenuSeeds(assets);
    MenuReaderSeeds(assets);
    SettingsSeeds(assets);
    IniSeeds();
    DocumentSeeds(assets);

    // PackSeeds made the work folder current, so the program leaves it before removing it.
    fs::current_path(gCorpus);
    fs::remove_all(gWork);
    return 0;
}
