// The flat menu: paints the menus assigned to it in a flat style. It turns on the menus'
// owner drawing and installs its measure and draw handlers on every entry that has none of
// its own; entries added later are hooked by HookMenuItem.
#pragma once
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Menus.h"

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TFlatMenu;
class TMenuCollection;

class TMenuCollectionItem {
public:
    explicit TMenuCollectionItem(TMenuCollection& Collection);
    ~TMenuCollectionItem();  // unhooks its menu
    TMenuCollectionItem(const TMenuCollectionItem&) = delete;
    TMenuCollectionItem& operator=(const TMenuCollectionItem&) = delete;

    ui::TMenu* Menu() const { return FMenu; }
    void SetMenu(ui::TMenu* Value);
    void ApplyToMenu(ui::TMenu* Menu, bool Enable);
    TFlatMenu& FlatMenu() const;
    std::string GetDisplayName() const;
    void AssignTo(TMenuCollectionItem& Dest) const;

private:
    TMenuCollection& FCollection;
    ui::TMenu* FMenu = nullptr;
};

class TMenuCollection {
public:
    explicit TMenuCollection(TFlatMenu& AFlatMenu);
    ~TMenuCollection();

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuCollectionItem* GetItem(int Index) const;  // "List index out of bounds (%d)"
    TMenuCollectionItem* Items(int Index) const { return GetItem(Index); }
    TMenuCollectionItem* Add();
    void Delete(int Index);
    void Clear();
    // Copies the menus of another collection, each applied as SetMenu does.
    void Assign(const TMenuCollection& Source);
    // Deletes every item whose menu is AComponent.
    void RemoveMenu(ui::TMenu* AComponent);
    TFlatMenu& GetOwner() const { return FFlatMenu; }
    bool Refers(const ui::TMenu* Menu) const;

private:
    TFlatMenu& FFlatMenu;
    std::vector<std::unique_ptr<TMenuCollectionItem>> FItems;
};

class TFlatMenu : private ui::TMenuObserver {
public:
    // Marker caption of an entry that shows its Bitmap alone.
    static constexpr const char* ImageOnlyCaption = "FLAT_MENU_IMAGE_ONLY";

    TFlatMenu();
    ~TFlatMenu() override;  // unhooks every assigned menu; their OwnerDraw stays on
    TFlatMenu(const TFlatMenu&) = delete;
    TFlatMenu& operator=(const TFlatMenu&) = delete;

    // Properties: every write measures and repaints the assigned menus again.
    TMenuCollection& AssignedMenus() { return *FAssignedMenus; }
    void SetAssignedMenus(const TMenuCollection& Value) { FAssignedMenus->Assign(Value); }
    const ui::TFont& FontActive() const { return FFontActive; }
    void SetFontActive(const ui::TFont& Value);
    const ui::TFont& FontNormal() const { return FFontNormal; }
    void SetFontNormal(const ui::TFont& Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value) { SetInt(FLeftMargin, Value); }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value) { SetInt(FRightMargin, Value); }
    int TextVertMargin() const { return FTextVertMargin; }
    void SetTextVertMargin(int Value) { SetInt(FTextVertMargin, Value); }
    ui::TColor FocusedFace() const { return FFocusedFace; }
    void SetFocusedFace(ui::TColor Value) { SetColor(FFocusedFace, Value); }
    ui::TColor LineColor() const { return FLineColor; }
    void SetLineColor(ui::TColor Value) { SetColor(FLineColor, Value); }
    ui::TColor NormalFace() const { return FNormalFace; }
    void SetNormalFace(ui::TColor Value) { SetColor(FNormalFace, Value); }
    ui::TColor DownFace() const { return FDownFace; }
    void SetDownFace(ui::TColor Value) { SetColor(FDownFace, Value); }
    bool LinuxStyle() const { return FLinuxStyle; }
    void SetLinuxStyle(bool Value);
    ui::TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(ui::TColor Value) { SetColor(FHighlightColor, Value); }
    ui::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(ui::TColor Value) { SetColor(FShadowColor, Value); }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    int ShortcutDelimiter() const { return FShortcutDelimiter; }
    void SetShortcutDelimiter(int Value) { SetInt(FShortcutDelimiter, Value); }
    int TopActiveSize() const { return FTopActiveSize; }
    void SetTopActiveSize(int Value) { SetInt(FTopActiveSize, Value); }
    int TopNormalSize() const { return FTopNormalSize; }
    void SetTopNormalSize(int Value) { SetInt(FTopNormalSize, Value); }
    int DecreaseTopItemWidth() const { return FDecreaseTopItemWidth; }
    void SetDecreaseTopItemWidth(int Value) { SetInt(FDecreaseTopItemWidth, Value); }

    // Installs (Enable) or removes this flat menu's handlers on Item and all its sub-entries;
    // handlers of other code are never replaced or removed.
    void HookMenuItem(ui::TMenuItem* Item, bool Enable);
    void RefreshMenus();
    void RefreshItem(ui::TMenuItem* Item);
    void FontChanged() { RefreshMenus(); }
    // A menu is being destroyed: its collection items go.
    void Notification(ui::TMenu* AComponent);

    // The handlers.
    void MenuMeasureItem(ui::TMenuItem* Sender, ui::TCanvas& ACanvas, int& Width, int& Height);
    void MenuAdvancedDrawItem(ui::TMenuItem* Sender, ui::TCanvas& ACanvas, const ui::TRect& ARect,
                              ui::TOwnerDrawState State);
    bool IsTopLevelItem(const ui::TMenuItem* Item) const;
    int ItemMargin(const ui::TMenuItem* Item, bool Left) const;

    // The font family that text is drawn with: Name when installed, else the desktop's font.
    static std::string InstalledFontName(const std::string& Name);

private:
    friend class TMenuCollectionItem;

    struct TMeasure {
        ui::TMenuItem* Item;
        ui::TCanvas& Canvas;
        int& Width;
        int& Height;
    };
    struct TDraw {
        ui::TMenuItem* Item;
        ui::TCanvas& Canvas;
        ui::TRect Inner;
        ui::TOwnerDrawState State;
        ui::TColor Face;
        bool Top;
        bool Down;
        bool Focused;
    };

    void MeasureItemText(TMeasure& M, const ui::TFont& Font, const std::string& Text, int Size);
    void DrawItemText(TDraw& D, int X, std::string Text, bool RightAlign, bool Enabled);
    bool DrawItemGlyph(ui::TMenuItem* Item, const ui::TRect& Rect, ui::TCanvas& Canvas, ui::TColor Face,
                       bool ImageOnly, bool MeasureOnly);
    void SetCanvasFont(ui::TCanvas& Canvas, const ui::TFont& Font) const;

    void SetInt(int& Field, int Value);
    void SetColor(ui::TColor& Field, ui::TColor Value);
    void Watch(ui::TMenu* Menu);
    void Unwatch(ui::TMenu* Menu);
    void MenuChanged(ui::TMenu&, ui::TMenuItem*, ui::TMenuChange) override {}
    void MenuDestroying(ui::TMenu& Menu) override { Notification(&Menu); }

    QImage FBitmap;
    ui::TFont FFontActive;
    ui::TFont FFontNormal;
    int FRightMargin = 5;
    int FLeftMargin = 16;
    ui::TColor FDownFace = 12965593;
    ui::TColor FNormalFace = ui::clBtnFace;
    ui::TColor FLineColor = 8623776;
    ui::TColor FFocusedFace = 14805739;
    int FTextVertMargin = 2;
    std::unique_ptr<TMenuCollection> FAssignedMenus;
    bool FLinuxStyle = false;
    ui::TColor FShadowColor = ui::clBlack;
    ui::TColor FHighlightColor = ui::clWhite;
    bool FActive = true;
    int FShortcutDelimiter = 0;
    int FTopActiveSize = 0;
    int FTopNormalSize = 0;
    int FDecreaseTopItemWidth = 3;
    std::vector<ui::TMenu*> FWatched;
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
