// Fuzz target: the menu model's loader (TDinamicMenu::LoadFromFile) on an arbitrary
// "menu.dat". Whatever the file holds, the model keeps its own rules:
// - with "Add" entries, every group and the top level end in exactly one, and nothing else
//   holds one; without them, the same entries are built;
// - the used-shortcut list names exactly the shortcuts the menu holds;
// - loading again gives the same menu;
// - a group found by its path has that path (captions compared as the model compares them).
#include "FuzzSandbox.h"

#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Menus.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Dump(const ui::TMenuItem* item)
{
    std::string out;
    for (int i = 0; i < item->Count(); ++i) {
        const ui::TMenuItem* c = item->Items(i);
        if (TDinamicMenu::IsAddItem(c)) continue;
        for (const std::string& s : {c->Caption(), c->Hint(), std::to_string(c->ShortCut()),
                                     std::to_string(TDinamicMenu::KindOf(c))})
            out += std::to_string(s.size()) + ":" + s;
        out += "{" + Dump(c) + "}";
    }
    return out;
}

void CheckAddEntries(const ui::TMenuItem* item, bool isGroup)
{
    int adds = 0;
    for (int i = 0; i < item->Count(); ++i) adds += TDinamicMenu::IsAddItem(item->Items(i));
    const bool lastIsAdd = item->Count() > 0 && TDinamicMenu::IsAddItem(item->Items(item->Count() - 1));
    if (isGroup ? (adds != 1 || !lastIsAdd) : adds != 0)
        zt_fuzz::Fail("menu: \"%s\" holds %d \"Add\" entries (last one %s)", item->Caption().c_str(), adds,
                      lastIsAdd ? "Add" : "not Add");
    for (int i = 0; i < item->Count(); ++i) {
        const ui::TMenuItem* c = item->Items(i);
        if (!TDinamicMenu::IsAddItem(c)) CheckAddEntries(c, TDinamicMenu::KindOf(c) == ikMenuGroup);
    }
}

void CollectShortcuts(const ui::TMenuItem* item, std::vector<std::string>& out)
{
    for (int i = 0; i < item->Count(); ++i) {
        const ui::TMenuItem* c = item->Items(i);
        if (c->ShortCut()) out.push_back(rtl::ShortCutToText(c->ShortCut()));
        CollectShortcuts(c, out);
    }
}

std::string FoldedPath(const ui::TMenuItem* item)
{
    std::string path;
    for (; item && item->Parent(); item = item->Parent()) path = rtl::LowerCase(ui::StripHotkey(item->Caption())) + "\t" + path;
    return path;
}

void CheckGroupPaths(const TDinamicMenu& model, ui::TMenuItem* item)
{
    for (int i = 0; i < item->Count(); ++i) {
        ui::TMenuItem* c = item->Items(i);
        if (TDinamicMenu::KindOf(c) == ikMenuGroup) {
            const ui::TMenuItem* found = model.FindGroup(model.Menu->Items(), TDinamicMenu::PathOf(c) + "\t");
            if (found && FoldedPath(found) != FoldedPath(c))
                zt_fuzz::Fail("menu: the path of group \"%s\" finds another path", c->Caption().c_str());
        }
        CheckGroupPaths(model, c);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("menu");   // never freed: it goes at exit
    const std::string file = *box / "menu.dat";
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

    ui::TMainMenu plainMenu, authorMenu;
    TDinamicMenu plain(&plainMenu, false, true, nullptr);
    TDinamicMenu author(&authorMenu, true, true, nullptr);
    plain.LoadFromFile(file, '\t');
    author.LoadFromFile(file, '\t');

    CheckAddEntries(authorMenu.Items(), true);
    const std::string dump = Dump(plainMenu.Items());
    if (Dump(authorMenu.Items()) != dump) zt_fuzz::Fail("menu: \"Add\" entries change the menu built");

    std::vector<std::string> held, listed = plain.UsedShortcuts.Items();
    CollectShortcuts(plainMenu.Items(), held);
    std::sort(held.begin(), held.end());
    std::sort(listed.begin(), listed.end());
    if (held != listed) zt_fuzz::Fail("menu: the used-shortcut list differs from the shortcuts held");

    CheckGroupPaths(plain, plainMenu.Items());

    plain.LoadFromFile(file, '\t');
    if (Dump(plainMenu.Items()) != dump || plain.UsedShortcuts.Count() != int(listed.size()))
        zt_fuzz::Fail("menu: loading again gives another menu");
    return 0;
}
