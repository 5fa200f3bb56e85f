// Mirrors a menu item tree (Menus.h) into Qt: a main menu into a menu bar, a popup menu into a
// QMenu. Captions, hints (as status tips), enabled and checked states and separators are
// copied as they are; a click runs the item's OnClick, and so does opening a group's submenu.
// Owner-drawn menus are measured and painted by the items' own handlers through MenuStyle.
//
// Changes of the tree are applied after the current event (Sync does it at once); the Qt
// menus of a rebuilt tree are released with deleteLater, so a rebuild may be caused from any
// handler, also one that a menu's signal runs. Submenus are filled when they first open.
// Shortcuts are registered on the window, not on the menus' actions (a shortcut on a menu's
// action widens the measured item); owner-drawn items paint their shortcut text themselves.
//
// A bar or menu holds at most BarEntries or MenuEntries entries itself; the entries after
// them go into a continuation entry at its end, whose menu holds the next ones in the same
// way. Qt's bars and menus look their entries up by position in every layout and paint, in
// time that grows with the square of their number, and no screen shows more entries side by
// side or one below the other: so a menu of any width is built in time that grows with its
// entries and stays responsive, and every entry stays reachable.
#pragma once
#include "platform/ui/Menus.h"

#include <QObject>
#include <QPointer>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

class TMenuBridge : public QObject, private TMenuObserver {
    Q_OBJECT
public:
    // window: the parent of the menu bar and the widget that holds the shortcuts.
    TMenuBridge(TMenu& menu, QWidget* window);
    ~TMenuBridge() override;

    static constexpr int BarEntries = 500;
    static constexpr int MenuEntries = 500;
    // The caption of a continuation entry.
    static const char* const ContinuationText;

    // The menu bar of a main menu (made on first use, owned by the window): give it to
    // QMainWindow::setMenuBar. The QMenu of a popup menu (owned by the bridge).
    QMenuBar* MenuBar();
    QMenu* PopupMenu();
    TMenu* Menu() const { return menu_; }

    // Where the shortcuts act: the whole window (the default) or, for instance, only while
    // the window's widget or one of its children has the focus. Takes effect at the next rebuild.
    void SetShortcutContext(Qt::ShortcutContext context);

    // Applies pending changes now.
    void Sync();
    // Fills every submenu and continuation now (they are otherwise filled when they first open).
    void PopulateAll();

    // The item an action of this bridge stands for; nullptr for a stale action.
    TMenuItem* ItemOf(const QAction* action) const;
    QAction* ActionOf(const TMenuItem* item) const;
    QMenu* SubMenuOf(const TMenuItem* item) const;
    // The window's actions that carry the items' shortcuts.
    std::vector<QAction*> ShortcutActions() const;

    // For the style: the item behind a style option's object (an action of a bridge), and
    // whether a widget is a bridge's owner-drawn menu or bar.
    static TMenuItem* ItemOfStyleObject(const QObject* object);
    static bool IsOwnerDrawn(const QWidget* widget);

private:
    struct Node {
        QAction* action = nullptr;
        QMenu* submenu = nullptr;   // groups only
    };
    // What a menu of the bridge shows: the entries of group from first on (a group's own
    // submenu starts at 0, a continuation further on), filled when it first opens.
    struct Part {
        TMenuItem* group = nullptr;
        int first = 0;
        bool populated = false;
    };

    void MenuChanged(TMenu& menu, TMenuItem* item, TMenuChange change) override;
    void MenuDestroying(TMenu& menu) override;
    void Schedule();
    void Rebuild();
    void ReleaseQtObjects();
    QAction* MakeAction(TMenuItem* item);
    QAction* MakeContinuation(TMenuItem* group, int first);
    QMenu* NewMenu(TMenuItem* group, int first);
    void UpdateAction(QAction* action, const TMenuItem* item) const;
    void Fill(TMenuItem* group, QWidget* container, int first, int limit);
    void AddShortcuts(TMenuItem* item);
    void OpenSubmenu(QMenu* menu);
    bool ShowsShortcutText(const TMenuItem* item) const;

    TMenu* menu_;
    QPointer<QWidget> window_;
    QPointer<QMenuBar> bar_;
    QPointer<QMenu> popup_;
    std::unordered_map<const TMenuItem*, Node> nodes_;
    std::unordered_map<const QMenu*, Part> parts_;
    std::vector<QPointer<QAction>> continuations_;
    std::vector<QPointer<QAction>> shortcuts_;
    std::unordered_set<const TMenuItem*> changedItems_;
    std::unordered_set<const TMenuItem*> withShortcut_;
    Qt::ShortcutContext shortcutContext_ = Qt::WindowShortcut;
    bool structureDirty_ = true;
    bool allChanged_ = false;
    bool scheduled_ = false;
};

} // namespace ui
