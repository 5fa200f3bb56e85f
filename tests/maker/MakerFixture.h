// A private world for the authoring program's window tests: HOME, the XDG folders, the
// registry store and the Windows folder in one temporary folder; a program folder; the
// scripted dialogs; a launcher that starts nothing; and the main window started on them.
#pragma once
#include "common/UC_RscPack.h"
#include "common/UMain.h"
#include "common/UMain_Scrambler.h"
#include "common/UMain_WorkFolder.h"
#include "maker/TFrMain.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/Menus.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/WinTestEnv.h"

#include <QToolButton>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_test {

class MakerSetup {
public:
    MakerSetup()
    {
        env.Set("ZENTREL_WINDOWS_DIR", env.Dir() / "windows");
        env.Dir().MakeDir("app");
        env.Dir().MakeDir("docs");
        env.Dir().Write("app/ZTMaker", "");
    }

    std::string App() const { return env.Dir() / "app"; }
    std::string Program() const { return env.Dir() / "app/ZTMaker"; }
    std::string Windows() const { return env.Dir() / "windows"; }
    // Where the documents of a test go.
    std::string Docs() const { return env.Dir() / "docs"; }

    maker::TFrMain& Start()
    {
        windows.push_back(std::make_unique<maker::TFrMain>(Program()));
        return *windows.back();
    }
    maker::TFrMain& Main() { return *windows.front(); }

    WinTestEnv env;
    FakeLauncher launcher;
    ScriptedDialogs dialogs;
    std::vector<std::unique_ptr<maker::TFrMain>> windows;
};

// The item text of a link, as the entry dialog makes it.
inline std::string LinkText(const std::string& caption, const std::string& url, const std::string& shortcut = "")
{
    std::string text = caption + "\x01(" + url + ")";
    if (!shortcut.empty()) text += "\x01(" + shortcut + ")";
    return text;
}

// Adds an entry as the last one of a group (nullptr: the top level) to the tree and to the
// preview, the way the tree editor does; returns its node.
inline QTreeWidgetItem* AddEntry(maker::TFrMain& m, QTreeWidgetItem* group, int kind, const std::string& caption,
                                 const std::string& url = "", const std::string& shortcut = "")
{
    std::string path;
    for (QTreeWidgetItem* g = group; g; g = g->parent()) path = maker::TFrMain::NodeText(g) + (path.empty() ? "" : "\t" + path);
    const bool link = kind == ikHyperlink || kind == ikLocalFile;
    QTreeWidgetItem* node = m.NewTreeNode(link ? LinkText(caption, url, shortcut) : caption, kind);
    if (group) group->addChild(node);
    else m.TreeMain->addTopLevelItem(node);
    if (kind == ikLine) m.FMenu->AddLine(path);
    else m.FMenu->AddItem(path, caption, kind, url, shortcut);
    m.UpdateSaveState();
    return node;
}

// The preview menu as text: caption, #kind (+ for the model's "Add" entries), <hint>,
// [shortcut], {entries}.
inline std::string DumpItems(const ui::TMenuItem* item)
{
    std::string s;
    for (int i = 0; i < item->Count(); ++i) {
        const ui::TMenuItem* e = item->Items(i);
        if (i) s += ",";
        s += e->Caption() + (TDinamicMenu::IsAddItem(e) ? "+" : "#" + std::to_string(TDinamicMenu::KindOf(e)));
        if (!e->Hint().empty()) s += "<" + e->Hint() + ">";
        if (e->ShortCut()) s += "[" + rtl::ShortCutToText(e->ShortCut()) + "]";
        if (e->Count()) s += "{" + DumpItems(e) + "}";
    }
    return s;
}
inline std::string Preview(maker::TFrMain& m) { return DumpItems(m.MainMenu.Items()); }

// Every file under a folder with its content ("name=content"), folders as "name/".
inline std::map<std::string, std::string> Files(const std::string& root)
{
    std::map<std::string, std::string> out;
    if (!std::filesystem::exists(root)) return out;
    for (const std::string& rel : ListTree(root))
        out[rel] = rel.back() == '/' ? "" : ReadFile(root + "/" + rel);
    return out;
}

inline std::string Caption(const maker::TFrMain& m) { return m.windowTitle().toStdString(); }

// The files in a document after the road through it: its pack unscrambled, each file by its
// place in the pack, "menu.dat" and "commands.dat" unscrambled once more.
inline std::map<std::string, std::string> DocumentFiles(const std::string& doc)
{
    TempDir t;
    TUScrambler::Encoding(doc, t / "pack", false);
    {
        auto pack = TRscPackCustom::CreateFromFile(t / "pack");
        pack->ExtractTo(t / "out", "");
    }
    for (const std::string name : {"menu.dat", "commands.dat"}) TUScrambler::Encoding(t / ("out/" + name), t / ("out/" + name), false);
    return Files(t / "out");
}

} // namespace zt_test
