// Menus after the class library's: a tree of menu items under a main menu or a popup menu.
// The tree is plain data with change and destruction notifications; the Qt bridge
// (MenuBridge.h) mirrors it into a menu bar and its menus, and the owner-draw handlers of the
// items are called by the bridge's style (MenuStyle.h). No Qt here.
#pragma once
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TCanvas;
class TBitmap;
class TMenu;
class TMenuItem;

// "Menu index out of range" and the other errors of the menu classes.
class EMenuError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EMenuError"; }
};

// Owner-draw state flags, as the platform passes them to a draw handler.
using TOwnerDrawState = unsigned;
enum : unsigned {
    odSelected = 1,
    odGrayed = 2,
    odDisabled = 4,
    odChecked = 8,
    odFocused = 16,
    odDefault = 32,
    odHotLight = 64,
    odInactive = 128,
    odNoAccel = 256,
};

using TNotifyEvent = std::function<void(TMenuItem* Sender)>;
using TMenuMeasureItemEvent = std::function<void(TMenuItem* Sender, TCanvas& ACanvas, int& Width, int& Height)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TMenuItem* Sender, TCanvas& ACanvas, const TRect& ARect, TOwnerDrawState State)>;

// An event handler together with the object that installed it, so that an installer can
// later remove exactly its own handlers.
template <class Fn>
struct TMenuHandler {
    Fn Code;
    const void* Owner = nullptr;
    explicit operator bool() const { return static_cast<bool>(Code); }
};

// A list of equally sized pictures, addressed by index (pictures not owned exclusively).
class TImageList {
public:
    int Count() const { return static_cast<int>(images_.size()); }
    int Add(std::shared_ptr<TBitmap> image);               // index of the new picture
    std::shared_ptr<TBitmap> Get(int index) const;         // nullptr outside the list
    void Clear() { images_.clear(); }
    int Width = 16;
    int Height = 16;

private:
    std::vector<std::shared_ptr<TBitmap>> images_;
};

enum class TMenuChange {
    Structure,   // items were inserted, removed or moved below the given item
    Properties,  // the given item's caption, state, shortcut, picture or handlers changed
    Menu,        // the menu's own settings (OwnerDraw, Images) changed; item is null
};

// Told of every change of a menu and of its destruction.
class TMenuObserver {
public:
    virtual ~TMenuObserver() = default;
    virtual void MenuChanged(TMenu& menu, TMenuItem* item, TMenuChange change) = 0;
    virtual void MenuDestroying(TMenu& menu) = 0;
};

class TMenuItem {
public:
    TMenuItem();
    ~TMenuItem();  // frees the sub-items
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Properties; every write of a different value notifies the menu.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    uint16_t ShortCut() const { return shortCut_; }
    void SetShortCut(uint16_t value);
    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t value) { tag_ = value; }  // no notification: nothing shows it
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool value);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    const std::shared_ptr<TBitmap>& Bitmap() const { return bitmap_; }
    void SetBitmap(std::shared_ptr<TBitmap> value);

    // A separator is an item whose caption is "-".
    bool IsLine() const { return caption_ == "-"; }

    // Handlers, each with the object that installed it (nullptr: the form or plain code).
    const TMenuHandler<TNotifyEvent>& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent code, const void* owner = nullptr);
    const TMenuHandler<TMenuMeasureItemEvent>& OnMeasureItem() const { return onMeasure_; }
    void SetOnMeasureItem(TMenuMeasureItemEvent code, const void* owner = nullptr);
    const TMenuHandler<TAdvancedMenuDrawItemEvent>& OnAdvancedDrawItem() const { return onDraw_; }
    void SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent code, const void* owner = nullptr);

    // Runs OnClick when the item is enabled.
    void Click();

    // Sub-items. Items(i) raises "Menu index out of range" when the item has no sub-items and
    // "List index out of bounds (%d)" for another bad index; so do Delete and Extract.
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    void Insert(int index, std::unique_ptr<TMenuItem> item);  // 0..Count, else list error
    void Add(std::unique_ptr<TMenuItem> item) { Insert(Count(), std::move(item)); }
    std::unique_ptr<TMenuItem> Extract(int index);             // taken out, not freed
    std::unique_ptr<TMenuItem> Remove(TMenuItem* item);        // nullptr when not a sub-item
    void Delete(int index) { Extract(index); }                 // taken out and freed
    void Clear();                                              // frees every sub-item
    int IndexOf(const TMenuItem* item) const;                  // -1 when not a sub-item
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    // The menu the item belongs to (through its chain of parents), or nullptr.
    TMenu* GetParentMenu() const;

private:
    friend class TMenu;
    void Changed(TMenuChange change);

    std::string caption_;
    std::string hint_;
    uint16_t shortCut_ = 0;
    intptr_t tag_ = 0;
    int imageIndex_ = -1;
    bool enabled_ = true;
    bool checked_ = false;
    bool radioItem_ = false;
    bool default_ = false;
    bool visible_ = true;
    std::shared_ptr<TBitmap> bitmap_;
    TMenuHandler<TNotifyEvent> onClick_;
    TMenuHandler<TMenuMeasureItemEvent> onMeasure_;
    TMenuHandler<TAdvancedMenuDrawItemEvent> onDraw_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
};

// A menu: a root item whose sub-items are the entries (the bar's entries for a main menu).
class TMenu {
public:
    explicit TMenu(std::string name = {}, std::string ownerName = {});
    virtual ~TMenu();  // tells the observers first, then frees the items
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* Items() { return &items_; }
    const TMenuItem* Items() const { return &items_; }
    virtual bool IsMainMenu() const = 0;

    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* value);  // not owned

    // The component name and the name of the form that owns the menu (may be empty).
    const std::string& Name() const { return name_; }
    const std::string& OwnerName() const { return ownerName_; }

    void AddObserver(TMenuObserver* observer);
    void RemoveObserver(TMenuObserver* observer);
    void Notify(TMenuItem* item, TMenuChange change);

private:
    TMenuItem items_;
    bool ownerDraw_ = false;
    TImageList* images_ = nullptr;
    std::string name_;
    std::string ownerName_;
    std::vector<TMenuObserver*> observers_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    bool IsMainMenu() const override { return true; }
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    bool IsMainMenu() const override { return false; }
};

// The caption without its "&" hotkey markers ("&&" stands for one "&").
std::string StripHotkey(const std::string& caption);

} // namespace ui
