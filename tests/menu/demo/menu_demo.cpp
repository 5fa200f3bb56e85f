// A window whose menu bar is built from a menu tree file and painted by the flat menu, as
// the browser builds it. Used to look at the menus:
//   menu_demo [menu.dat] [--maker] [--open] [--quit-after MS]
// --maker builds the authoring program's preview ("Add" entries, pressed menu bar entries);
// --open opens the first group and its first sub-group.
#include "menu/FlatMenu.h"
#include "menu/dinamic_menu.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The sample menu tree: each tab indents an entry one level under the last group above it, and "|"
// separates a caption from its parenthesised target and shortcut fields.
const char kSample[] =
    "&Search\r\n"
    "\tWeb search|(http://www.example.com/search)|(Ctrl+S)\r\n"
    "\tImages|(http://images.example.com/)|(Shift+Ctrl+F12)\r\n"
    "\t-\r\n"
    "\tNews &groups\r\n"
    "\t\tLocal news|(news\\local.htm)|(F5)\r\n"
    "\t\tA rather long caption of a world news page|(http://news.example.com/world)\r\n"
    "\t\tSports|(news\\sports.htm)\r\n"
    "\tArchive|(archive.htm)|(Alt+Del)\r\n"
    "&Help\r\n"
    "\tContents|(help\\help.htm)|(F1)\r\n"
    "\tAbout & more|(about.htm)\r\n"
    "Home|(index.htm)\r\n";

} // namespace

// Usage: menu_demo [menu.dat] [--maker] [--open] [--quit-after MS]. Without a file argument the
// sample tree above is written to a temporary file and loaded.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString file;
    bool open = false;
    bool maker = false;
    int quitAfter = 0;
    const QStringList args = app.arguments();
    // Any argument that is not an option is taken as the menu file, so the last such argument
    // wins; "--quit-after" as the last argument is taken as a file name.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--open") open = true;
        else if (args[i] == "--maker") maker = true;
        else if (args[i] == "--quit-after" && i + 1 < args.size()) quitAfter = args[++i].toInt();
        else file = args[i];
    }
    // The temporary directory lives until main returns, so the written file is still there when
    // LoadFromFile reads it below.
    QTemporaryDir temp;
    if (file.isEmpty()) {
        file = temp.filePath("menu.dat");
        QByteArray text(kSample);
        // The file format separates fields with the byte 0x01; the sample uses "|" only so it can
        // be read here.
        text.replace('|', '\x01');
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    QMainWindow window;
    window.setWindowTitle("Menu");
    window.resize(640, 360);
    auto* label = new QLabel(&window);
    window.setCentralWidget(label);
    window.setStatusBar(new QStatusBar(&window));

    ui::TMainMenu menu("MainMenu", "Main");
    // The second argument selects the authoring preview with its "Add" entries. Every click on an
    // entry, groups included, reaches this handler, which shows the caption and the hint (a link's
    // target) in the status bar.
    TDinamicMenu model(&menu, maker, false, [&](ui::TMenuItem* item) {
        window.statusBar()->showMessage(ui::QStr(item->Caption() + "  " + item->Hint()));
    });
    // The tab is the depth character, matching the sample's indentation.
    model.LoadFromFile(ui::StdStr(file), '\t');

    TFlatMenu flat;
    ui::TFont font;
    font.Name = "Verdana";
    font.Size = 9;
    flat.SetFontNormal(font);
    font.Style = ui::fsBold;
    flat.SetFontActive(font);
    flat.SetLeftMargin(16);
    flat.SetTextVertMargin(4);
    flat.SetFocusedFace(16765636);
    flat.SetNormalFace(ui::clWhite);
    flat.SetDownFace(16750967);
    // The Linux style is used only when the authoring preview is off.
    flat.SetLinuxStyle(!maker);
    flat.SetHighlightColor(16767436);
    flat.SetTopActiveSize(9);
    flat.SetTopNormalSize(9);
    // The flat menu paints only the menus assigned to it; the items are hooked and the menus
    // refreshed only after the tree has been loaded.
    flat.AssignedMenus().Add()->SetMenu(&menu);
    flat.HookMenuItem(menu.Items(), true);
    flat.RefreshMenus();

    // The bridge builds the window's Qt menu bar from the loaded menu tree.
    ui::TMenuBridge bridge(menu, &window);
    window.setMenuBar(bridge.MenuBar());
    window.show();

    if (open) {
        // The delays let the window appear first. For the sample, the first group is "&Search" and
        // its first sub-group is "News &groups".
        QTimer::singleShot(400, [&] {
            QMenuBar* bar = bridge.MenuBar();
            if (bar->actions().isEmpty()) return;
            bar->setActiveAction(bar->actions()[0]);
            QTimer::singleShot(400, [bar] {
                QMenu* group = bar->actions()[0]->menu();
                if (!group) return;
                for (QAction* a : group->actions()) {
                    if (!a->menu()) continue;
                    group->setActiveAction(a);
                    const QRect r = group->actionGeometry(a);
                    // The sub-group pops up at the top-right corner of its entry, so it opens
                    // beside the open group.
                    a->menu()->popup(group->mapToGlobal(r.topRight()));
                    QTimer::singleShot(300, [a] {
                        if (!a->menu()->actions().isEmpty()) a->menu()->setActiveAction(a->menu()->actions()[1]);
                    });
                    break;
                }
            });
        });
    }
    // A missing, zero or non-numeric value after "--quit-after" leaves toInt at 0, so the window
    // stays open until it is closed.
    if (quitAfter > 0) QTimer::singleShot(quitAfter, &app, &QApplication::quit);
    return app.exec();
}
