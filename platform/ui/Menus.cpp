/*
 * Maintains the menu item tree and its notification path. Property setters, structural edits and
 * the measure and draw handler setters call Changed. Changed climbs parent_ links to the root
 * item, reads the TMenu stored there and passes the change to the observers through Notify. TMenu
 * holds the root item directly, and each item owns its sub-items through unique_ptr, so Extract
 * and Remove hand ownership back to the caller. With more than one observer, Notify copies the
 * list before calling and skips any observer removed in the meantime.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

namespace ui {

int TImageList::Add(std::shared_ptr<TBitmap> image)
{
    images_.push_back(std::move(image));
    // The new image's index is the old count, so the first Add returns 0.
    return Count() - 1;
}

std::shared_ptr<TBitmap> TImageList::Get(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return images_[static_cast<size_t>(index)];
}

TMenuItem::TMenuItem() = default;

TMenuItem::~TMenuItem() = default;

TMenu* TMenuItem::GetParentMenu() const
{
    // Only the root item has menu_ set, so an item in a detached subtree gets nullptr and its
    // changes notify nobody.
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

void TMenuItem::Changed(TMenuChange change)
{
    if (TMenu* menu = GetParentMenu()) menu->Notify(this, change);
}

// A write equal to the current value returns early, so repeating a write notifies only once;
// strings are compared by content.
#define ZT_MENU_SETTER(Name, field, Type)              \
    void TMenuItem::Set##Name(Type value)              \
    {                                                  \
        if (field == value) return;                    \
        field = value;                                 \
        Changed(TMenuChange::Properties);              \
    }

ZT_MENU_SETTER(Caption, caption_, const std::string&)
ZT_MENU_SETTER(Hint, hint_, const std::string&)
ZT_MENU_SETTER(ShortCut, shortCut_, uint16_t)
ZT_MENU_SETTER(ImageIndex, imageIndex_, int)
ZT_MENU_SETTER(Enabled, enabled_, bool)
ZT_MENU_SETTER(Checked, checked_, bool)
ZT_MENU_SETTER(RadioItem, radioItem_, bool)
ZT_MENU_SETTER(Default, default_, bool)
ZT_MENU_SETTER(Visible, visible_, bool)
#undef ZT_MENU_SETTER

void TMenuItem::SetBitmap(std::shared_ptr<TBitmap> value)
{
    // Unlike the macro setters, this notifies even when the same pointer is set again.
    bitmap_ = std::move(value);
    Changed(TMenuChange::Properties);
}

void TMenuItem::SetOnClick(TNotifyEvent code, const void* owner)
{
    // Replacing the click handler sends no notification, unlike the measure and draw handlers
    // below.
    onClick_ = {std::move(code), owner};
}

void TMenuItem::SetOnMeasureItem(TMenuMeasureItemEvent code, const void* owner)
{
    onMeasure_ = {std::move(code), owner};
    Changed(TMenuChange::Properties);
}

void TMenuItem::SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent code, const void* owner)
{
    onDraw_ = {std::move(code), owner};
    Changed(TMenuChange::Properties);
}

void TMenuItem::Click()
{
    // Disabled items, and items without a click handler, ignore Click; Visible is not checked.
    if (!enabled_ || !onClick_) return;
    // A copy, so that a handler may replace or clear the item's handler while it runs.
    TNotifyEvent code = onClick_.Code;
    code(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    // An item with no sub-items raises EMenuError instead of the list error, even for index 0.
    if (items_.empty()) throw EMenuError("Menu index out of range");
    if (index < 0 || index >= Count()) rtl::RaiseListError(index);
    return items_[static_cast<size_t>(index)].get();
}

void TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item)
{
    if (!item) return;
    // An item that already has a parent, or a menu's root item, is refused. The Structure change
    // is reported for this item, not for the inserted one.
    if (item->parent_ || item->menu_) throw EMenuError("Menu inserted twice");
    // index may equal Count, which appends.
    if (index < 0 || index > Count()) rtl::RaiseListError(index);
    item->parent_ = this;
    items_.insert(items_.begin() + index, std::move(item));
    Changed(TMenuChange::Structure);
}

std::unique_ptr<TMenuItem> TMenuItem::Extract(int index)
{
    // Called only for its range checks; the result is discarded.
    Items(index);  // the index errors
    std::unique_ptr<TMenuItem> item = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    // Clearing the parent link lets the item be inserted again and stops its changes from reaching
    // this menu.
    item->parent_ = nullptr;
    Changed(TMenuChange::Structure);
    return item;
}

std::unique_ptr<TMenuItem> TMenuItem::Remove(TMenuItem* item)
{
    int index = IndexOf(item);
    if (index < 0) return nullptr;
    return Extract(index);
}

void TMenuItem::Clear()
{
    if (items_.empty()) return;
    // The sub-items are freed without notifications of their own; one Structure change is sent for
    // this item.
    items_.clear();
    Changed(TMenuChange::Structure);
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    // The parent check returns -1 for items of other parents before any scan.
    if (!item || item->parent_ != this) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

TMenu::TMenu(std::string name, std::string ownerName) : name_(std::move(name)), ownerName_(std::move(ownerName))
{
    // Marks the root so that GetParentMenu, called from any item in the tree, finds this menu.
    items_.menu_ = this;
}

TMenu::~TMenu()
{
    // The copy lets an observer detach itself during MenuDestroying, and the find skips observers
    // that an earlier one removed.
    std::vector<TMenuObserver*> observers = observers_;
    for (TMenuObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->MenuDestroying(*this);
    observers_.clear();
    items_.menu_ = nullptr;  // the items go without notifications
}

void TMenu::SetOwnerDraw(bool value)
{
    if (ownerDraw_ == value) return;
    ownerDraw_ = value;
    Notify(nullptr, TMenuChange::Menu);
}

void TMenu::SetImages(TImageList* value)
{
    if (images_ == value) return;
    images_ = value;
    Notify(nullptr, TMenuChange::Menu);
}

void TMenu::AddObserver(TMenuObserver* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TMenu::RemoveObserver(TMenuObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TMenu::Notify(TMenuItem* item, TMenuChange change)
{
    if (observers_.empty()) return;
    // A single observer is called directly, without copying the list.
    if (observers_.size() == 1) {
        observers_.front()->MenuChanged(*this, item, change);
        return;
    }
    std::vector<TMenuObserver*> observers = observers_;
    for (TMenuObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->MenuChanged(*this, item, change);
}

std::string StripHotkey(const std::string& caption)
{
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // '&&' emits one '&' and skips the second; a lone '&' is dropped. '&&Save &As' becomes
            // '&Save As'.
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace ui
