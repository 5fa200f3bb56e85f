/*
 * Mirrors a TMenu item tree into Qt actions and menus and keeps them current. Change reports from
 * the menu set dirty flags and queue one Sync for the event loop. Sync either rebuilds everything,
 * for a structure or whole-menu change, or updates only the changed items' actions and restyles
 * their containers. A rebuild releases every Qt object with deleteLater, fills the top-level bar
 * or popup and registers shortcuts on the window. Submenus start empty and are filled by
 * OpenSubmenu when they open, or by PopulateAll. Each action carries its item's address, which
 * ItemOf turns back into the item only while no structure change is pending.
 */
#include "platform/ui/MenuBridge.h"

#include "platform/rtl/KeyNames.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MenuBridgeKeys.h"
#include "platform/ui/MenuStyle.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace ui {

namespace {

// Set on the bar, the popup and every submenu to point back at the bridge. IsOwnerDrawn reads it,
// and ReleaseQtObjects clears it on submenus waiting for deleteLater.
const char* const kBridgeProperty = "ztMenuBridge";

// Qt's menu and menu bar with the style option's object set to the item's action, so that the
// style can find the item.
template <class Base>
class Bridged : public Base {
public:
    using Base::Base;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        Base::initStyleOption(option, action);
        // ItemOfStyleObject casts this back to the action and asks the action's parent bridge for
        // its item.
        option->styleObject = const_cast<QAction*>(action);
    }
};

using BridgeMenu = Bridged<QMenu>;
using BridgeMenuBar = Bridged<QMenuBar>;

void SendStyleChange(QWidget* widget)
{
    if (!widget) return;
    // Sent so that a container whose entries changed text or state takes its new style state into
    // account.
    QEvent event(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &event);
}

// A shown bar lays all its entries out again for every action added or removed; while its
// actions change as a whole it is hidden, and laid out once when it shows again.
class HiddenWhileChanging {
public:
    // Only a bar that was visible at construction is hidden, and only that one is shown again. The
    // QPointer turns null if the bar is destroyed in between, so the destructor then does nothing.
    explicit HiddenWhileChanging(QMenuBar* bar) : bar_(bar), shown_(bar && bar->isVisible())
    {
        if (shown_) bar_->hide();
    }
    ~HiddenWhileChanging()
    {
        if (shown_ && bar_) bar_->show();
    }
    HiddenWhileChanging(const HiddenWhileChanging&) = delete;
    HiddenWhileChanging& operator=(const HiddenWhileChanging&) = delete;

private:
    QPointer<QMenuBar> bar_;
    bool shown_;
};

} // namespace

const char* const TMenuBridge::ContinuationText = "\xC2\xBB";  // the guillemet, in UTF-8

// structureDirty_ starts true, so the first queued Sync rebuilds.
TMenuBridge::TMenuBridge(TMenu& menu, QWidget* window) : menu_(&menu), window_(window)
{
    menu_->AddObserver(this);
    Schedule();
}

TMenuBridge::~TMenuBridge()
{
    if (menu_) menu_->RemoveObserver(this);
    // The actions are children of the bridge and go with it; only the menus, which belong to
    // the window, are released separately.
    for (auto& [item, node] : nodes_) node.action = nullptr;
    continuations_.clear();
    // With the node actions nulled and the continuations list cleared, only the submenus are
    // released here. The actions are children of this object and go with it.
    ReleaseQtObjects();
    if (bar_) bar_->setProperty(kBridgeProperty, QVariant());
    // The popup's parent is the window, so it is deleted here at once. The bar is left to the
    // window.
    delete popup_.data();
}

QMenuBar* TMenuBridge::MenuBar()
{
    if (!bar_) {
        bar_ = new BridgeMenuBar(window_);
        bar_->setNativeMenuBar(false);
        bar_->setStyle(TMenuStyle::Instance());
        bar_->setProperty(kBridgeProperty, QVariant::fromValue<QObject*>(this));
        // Marking the structure dirty makes Sync rebuild, which fills the new bar.
        structureDirty_ = true;
        Sync();
    }
    return bar_;
}

QMenu* TMenuBridge::PopupMenu()
{
    if (!popup_) {
        popup_ = new BridgeMenu(window_);
        popup_->setStyle(TMenuStyle::Instance());
        popup_->setSeparatorsCollapsible(false);
        popup_->setProperty(kBridgeProperty, QVariant::fromValue<QObject*>(this));
        structureDirty_ = true;
        Sync();
    }
    return popup_;
}

void TMenuBridge::MenuChanged(TMenu&, TMenuItem* item, TMenuChange change)
{
    switch (change) {
    case TMenuChange::Structure: structureDirty_ = true; break;
    case TMenuChange::Menu: allChanged_ = true; break;
    case TMenuChange::Properties:
        // Once a rebuild is pending, it redoes every action, so the single item is not recorded.
        if (!structureDirty_ && !allChanged_) changedItems_.insert(item);
        break;
    }
    Schedule();
}

void TMenuBridge::MenuDestroying(TMenu&)
{
    ReleaseQtObjects();
    menu_ = nullptr;
}

void TMenuBridge::Schedule()
{
    // Coalesces changes: any number of reports before the event loop runs lead to one queued Sync.
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, Guarded(this, [this] {
            // A direct Sync in between clears scheduled_, so this queued call then does nothing.
            if (scheduled_) Sync();
        }),
        Qt::QueuedConnection);
}

void TMenuBridge::Sync()
{
    scheduled_ = false;
    if (!menu_) return;
    if (structureDirty_ || allChanged_) {
        // A change of the menu's own settings may change how every item shows its shortcut:
        // rebuilding is the simple way, and such changes are rare.
        Rebuild();
        return;
    }
    std::unordered_set<QWidget*> containers;
    bool shortcuts = false;
    for (const TMenuItem* item : changedItems_) {
        // Shortcuts are redone when the item has a key now or had one registered. For example, an
        // item whose key was just removed is still in withShortcut_.
        shortcuts = shortcuts || item->ShortCut() != 0 || withShortcut_.count(item);
        auto it = nodes_.find(item);
        if (it == nodes_.end() || !it->second.action) continue;
        UpdateAction(it->second.action, item);
        const TMenuItem* parent = item->Parent();
        // A top-level item sits in the bar of a main menu or in the popup; a nested one sits in
        // its parent's submenu. A missing bar adds null, which SendStyleChange skips.
        if (parent == menu_->Items()) containers.insert(menu_->IsMainMenu() ? static_cast<QWidget*>(bar_.data()) : static_cast<QWidget*>(popup_.data()));
        else if (auto p = nodes_.find(parent); p != nodes_.end()) containers.insert(p->second.submenu);
    }
    changedItems_.clear();
    for (QWidget* w : containers) SendStyleChange(w);
    if (shortcuts) {
        // All shortcut actions are rebuilt, because which item keeps a key depends on every item
        // before it in menu order.
        for (auto& s : shortcuts_)
            if (s) s->deleteLater();
        shortcuts_.clear();
        withShortcut_.clear();
        AddShortcuts(menu_->Items());
    }
}

void TMenuBridge::ReleaseQtObjects()
{
    const HiddenWhileChanging hidden(bar_);
    if (bar_) {
        // The bar and popup survive a release, so only their actions are detached.
        for (QAction* a : bar_->actions()) bar_->removeAction(a);
    }
    if (popup_) {
        for (QAction* a : popup_->actions()) popup_->removeAction(a);
    }
    for (auto& [menu, part] : parts_) {
        QMenu* m = const_cast<QMenu*>(menu);
        m->setProperty(kBridgeProperty, QVariant());
        // deleteLater rather than delete, because this may run inside a handler of one of these
        // menus' signals.
        m->deleteLater();
    }
    for (auto& [item, node] : nodes_)
        if (node.action) node.action->deleteLater();
    for (auto& a : continuations_)
        if (a) a->deleteLater();
    nodes_.clear();
    parts_.clear();
    continuations_.clear();
    for (auto& s : shortcuts_)
        if (s) s->deleteLater();
    shortcuts_.clear();
    withShortcut_.clear();
    changedItems_.clear();
}

void TMenuBridge::Rebuild()
{
    const HiddenWhileChanging hidden(bar_);
    ReleaseQtObjects();
    // The flags are cleared after the release, which has also emptied changedItems_.
    structureDirty_ = false;
    allChanged_ = false;
    if (!menu_) return;
    if (menu_->IsMainMenu()) {
        if (bar_) {
            Fill(menu_->Items(), bar_, 0, BarEntries);
            SendStyleChange(bar_);
        }
    } else if (popup_) {
        Fill(menu_->Items(), popup_, 0, MenuEntries);
    }
    AddShortcuts(menu_->Items());
}

bool TMenuBridge::ShowsShortcutText(const TMenuItem* item) const
{
    // An owner-drawn item with an advanced draw handler paints its shortcut text itself.
    return !(menu_ && menu_->OwnerDraw() && item->OnAdvancedDrawItem());
}

void TMenuBridge::UpdateAction(QAction* action, const TMenuItem* item) const
{
    // A line has no text: the style would draw its "-" beside the line.
    QString text = item->IsLine() ? QString() : QStr(item->Caption());
    if (!item->IsLine() && item->ShortCut() && ShowsShortcutText(item)) {
        const std::string shortcut = rtl::ShortCutToText(item->ShortCut());
        if (!shortcut.empty()) text += QLatin1Char('\t') + QStr(shortcut);
    }
    if (action->text() != text) action->setText(text);
    action->setStatusTip(QStr(item->Hint()));
    action->setEnabled(item->Enabled());
    // Only checked or radio items become checkable, so a plain unchecked item shows no check mark.
    action->setCheckable(item->Checked() || item->RadioItem());
    action->setChecked(item->Checked());
    action->setVisible(item->Visible());
}

QAction* TMenuBridge::MakeAction(TMenuItem* item)
{
    auto* action = new QAction(this);
    // The item address is stored as an integer; ItemOf converts it back.
    action->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
    Node& node = nodes_[item];
    node.action = action;
    if (item->IsLine()) {
        action->setSeparator(true);
        UpdateAction(action, item);
        return action;
    }
    UpdateAction(action, item);
    // A group gets an empty submenu and no triggered connection; its OnClick runs from OpenSubmenu
    // instead.
    if (item->Count() > 0) {
        QMenu* menu = NewMenu(item, 0);
        action->setMenu(menu);
        node.submenu = menu;
    } else {
        // The item is looked up at trigger time, so a pending structure change makes the click do
        // nothing.
        connect(action, &QAction::triggered, this, Guarded(this, [this, action] {
            if (TMenuItem* target = ItemOf(action)) target->Click();
        }));
    }
    return action;
}

QMenu* TMenuBridge::NewMenu(TMenuItem* group, int first)
{
    // Parented to the window, not the bridge. It is recorded in parts_ so that a release deletes
    // it.
    auto* menu = new BridgeMenu(window_);
    menu->setStyle(TMenuStyle::Instance());
    menu->setSeparatorsCollapsible(false);
    menu->setProperty(kBridgeProperty, QVariant::fromValue<QObject*>(this));
    parts_[menu] = Part{group, first};
    connect(menu, &QMenu::aboutToShow, this, Guarded(this, [this, menu] { OpenSubmenu(menu); }));
    return menu;
}

QAction* TMenuBridge::MakeContinuation(TMenuItem* group, int first)
{
    auto* action = new QAction(QString::fromUtf8(ContinuationText), this);
    action->setMenu(NewMenu(group, first));
    continuations_.emplace_back(action);
    return action;
}

// Puts the entries of group from first on into container: at most limit of them, then, when
// more follow, a continuation entry whose menu takes the next ones.
void TMenuBridge::Fill(TMenuItem* group, QWidget* container, int first, int limit)
{
    // Example: with 1200 items, first 0 and limit 500, end is 500, giving 500 actions plus a
    // continuation at 500. That menu fills items 500 to 999 and chains another continuation for
    // items 1000 to 1199. When first equals Count, nothing is added.
    const int end = first + std::min(limit, group->Count() - first);
    QList<QAction*> actions;
    actions.reserve(end - first + 1);
    for (int i = first; i < end; ++i) actions.append(MakeAction(group->Items(i)));
    if (end < group->Count()) actions.append(MakeContinuation(group, end));
    container->addActions(actions);
}

void TMenuBridge::OpenSubmenu(QMenu* menu)
{
    // A pending structure change is applied first. It may release this very menu, and then parts_
    // no longer holds it and the call returns.
    if (structureDirty_) Sync();
    auto it = parts_.find(menu);
    if (it == parts_.end()) return;
    // Copied because Fill inserts new parts_ entries, and a rehash would invalidate the iterator.
    const Part part = it->second;
    if (!part.populated) {
        it->second.populated = true;
        Fill(part.group, menu, part.first, MenuEntries);
    }
    // The platform runs a group's OnClick each time its submenu opens.
    if (part.first == 0) part.group->Click();
}

void TMenuBridge::PopulateAll()
{
    Sync();
    // Filling creates new unpopulated parts for nested groups and continuations, so the loop
    // repeats until none remain. Pending entries are collected first because Fill inserts into
    // parts_.
    for (;;) {
        std::vector<std::pair<QMenu*, Part>> pending;
        for (auto& [menu, part] : parts_)
            if (!part.populated) pending.emplace_back(const_cast<QMenu*>(menu), part);
        if (pending.empty()) break;
        for (auto& [menu, part] : pending) {
            parts_[menu].populated = true;
            Fill(part.group, menu, part.first, MenuEntries);
        }
    }
}

void TMenuBridge::SetShortcutContext(Qt::ShortcutContext context)
{
    shortcutContext_ = context;
    structureDirty_ = true;
    Schedule();
}

void TMenuBridge::AddShortcuts(TMenuItem* root)
{
    // Without a window, no shortcuts are registered.
    if (!window_) return;
    // The first entry in menu order that carries a key keeps it, as the platform's menus do;
    // Qt would otherwise take two actions with one key as ambiguous and run neither.
    QSet<QKeySequence> taken;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* item) {
        for (int i = 0; i < item->Count(); ++i) {
            TMenuItem* child = item->Items(i);
            // An item without a key gets an empty sequence, which the next check skips.
            const QKeySequence keys = child->ShortCut() ? KeySequenceFromShortCut(child->ShortCut()) : QKeySequence();
            if (!keys.isEmpty() && !taken.contains(keys)) {
                taken.insert(keys);
                auto* action = new QAction(window_);
                action->setShortcut(keys);
                action->setShortcutContext(shortcutContext_);
                action->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(child)));
                window_->addAction(action);
                connect(action, &QAction::triggered, this, Guarded(this, [this, action] {
                    if (TMenuItem* target = ItemOf(action)) target->Click();
                }));
                shortcuts_.emplace_back(action);
                withShortcut_.insert(child);
            }
            // Recurses depth-first into every child in menu order, including items without keys.
            walk(child);
        }
    };
    walk(root);
}

TMenuItem* TMenuBridge::ItemOf(const QAction* action) const
{
    // Returns nullptr while a rebuild is pending or the menu is gone, because an action's stored
    // address may then be stale.
    if (!action || structureDirty_ || !menu_) return nullptr;
    const QVariant data = action->data();
    if (!data.canConvert<quintptr>()) return nullptr;
    return reinterpret_cast<TMenuItem*>(data.value<quintptr>());
}

QAction* TMenuBridge::ActionOf(const TMenuItem* item) const
{
    auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : it->second.action;
}

QMenu* TMenuBridge::SubMenuOf(const TMenuItem* item) const
{
    auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : it->second.submenu;
}

std::vector<QAction*> TMenuBridge::ShortcutActions() const
{
    std::vector<QAction*> out;
    for (const auto& s : shortcuts_)
        if (s) out.push_back(s);
    return out;
}

TMenuItem* TMenuBridge::ItemOfStyleObject(const QObject* object)
{
    const auto* action = qobject_cast<const QAction*>(object);
    if (!action) return nullptr;
    // Shortcut actions belong to the window and yield nullptr here. Continuation actions carry no
    // item data, so ItemOf returns nullptr for them.
    const auto* bridge = qobject_cast<const TMenuBridge*>(action->parent());
    return bridge ? bridge->ItemOf(action) : nullptr;
}

bool TMenuBridge::IsOwnerDrawn(const QWidget* widget)
{
    if (!widget) return false;
    // Reads the back pointer set by MenuBar, PopupMenu or NewMenu. Widgets without it yield false.
    const auto* bridge = qobject_cast<const TMenuBridge*>(widget->property(kBridgeProperty).value<QObject*>());
    return bridge && bridge->menu_ && bridge->menu_->OwnerDraw();
}

} // namespace ui
