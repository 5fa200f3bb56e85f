// The Qt bridge of the menu tree: structure, texts, shortcuts, clicks, rebuilding, and the
// owner-draw style's sizes and states.
#include "menu/dinamic_menu.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/MenuBridgeKeys.h"
#include "platform/ui/MenuStyle.h"
#include "tests/support/MenuDump.h"
#include "tests/support/TempDir.h"

#include "platform/rtl/KeyNames.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

using ui::TMenuItem;

namespace {

// Writes the menu text into menu.dat in a fresh temporary folder and has the model read it with a
// tab as field separator. Tests then see only the model's tree, never the file.
void Load(TDinamicMenu& model, const std::string& text)
{
    zt_test::TempDir dir;
    dir.Write("menu.dat", menu_test::FileText(text));
    model.LoadFromFile(dir / "menu.dat", '\t');
}

// Runs pending events, then delivers deferred deletes, so objects scheduled with deleteLater are
// really gone. The QPointer checks in the rebuild test depend on this second step.
void Flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Separators become "|" so that one string list shows both the captions and where the lines sit.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

// Members are built in declaration order. clicks exists before the model's handler can push into
// it, and menu exists before model and bridge take it. The constructor then loads the text, puts
// the bridge's bar on the window and syncs once.
struct Browser {
    QMainWindow window;
    ui::TMainMenu menu;
    std::vector<std::string> clicks;
    // Every click the model passes on appends the clicked item's caption, so tests compare click
    // order as a list of captions.
    TDinamicMenu model{&menu, false, false, [this](TMenuItem* s) { clicks.push_back(s->Caption()); }};
    ui::TMenuBridge bridge{menu, &window};
    Browser(const std::string& text)
    {
        Load(model, text);
        window.setMenuBar(bridge.MenuBar());
        bridge.Sync();
    }
    // With j left at -1 this returns top-level item i; otherwise it returns child j of that item.
    TMenuItem* Item(int i, int j = -1) const
    {
        TMenuItem* top = menu.Items()->Items(i);
        return j < 0 ? top : top->Items(j);
    }
};

std::string Sample() { return "G\r\n~a|(http://a)|(Ctrl+A)\r\n~-\r\n~-\r\n~&b|(b.htm)\r\nE\r\nt|(t.htm)\r\n"; }

TEST(MenuBridgeTest, MirrorsTheTree)
{
    Browser b(Sample());
    QMenuBar* bar = b.bridge.MenuBar();
    EXPECT_EQ(Texts(bar->actions()), (QStringList{"G", "E", "t"}));
    // G has children, so it gets a submenu, and that submenu is the menu of G's action on the bar.
    QMenu* g = b.bridge.SubMenuOf(b.Item(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(bar->actions()[0]->menu(), g);
    EXPECT_EQ(b.bridge.SubMenuOf(b.Item(1)), nullptr);  // a group without entries is a plain entry
    // Submenus are otherwise filled only when they open (see ClicksAndOpeningGroups); this fills
    // them all now.
    b.bridge.PopulateAll();
    // Not owner-drawn: the shortcut text stands in the action's text; separators stay as they are.
    EXPECT_EQ(Texts(g->actions()), (QStringList{"a\tCtrl+A", "|", "|", "&b"}));
    EXPECT_EQ(g->actions()[1]->text(), "");   // the style would draw a line's "-" beside it
    // An item's hint becomes the action's status tip.
    EXPECT_EQ(g->actions()[0]->statusTip(), "http://a");
    // The action inside the menu carries no shortcut; the key is handled by a separate action on
    // the window, checked below.
    EXPECT_TRUE(g->actions()[0]->shortcut().isEmpty());

    // The shortcut lives on the window and clicks the entry.
    const auto shortcuts = b.bridge.ShortcutActions();
    // Sample gives only a a shortcut, so exactly one window action exists.
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_TRUE(b.window.actions().contains(shortcuts[0]));
    shortcuts[0]->trigger();
    EXPECT_EQ(b.clicks, (std::vector<std::string>{"a"}));
    EXPECT_EQ(shortcuts[0]->shortcutContext(), Qt::WindowShortcut);

    // States follow the model.
    b.Item(0, 3)->SetEnabled(false);
    b.Item(2)->SetChecked(true);
    b.Item(2)->SetHint("new.htm");
    b.bridge.Sync();
    EXPECT_FALSE(g->actions()[3]->isEnabled());
    EXPECT_TRUE(bar->actions()[2]->isChecked());
    EXPECT_EQ(bar->actions()[2]->statusTip(), "new.htm");
}

// "F2" and "f2" name the same key, so only the first entry, a, keeps it. Ctrl+F2 differs, which
// gives two window actions that click a and then c. The new shortcut context is applied by the
// Sync that follows.
TEST(MenuBridgeTest, FirstEntryKeepsASharedShortcut)
{
    Browser b("G\r\n~a|(a)|(F2)\r\n~b|(b)|(f2)\r\n~c|(c)|(Ctrl+F2)\r\n");
    b.bridge.SetShortcutContext(Qt::WidgetWithChildrenShortcut);
    b.bridge.Sync();
    const auto shortcuts = b.bridge.ShortcutActions();
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0]->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    shortcuts[0]->trigger();
    shortcuts[1]->trigger();
    EXPECT_EQ(b.clicks, (std::vector<std::string>{"a", "c"}));
}

// t and E have no submenus, so their bar actions click them directly. Opening G clicks G. The
// caption &b is recorded with its ampersand. The second trigger of &b, after it is disabled and
// synced, adds nothing.
TEST(MenuBridgeTest, ClicksAndOpeningGroups)
{
    Browser b(Sample());
    b.bridge.MenuBar()->actions()[2]->trigger();
    b.bridge.MenuBar()->actions()[1]->trigger();
    QMenu* g = b.bridge.SubMenuOf(b.Item(0));
    emit g->aboutToShow();  // opening a group fills it and runs its OnClick
    EXPECT_EQ(Texts(g->actions()).size(), 4);
    g->actions()[3]->trigger();
    b.Item(0, 3)->SetEnabled(false);
    b.bridge.Sync();
    g->actions()[3]->trigger();  // disabled: nothing
    EXPECT_EQ(b.clicks, (std::vector<std::string>{"t", "E", "G", "&b"}));
}

// Built with true as its second argument, this model puts an "Add" entry in each group and at the
// top, as the dumps show. The handler reaches the model through a pointer set right after
// construction. It adds a group named n1, n2, … under the parent its hint names.
TEST(MenuBridgeTest, RebuildsWhenAHandlerChangesTheMenu)
{
    QMainWindow window;
    ui::TMainMenu menu;
    TDinamicMenu* model = nullptr;
    int rounds = 0;
    TDinamicMenu m(&menu, true, false, [&](TMenuItem* s) {
        if (!TDinamicMenu::IsAddItem(s)) return;
        model->AddItem(s->Hint(), "n" + std::to_string(++rounds), ikMenuGroup, "", "");
    });
    model = &m;
    Load(m, "G\r\n");
    ui::TMenuBridge bridge(menu, &window);
    window.setMenuBar(bridge.MenuBar());
    bridge.PopulateAll();

    // QPointer turns null once the QMenu is deleted, which lets the test see when the old submenu
    // really goes.
    QPointer<QMenu> oldGroup = bridge.SubMenuOf(menu.Items()->Items(0));
    ASSERT_TRUE(oldGroup);
    // The "Add" entry inside G, clicked from its own menu's action.
    oldGroup->actions()[0]->trigger();
    EXPECT_EQ(menu_test::Dump(menu), "G{n1{Add},Add},Add");
    EXPECT_TRUE(oldGroup);  // still alive while its signal may run
    // The bar still shows the old top-level "Add", and triggering it does nothing; rounds stays 1
    // until events are flushed and the bar is rebuilt.
    bridge.MenuBar()->actions()[1]->trigger();  // the top-level "Add": stale until rebuilt
    EXPECT_EQ(rounds, 1);
    Flush();
    EXPECT_FALSE(oldGroup);
    // After the rebuild, bar action 1 is the new top "Add", which creates n2 at the top before the
    // final "Add".
    bridge.MenuBar()->actions()[1]->trigger();
    EXPECT_EQ(menu_test::Dump(menu), "G{n1{Add},Add},n2{Add},Add");
    Flush();
    EXPECT_EQ(Texts(bridge.MenuBar()->actions()), (QStringList{"G", "n2", "Add"}));
}

// The menu is destroyed while the bridge lives. The bridge must then empty its bar and drop its
// shortcut actions, and a later Sync must not touch the destroyed menu.
TEST(MenuBridgeTest, OutlivesItsMenu)
{
    QMainWindow window;
    auto menu = std::make_unique<ui::TMainMenu>();
    TDinamicMenu model(menu.get(), false, false, nullptr);
    Load(model, "G\r\n~x|(x)|(F2)\r\n");
    ui::TMenuBridge bridge(*menu, &window);
    window.setMenuBar(bridge.MenuBar());
    menu.reset();
    Flush();
    EXPECT_TRUE(bridge.MenuBar()->actions().isEmpty());
    EXPECT_TRUE(bridge.ShortcutActions().empty());
    bridge.Sync();
}

// A shown bar is laid out once when it is built or rebuilt, not once for every entry added or
// removed: counted by the calls of the entries' measure handlers.
TEST(MenuBridgeTest, AShownBarIsLaidOutOnceWhenItsEntriesChange)
{
    // With 300 entries, one relayout per added entry would need tens of thousands of measures, far
    // above the 3 * n bound.
    const int n = 300;
    QMainWindow window;
    ui::TMainMenu menu;
    menu.SetOwnerDraw(true);
    TDinamicMenu model(&menu, false, false, nullptr);
    ui::TMenuBridge bridge(menu, &window);
    window.setMenuBar(bridge.MenuBar());
    window.show();
    std::string text;
    for (int i = 0; i < n; ++i) text += "e" + std::to_string(i) + "|(e.htm)\r\n";
    Load(model, text);
    int measured = 0;
    // Counts every measure call and gives each entry a fixed 20 by 18 size.
    const auto counting = [&](TMenuItem*, ui::TCanvas&, int& w, int& h) {
        ++measured;
        w = 20;
        h = 18;
    };
    for (int i = 0; i < n; ++i) menu.Items()->Items(i)->SetOnMeasureItem(counting);
    bridge.Sync();
    ASSERT_EQ(bridge.MenuBar()->actions().size(), n);
    EXPECT_LE(measured, 3 * n);

    // A rebuild: every action goes and comes again.
    measured = 0;
    // An empty parent puts "last" at the top level, which makes the next Sync rebuild every bar
    // action.
    model.AddItem("", "last", ikLocalFile, "last.htm", "");
    bridge.Sync();
    EXPECT_TRUE(bridge.MenuBar()->isVisible());
    ASSERT_EQ(bridge.MenuBar()->actions().size(), n + 1);
    EXPECT_LE(measured, 3 * n);
    Flush();
}

// The bar and every menu hold a bounded number of entries; the others follow in continuation
// menus, in order, all reachable; opening a continuation is no click on its group.
TEST(MenuBridgeTest, AWideMenuContinuesInMenusOfBoundedSize)
{
    // Worked case: the bar shows bar entries plus a continuation. That continuation holds inMenu
    // entries plus another continuation, and the last continuation holds the remaining 7. So top =
    // bar + inMenu + 7 top-level items in all, and G's inMenu + 1 children spill exactly one child
    // into a continuation.
    const int bar = ui::TMenuBridge::BarEntries, inMenu = ui::TMenuBridge::MenuEntries;
    const int top = bar + inMenu + 7, inGroup = inMenu + 1;
    std::string text = "G\r\n";
    for (int i = 0; i < inGroup; ++i) text += "~g" + std::to_string(i) + "|(g.htm)\r\n";
    for (int i = 1; i < top; ++i) text += "t" + std::to_string(i) + "|(t.htm)\r\n";
    Browser b(text);
    QMenuBar* menuBar = b.bridge.MenuBar();
    ASSERT_EQ(menuBar->actions().size(), bar + 1);
    b.bridge.PopulateAll();

    // The entries a bar or menu shows, continuations followed; each holds at most its bound.
    const auto shown = [&](QList<QAction*> actions, int bound) {
        std::vector<TMenuItem*> items;
        for (;;) {
            EXPECT_LE(actions.size(), bound + 1);
            QAction* last = actions.back();
            const bool continues = !b.bridge.ItemOf(last);
            for (QAction* a : actions)
                if (TMenuItem* item = b.bridge.ItemOf(a)) items.push_back(item);
            if (!continues) return items;
            EXPECT_EQ(last->text(), QString::fromUtf8(ui::TMenuBridge::ContinuationText));
            if (!last->menu()) return items;
            actions = last->menu()->actions();
            bound = inMenu;
        }
    };
    // Lists a model group's children in order for comparison with what the bridge shows.
    const auto children = [](TMenuItem* group) {
        std::vector<TMenuItem*> items;
        for (int i = 0; i < group->Count(); ++i) items.push_back(group->Items(i));
        return items;
    };
    EXPECT_EQ(shown(menuBar->actions(), bar), children(b.menu.Items()));
    QMenu* g = b.bridge.SubMenuOf(b.Item(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(shown(g->actions(), inMenu), children(b.Item(0)));

    // Opening a continuation fills it but clicks nothing; only opening G itself clicks G.
    emit g->actions().back()->menu()->aboutToShow();
    EXPECT_TRUE(b.clicks.empty());
    emit g->aboutToShow();
    EXPECT_EQ(b.clicks, (std::vector<std::string>{"G"}));
    // The first entry of G's continuation is child number inMenu, named "g" plus that number.
    g->actions().back()->menu()->actions()[0]->trigger();
    EXPECT_EQ(b.clicks, (std::vector<std::string>{"G", "g" + std::to_string(inMenu)}));
}

// Owner-drawn: the items' handlers give the sizes, and draw with the mapped states.
TEST(MenuBridgeTest, OwnerDrawnSizesAndStates)
{
    Browser b(Sample());
    b.menu.SetOwnerDraw(true);
    std::vector<std::pair<std::string, ui::TOwnerDrawState>> drawn;
    std::function<void(TMenuItem*)> hook = [&](TMenuItem* item) {
        item->SetOnMeasureItem([](TMenuItem* s, ui::TCanvas&, int& w, int& h) {
            if (s->IsLine()) h = 5;
            else w = 10 * static_cast<int>(s->Caption().size()), h = 23;
        });
        item->SetOnAdvancedDrawItem([&](TMenuItem* s, ui::TCanvas&, const ui::TRect&, ui::TOwnerDrawState st) {
            drawn.emplace_back(s->Caption(), st);
        });
        for (int i = 0; i < item->Count(); ++i) hook(item->Items(i));
    };
    hook(b.menu.Items());
    b.bridge.PopulateAll();
    b.bridge.Sync();
    QMenu* g = b.bridge.SubMenuOf(b.Item(0));
    g->ensurePolished();
    g->adjustSize();
    EXPECT_EQ(Texts(g->actions())[0], "a");  // the item paints its own shortcut text
    // Every entry in the menu takes the widest measured width: "a" measures 10 and "&b" measures
    // 20, so the width is 20 plus the style's extra width.
    const int width = 10 * 2 + ui::TMenuStyle::kExtraWidth;  // "&b", the widest
    EXPECT_EQ(g->actionGeometry(g->actions()[0]).size(), QSize(width, 23));
    EXPECT_EQ(g->actionGeometry(g->actions()[1]).height(), 5);
    // &b starts below a 1-pixel frame, a (23) and the two lines (5 each): 1 + 23 + 5 + 5 = 34.
    EXPECT_EQ(g->actionGeometry(g->actions()[3]).top(), 1 + 23 + 5 + 5);
    // The size hint adds the 1-pixel frame on each side to both the width and the summed heights.
    EXPECT_EQ(g->sizeHint(), QSize(width + 2, 23 + 5 + 5 + 23 + 2));

    // A longer caption is measured again.
    b.Item(0, 0)->SetCaption("along");
    b.bridge.Sync();
    // "along" has 5 characters: 5 × 10 = 50, plus the extra width.
    EXPECT_EQ(g->actionGeometry(g->actions()[0]).width(), 50 + ui::TMenuStyle::kExtraWidth);

    // Painting: the active entry is drawn selected, the disabled one disabled.
    b.Item(0, 3)->SetEnabled(false);
    b.bridge.Sync();
    // The active action is painted as selected; grab paints the menu off screen, which calls the
    // draw handlers.
    g->setActiveAction(g->actions()[0]);
    g->grab();
    std::map<std::string, ui::TOwnerDrawState> states(drawn.begin(), drawn.end());
    EXPECT_EQ(states["along"], ui::odSelected);
    EXPECT_EQ(states["&b"], ui::odDisabled | ui::odGrayed);

    drawn.clear();
    QMenuBar* bar = b.bridge.MenuBar();
    // At 400 pixels wide all three top entries fit on one row. t has one character, so it measures
    // 10 plus the extra width, and each entry is drawn once.
    bar->resize(400, bar->sizeHint().height());
    EXPECT_EQ(bar->actionGeometry(bar->actions()[2]).size(), QSize(10 + ui::TMenuStyle::kExtraWidth, 23));
    bar->grab();
    EXPECT_EQ(drawn.size(), 3u);
}

// In a popup, Selected maps to odSelected, and a missing Enabled adds odDisabled and odGrayed. On
// the bar, Selected alone is odHotLight and Selected with Sunken is odSelected. The item's own
// default and checked flags add odDefault and odChecked.
TEST(MenuBridgeTest, StyleStatesOfBarAndPopupItems)
{
    struct Case {
        QStyle::State state;
        bool bar;
        ui::TOwnerDrawState expected;
    };
    const Case cases[] = {
        {QStyle::State_Enabled, false, 0},
        {QStyle::State_Enabled | QStyle::State_Selected, false, ui::odSelected},
        {QStyle::State_Selected, false, ui::odSelected | ui::odDisabled | ui::odGrayed},
        {QStyle::State_Enabled | QStyle::State_Selected, true, ui::odHotLight},
        {QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Sunken, true, ui::odSelected},
        {QStyle::State_Enabled, true, 0},
    };
    TMenuItem item;
    for (const Case& c : cases) {
        QStyleOptionMenuItem option;
        option.state = c.state;
        EXPECT_EQ(ui::TMenuStyle::StateOf(option, item, c.bar), c.expected);
    }
    item.SetDefault(true);
    item.SetChecked(true);
    QStyleOptionMenuItem option;
    option.state = QStyle::State_Enabled;
    EXPECT_EQ(ui::TMenuStyle::StateOf(option, item, false), ui::odDefault | ui::odChecked);
}

// A shortcut value combines modifier flags such as rtl::scCtrl with a key number. Each number is
// paired with the key named beside it, and the mapping is checked both ways.
TEST(MenuKeysTest, ShortcutValuesAndQtKeys)
{
    struct Case {
        uint16_t value;
        const char* sequence;
    };
    const Case cases[] = {
        {rtl::scCtrl | 'A', "Ctrl+A"},
        {rtl::scShift | 116, "Shift+F5"},
        {rtl::scAlt | rtl::scCtrl | 46, "Ctrl+Alt+Del"},
        {33, "PgUp"},
        {rtl::scCtrl | 13, "Ctrl+Return"},
        {rtl::scCtrl | 189, "Ctrl+-"},
        {135, "F24"},
    };
    for (const Case& c : cases) {
        const QKeySequence keys = ui::KeySequenceFromShortCut(c.value);
        EXPECT_EQ(keys, QKeySequence(QString::fromLatin1(c.sequence))) << c.sequence;
        const QKeyCombination k = keys[0];
        EXPECT_EQ(ui::ShortCutFromKey(k.key(), k.keyboardModifiers()), c.value) << c.sequence;
    }
    // The keypad 5 with Ctrl has a number of its own, and turning it back sets KeypadModifier.
    EXPECT_EQ(ui::ShortCutFromKey(Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier), rtl::scCtrl | 101);
    EXPECT_EQ(ui::KeySequenceFromShortCut(rtl::scCtrl | 101)[0].keyboardModifiers(),
              Qt::KeypadModifier | Qt::ControlModifier);
    // Enter gives the same value as Return; a modifier key on its own gives 0.
    EXPECT_EQ(ui::ShortCutFromKey(Qt::Key_Enter, Qt::NoModifier), 13);
    EXPECT_EQ(ui::ShortCutFromKey(Qt::Key_Shift, Qt::ShiftModifier), 0);
    // Values 0 and 255 name no key, so their sequences are empty.
    EXPECT_TRUE(ui::KeySequenceFromShortCut(0).isEmpty());
    EXPECT_TRUE(ui::KeySequenceFromShortCut(255).isEmpty());
}

} // namespace
