/*
 * Draws menus in a flat style by taking over how their items are measured and painted. A
 * collection holds the menus this component is given. Each collection item hooks this component's
 * measure and draw handlers into every entry of its menu, recursively. It also asks the component
 * to observe that menu, so a menu reported through Notification drops out of the collection. The
 * setters store a value and refresh every assigned menu. Measuring and drawing share FBitmap:
 * DrawItemGlyph leaves the glyph it chose there, and MenuMeasureItem reads its height.
 */
#include "menu/FlatMenu.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/KeyNames.h"
#include "platform/rtl/Text.h"
#include "platform/ui/QtText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

using ui::TCanvas;
using ui::TColor;
using ui::TMenuItem;
using ui::TRect;

namespace {

// The check mark of checked entries without a glyph: 7 x 7 pixels.
constexpr const char* kCheckMark[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

// A one-pixel frame along the edges of r: the left edge from the bottom up and the top edge
// in topLeft, then the right edge downwards and the bottom edge in bottomRight.
void Frame3D(TCanvas& c, const TRect& r, TColor topLeft, TColor bottomRight)
{
    c.Pen.Width = 1;
    c.Pen.Color = topLeft;
    // Right and Bottom are exclusive, so the lines run along Right - 1 and Bottom - 1 and the
    // frame stays inside r.
    c.MoveTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Right - 1, r.Top);
    c.Pen.Color = bottomRight;
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left, r.Bottom - 1);
}

// The colour of text drawn on a face. The desktop's colours go together: its text colours on
// its own faces. On a face of the menu's own, fixed colours the desktop's text colours would
// follow the desktop's palette (light text on a light face under a dark palette), so there the
// designed values stand in for them: dark text, white and grey for the embossed copies.
TColor TextColorOn(TColor face, TColor color)
{
    // On a face taken from the desktop's palette the desktop's own text colours already fit, so
    // they pass through unchanged.
    if (ui::IsSystemColor(face)) return color;
    switch (color) {
    case ui::clWindowText:
    case ui::clMenuText:
    case ui::clBtnText: return ui::clBlack;
    case ui::clBtnHighlight: return ui::clWhite;
    case ui::clBtnShadow:
    case ui::clGrayText: return ui::clGray;
    default: return color;
    }
}

// The glyph with its own transparent colour (its bottom-left pixel) laid on the face colour.
QImage OnFace(const QImage& glyph, TColor face)
{
    // The result is RGB32 and so opaque: every keyed-out pixel shows the face colour.
    QImage out(glyph.size(), QImage::Format_RGB32);
    out.fill(ui::ToQColor(face));
    QImage masked = glyph.convertToFormat(QImage::Format_ARGB32);
    // Glyphs that carry alpha keep their own transparency. Only opaque ones are keyed: for a 16 x
    // 16 glyph, every pixel equal to the one at (0, 15) becomes fully transparent.
    if (!glyph.hasAlphaChannel()) {
        const QRgb key = masked.pixel(0, masked.height() - 1);
        for (int y = 0; y < masked.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if (line[x] == key) line[x] = 0;
        }
    }
    QPainter p(&out);
    p.drawImage(0, 0, masked);
    return out;
}

} // namespace

// ---- the collection ----

TMenuCollectionItem::TMenuCollectionItem(TMenuCollection& Collection) : FCollection(Collection) {}

// FMenu is cleared before Unwatch so that Refers no longer counts this item. The menu stays
// observed only while another item still names it.
TMenuCollectionItem::~TMenuCollectionItem()
{
    ui::TMenu* menu = FMenu;
    ApplyToMenu(menu, false);
    FMenu = nullptr;
    FlatMenu().Unwatch(menu);
}

TFlatMenu& TMenuCollectionItem::FlatMenu() const { return FCollection.GetOwner(); }

void TMenuCollectionItem::ApplyToMenu(ui::TMenu* Menu, bool Enable)
{
    // A null menu is a no-op, so callers can pass an empty FMenu.
    if (!Menu) return;
    FlatMenu().HookMenuItem(Menu->Items(), Enable);
    // Watch ignores a menu that is already observed, so hooking a menu twice still registers one
    // observer.
    if (Enable) FlatMenu().Watch(Menu);
}

void TMenuCollectionItem::SetMenu(ui::TMenu* Value)
{
    // The old menu is unhooked and FMenu replaced before Unwatch runs, otherwise Refers would
    // still find this item holding the old menu and keep it observed.
    ui::TMenu* old = FMenu;
    ApplyToMenu(old, false);
    FMenu = Value;
    FlatMenu().Unwatch(old);
    ApplyToMenu(Value, FlatMenu().Active());
    // The menu is watched even while inactive, so its Notification still removes it from the
    // collection.
    if (FMenu) {
        FlatMenu().Watch(FMenu);
        FMenu->SetOwnerDraw(FlatMenu().Active());
    }
}

std::string TMenuCollectionItem::GetDisplayName() const
{
    if (!FMenu) return "Add a menu";
    if (FMenu->OwnerName().empty()) return FMenu->Name();
    return FMenu->OwnerName() + "." + FMenu->Name();
}

void TMenuCollectionItem::AssignTo(TMenuCollectionItem& Dest) const { Dest.SetMenu(FMenu); }

TMenuCollection::TMenuCollection(TFlatMenu& AFlatMenu) : FFlatMenu(AFlatMenu) {}

TMenuCollection::~TMenuCollection() { Clear(); }

TMenuCollectionItem* TMenuCollection::GetItem(int Index) const
{
    // Any index outside 0..Count()-1 raises through RaiseListError instead of reading the vector.
    if (Index < 0 || Index >= Count()) rtl::RaiseListError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

TMenuCollectionItem* TMenuCollection::Add()
{
    FItems.push_back(std::make_unique<TMenuCollectionItem>(*this));
    return FItems.back().get();
}

void TMenuCollection::Delete(int Index)
{
    // Called only for its range check, so a bad index raises before anything is moved.
    GetItem(Index);
    // Out of the list first, so that the item's unhooking sees the collection without it.
    std::unique_ptr<TMenuCollectionItem> item = std::move(FItems[static_cast<size_t>(Index)]);
    // The unhooking item's destructor runs when item leaves scope at the closing brace, after the
    // erase.
    FItems.erase(FItems.begin() + Index);
}

// Deleting from the end keeps the remaining indices valid. Each deletion unhooks that item's menu.
void TMenuCollection::Clear()
{
    while (!FItems.empty()) Delete(Count() - 1);
}

void TMenuCollection::Assign(const TMenuCollection& Source)
{
    // Without this guard Clear would empty the source before it is copied.
    if (&Source == this) return;
    Clear();
    // AssignTo goes through SetMenu, so each copy hooks and watches its menu just as a newly set
    // one would.
    for (int i = 0; i < Source.Count(); ++i) Source.GetItem(i)->AssignTo(*Add());
}

void TMenuCollection::RemoveMenu(ui::TMenu* AComponent)
{
    // i advances only when nothing was deleted, because Delete shifts the next item into slot i.
    for (int i = 0; i < Count();) {
        if (FItems[static_cast<size_t>(i)]->Menu() == AComponent) Delete(i);
        else ++i;
    }
}

bool TMenuCollection::Refers(const ui::TMenu* Menu) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& item) { return item && item->Menu() == Menu; });
}

// ---- the component ----

TFlatMenu::TFlatMenu()
{
    // The collection keeps a reference to this component, so it is built first.
    FAssignedMenus = std::make_unique<TMenuCollection>(*this);
    FFontActive.Name = "Arial";
    FFontActive.Style = ui::fsBold;
    FFontNormal.Name = "Arial";
    // Top-level sizes start equal to the fonts' own sizes.
    FTopActiveSize = FFontActive.Size;
    FTopNormalSize = FFontNormal.Size;
}

TFlatMenu::~TFlatMenu()
{
    // unique_ptr::reset nulls FAssignedMenus before destroying the collection. The items' Unwatch
    // calls therefore skip the Refers check and remove every menu. The loop then releases anything
    // still observed.
    FAssignedMenus.reset();
    for (ui::TMenu* menu : FWatched) menu->RemoveObserver(this);
}

void TFlatMenu::Watch(ui::TMenu* Menu)
{
    // A menu named by several items is still observed only once.
    if (!Menu || std::find(FWatched.begin(), FWatched.end(), Menu) != FWatched.end()) return;
    FWatched.push_back(Menu);
    Menu->AddObserver(this);
}

void TFlatMenu::Unwatch(ui::TMenu* Menu)
{
    // A menu that another collection item still names stays watched.
    if (!Menu || (FAssignedMenus && FAssignedMenus->Refers(Menu))) return;
    auto it = std::find(FWatched.begin(), FWatched.end(), Menu);
    if (it == FWatched.end()) return;
    FWatched.erase(it);
    Menu->RemoveObserver(this);
}

void TFlatMenu::Notification(ui::TMenu* AComponent)
{
    // Every item naming the menu is deleted, which also unhooks it, before the menu leaves the
    // watch list.
    if (FAssignedMenus) FAssignedMenus->RemoveMenu(AComponent);
    auto it = std::find(FWatched.begin(), FWatched.end(), AComponent);
    if (it != FWatched.end()) {
        FWatched.erase(it);
        AComponent->RemoveObserver(this);
    }
}

void TFlatMenu::SetInt(int& Field, int Value)
{
    // Each setter stores the value and then refreshes all assigned menus so they pick it up.
    Field = Value;
    RefreshMenus();
}

void TFlatMenu::SetColor(TColor& Field, TColor Value)
{
    Field = Value;
    RefreshMenus();
}

void TFlatMenu::SetLinuxStyle(bool Value)
{
    FLinuxStyle = Value;
    RefreshMenus();
}

void TFlatMenu::SetFontActive(const ui::TFont& Value)
{
    FFontActive = Value;
    FontChanged();
}

void TFlatMenu::SetFontNormal(const ui::TFont& Value)
{
    FFontNormal = Value;
    FontChanged();
}

void TFlatMenu::SetActive(bool Value)
{
    // Items without a menu are skipped. Every other menu gets owner-draw and the handlers switched
    // together.
    FActive = Value;
    for (int i = 0; i < FAssignedMenus->Count(); ++i) {
        ui::TMenu* menu = FAssignedMenus->GetItem(i)->Menu();
        if (!menu) continue;
        menu->SetOwnerDraw(Value);
        HookMenuItem(menu->Items(), Value);
    }
    RefreshMenus();
}

void TFlatMenu::HookMenuItem(TMenuItem* Item, bool Enable)
{
    if (!Item) return;
    if (Enable) {
        // The handlers hold only a weak reference to FAlive, so once that shared value is gone
        // they do nothing rather than call into this component.
        std::weak_ptr<int> alive = FAlive;
        // A handler already present is kept. This component only fills empty slots.
        if (!Item->OnMeasureItem()) {
            Item->SetOnMeasureItem(
                [this, alive](TMenuItem* s, TCanvas& c, int& w, int& h) {
                    if (alive.lock()) MenuMeasureItem(s, c, w, h);
                },
                this);
            // This is the same empty-and-restore caption round trip that RefreshItem uses.
            const std::string caption = Item->Caption();
            Item->SetCaption("");
            Item->SetCaption(caption);
        }
        if (!Item->OnAdvancedDrawItem()) {
            Item->SetOnAdvancedDrawItem(
                [this, alive](TMenuItem* s, TCanvas& c, const TRect& r, ui::TOwnerDrawState st) {
                    if (alive.lock()) MenuAdvancedDrawItem(s, c, r, st);
                },
                this);
        }
    } else {
        // Only handlers whose Owner is this component are removed. Handlers set by others stay.
        if (Item->OnAdvancedDrawItem() && Item->OnAdvancedDrawItem().Owner == this) Item->SetOnAdvancedDrawItem(nullptr);
        if (Item->OnMeasureItem() && Item->OnMeasureItem().Owner == this) {
            Item->SetOnMeasureItem(nullptr);
            const std::string caption = Item->Caption();
            Item->SetCaption("");
            Item->SetCaption(caption);
        }
    }
    // The walk recurses through all submenus, so every entry below the root is hooked or unhooked.
    for (int i = 0; i < Item->Count(); ++i) HookMenuItem(Item->Items(i), Enable);
}

void TFlatMenu::RefreshItem(TMenuItem* Item)
{
    const std::string caption = Item->Caption();
    Item->SetCaption("");
    Item->SetCaption(caption);
    for (int i = 0; i < Item->Count(); ++i) RefreshItem(Item->Items(i));
}

void TFlatMenu::RefreshMenus()
{
    if (!FAssignedMenus) return;
    for (int i = 0; i < FAssignedMenus->Count(); ++i)
        if (ui::TMenu* menu = FAssignedMenus->GetItem(i)->Menu()) RefreshItem(menu->Items());
}

// ---- measuring and painting ----

bool TFlatMenu::IsTopLevelItem(const TMenuItem* Item) const
{
    // A top-level item is a direct child of a main menu's root item. Entries of popups and
    // submenus are not.
    const ui::TMenu* menu = Item ? Item->GetParentMenu() : nullptr;
    return menu && menu->IsMainMenu() && Item->Parent() == menu->Items();
}

int TFlatMenu::ItemMargin(const TMenuItem* Item, bool Left) const
{
    // Top-level items use the right margin on both sides. Others get FLeftMargin on the left.
    return (Left && !IsTopLevelItem(Item)) ? FLeftMargin : FRightMargin;
}

std::string TFlatMenu::InstalledFontName(const std::string& Name)
{
    // The cache is static, so it is shared by every instance and keyed by the requested name. An
    // empty name resolves to itself.
    static std::map<std::string, std::string> cache;
    auto it = cache.find(Name);
    if (it != cache.end()) return it->second;
    std::string resolved = Name;
    if (!Name.empty() && !QFontDatabase::hasFamily(ui::QStr(Name))) {
        // The family that the font matching picks for the name, else the desktop's font.
        QString family = QFontInfo(QFont(ui::QStr(Name))).family();
        // If font matching yields no installed family, the desktop's general font is used.
        if (!QFontDatabase::hasFamily(family)) family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
        resolved = ui::StdStr(family);
    }
    cache.emplace(Name, resolved);
    return resolved;
}

void TFlatMenu::SetCanvasFont(TCanvas& Canvas, const ui::TFont& Font) const
{
    Canvas.Font = Font;
    Canvas.Font.Name = InstalledFontName(Font.Name);
}

void TFlatMenu::MenuMeasureItem(TMenuItem* Sender, TCanvas& ACanvas, int& Width, int& Height)
{
    // Separators are always 5 pixels high, whatever the font.
    if (Sender->IsLine()) {
        Height = 5;
        return;
    }
    const std::string caption = ui::StripHotkey(Sender->Caption());
    if (caption == ImageOnlyCaption) {
        const auto& bitmap = Sender->Bitmap();
        const int w = bitmap ? bitmap->Width() : 0;
        const int h = bitmap ? bitmap->Height() : 0;
        // An image-only item takes the bitmap's size less 8 in width (never below 0) and plus 4 in
        // height. A 40 x 20 bitmap measures 32 x 24.
        Width = std::max(0, w - 8);
        Height = h + 4;
        return;
    }
    std::string text = caption;
    if (Sender->ShortCut() != 0) text += rtl::ShortCutToText(Sender->ShortCut());
    // Both fonts are measured and the larger result kept, so the entry fits whether it is drawn
    // active or normal.
    Width = 0;
    Height = 0;
    TMeasure m{Sender, ACanvas, Width, Height};
    MeasureItemText(m, FFontActive, text, FTopActiveSize);
    MeasureItemText(m, FFontNormal, text, FTopNormalSize);
    // A measure-only call leaves the chosen glyph in FBitmap. A 24-pixel glyph on an 18-pixel text
    // line raises Height to 28.
    if (DrawItemGlyph(Sender, TRect{0, 0, Width, Height}, ACanvas, 0, false, true) && FBitmap.height() + 4 > Height)
        Height = FBitmap.height() + 4;
}

void TFlatMenu::MeasureItemText(TMeasure& M, const ui::TFont& Font, const std::string& Text, int Size)
{
    SetCanvasFont(M.Canvas, Font);
    if (M.Item->Default()) M.Canvas.Font.Style |= ui::fsBold;
    const bool top = IsTopLevelItem(M.Item);
    // Top-level items use the size given for the top row instead of the font's own size.
    if (top) M.Canvas.Font.Size = Size;
    int w = M.Canvas.TextWidth(Text);
    // Top-level widths shrink by FDecreaseTopItemWidth. Other entries grow by both margins: text
    // 60 wide with margins 20 and 10 gives 90.
    if (top) w -= FDecreaseTopItemWidth;
    else w += FRightMargin + FLeftMargin;
    if (M.Item->ShortCut() != 0) w += FShortcutDelimiter;
    M.Width = std::max(M.Width, w);
    // The height is the text height plus FTextVertMargin above and below.
    M.Height = std::max(M.Height, M.Canvas.TextHeight(Text) + 2 * FTextVertMargin);
}

void TFlatMenu::MenuAdvancedDrawItem(TMenuItem* Sender, TCanvas& ACanvas, const TRect& ARect,
                                     ui::TOwnerDrawState State)
{
    const bool top = IsTopLevelItem(Sender);
    if (Sender->IsLine()) {
        ACanvas.Pen.Width = 1;
        ACanvas.Brush.Style = ui::TBrushStyle::bsSolid;
        ACanvas.Brush.Color = FNormalFace;
        ACanvas.FillRect(ARect);
        const int mid = ARect.Top + (ARect.Bottom - ARect.Top) / 2;
        ACanvas.Pen.Color = FLineColor;
        ACanvas.MoveTo(ARect.Left, mid - 1);
        ACanvas.LineTo(ARect.Right, mid - 1);
        ACanvas.MoveTo(ARect.Left, mid + 1);
        ACanvas.LineTo(ARect.Right, mid + 1);
        return;
    }
    const bool enabled = Sender->Enabled();
    // Only an enabled, selected top-level item in the non-Linux style is drawn pressed. Focus
    // covers the other selected or hot entries.
    const bool down = enabled && !FLinuxStyle && top && (State & ui::odSelected);
    const bool focused = enabled && !down && (State & (ui::odSelected | ui::odHotLight));
    TColor topLeft, bottomRight, face;
    // Pressed swaps the frame colours so the edge looks sunken. Focused keeps highlight on the
    // top-left edges so it looks raised.
    if (down) {
        topLeft = FShadowColor, bottomRight = FHighlightColor, face = FDownFace;
    } else if (focused) {
        topLeft = FHighlightColor, bottomRight = FShadowColor, face = FFocusedFace;
    } else if (top) {
        // An idle top-level item blends into the menu bar: frame and face are both clMenu.
        topLeft = bottomRight = face = ui::clMenu;
    } else {
        topLeft = bottomRight = face = FNormalFace;
    }
    Frame3D(ACanvas, ARect, topLeft, bottomRight);
    // The face is filled one pixel inside the frame so the frame stays visible.
    const TRect inner = ui::InflateRect(ARect, -1, -1);
    ACanvas.Brush.Style = ui::TBrushStyle::bsSolid;
    ACanvas.Brush.Color = face;
    ACanvas.FillRect(inner);

    // Image-only entries get their glyph and no text.
    if (ui::StripHotkey(Sender->Caption()) == ImageOnlyCaption) {
        DrawItemGlyph(Sender, inner, ACanvas, face, true, false);
        return;
    }
    TDraw d{Sender, ACanvas, inner, State, face, top, down, focused};
    DrawItemText(d, inner.Left + ItemMargin(Sender, true), Sender->Caption(), false, enabled);
    const std::string shortcut = Sender->ShortCut() ? rtl::ShortCutToText(Sender->ShortCut()) : std::string();
    // The shortcut is right-aligned against the right margin. An empty shortcut only sets the font
    // and colour.
    DrawItemText(d, inner.Right - ItemMargin(Sender, false), shortcut, true, enabled);
    ACanvas.Brush.Color = face;
    DrawItemGlyph(Sender, inner, ACanvas, face, false, false);
}

void TFlatMenu::DrawItemText(TDraw& D, int X, std::string Text, bool RightAlign, bool Enabled)
{
    TCanvas& c = D.Canvas;
    const bool disabled = D.State & ui::odDisabled;
    // Disabled text loses its hotkey marks, because no underline is drawn for it.
    if (disabled) Text = ui::StripHotkey(Text);
    c.Brush.Style = ui::TBrushStyle::bsSolid;
    const bool active = Enabled && (D.State & (ui::odSelected | ui::odHotLight));
    SetCanvasFont(c, active ? FFontActive : FFontNormal);
    if (D.Top) c.Font.Size = active ? FTopActiveSize : FTopNormalSize;
    if (Enabled && (D.State & ui::odDefault)) c.Font.Style |= ui::fsBold;
    // For right alignment X arrives as the right edge and moves left by the text width.
    if (RightAlign) X -= c.TextWidth(Text);
    if (D.Top && !D.Down && !D.Focused) c.Font.Color = ui::clMenuText;
    // The colour left set is the one the platform goes on drawing with (a submenu's arrow):
    // disabled text ends in its shadow colour.
    c.Font.Color = TextColorOn(D.Face, disabled ? ui::clBtnShadow : c.Font.Color);
    // The text is centred on the height of "W": with Inner from 1 to 21 and a height of 16, y is
    // 3.
    const int y = (D.Inner.Top + D.Inner.Bottom - c.TextHeight("W")) / 2;
    if (Text.empty()) return;
    if (disabled) {
        c.Brush.Style = ui::TBrushStyle::bsClear;
        c.Font.Color = TextColorOn(D.Face, ui::clBtnHighlight);
        // The highlight copy is drawn one pixel down and right, and the shadow copy over it,
        // giving the embossed look.
        c.TextOut(X + 1, y + 1, Text);
        c.Font.Color = TextColorOn(D.Face, ui::clBtnShadow);
        c.TextOut(X, y, Text);
        return;
    }
    // As the platform's text drawing without clipping: "&" underlines the next character and
    // is not shown, "&&" shows one "&".
    const std::string shown = ui::StripHotkey(Text);
    c.TextOut(X, y, shown);
    size_t hotkey = std::string::npos;
    // out is the index in the shown text. For "Sa&ve && Exit" the mark before "v" sets hotkey to
    // 2, and "&&" counts as one shown "&". A trailing "&" sets no hotkey.
    for (size_t i = 0, out = 0; i < Text.size(); ++i, ++out) {
        if (Text[i] != '&') continue;
        if (i + 1 < Text.size() && Text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (i + 1 < Text.size() && hotkey == std::string::npos) hotkey = out;
        --out;
    }
    // The guard leaves the text without an underline when there is no hotkey or its index falls
    // outside the shown text.
    if (hotkey == std::string::npos || hotkey >= shown.size()) return;
    const QFontMetrics fm(ui::ToQFont(c.Font));
    const int x0 = X + c.TextWidth(shown.substr(0, hotkey));
    // CharLength makes the underline span the whole character when it takes more than one byte.
    const int x1 = x0 + c.TextWidth(shown.substr(hotkey, rtl::CharLength(shown, hotkey)));
    // The underline sits below the baseline, at least one pixel down.
    const int underline = y + fm.ascent() + std::max(1, fm.underlinePos());
    c.Pen.Color = c.Font.Color;
    c.Pen.Width = 1;
    c.MoveTo(x0, underline);
    c.LineTo(x1, underline);
}

bool TFlatMenu::DrawItemGlyph(TMenuItem* Item, const TRect& Rect, TCanvas& Canvas, TColor Face, bool ImageOnly,
                              bool MeasureOnly)
{
    const ui::TMenu* menu = Item->GetParentMenu();
    ui::TImageList* images = menu ? menu->Images() : nullptr;
    const auto& bitmap = Item->Bitmap();
    const bool hasBitmap = bitmap && !bitmap->Empty();
    std::shared_ptr<ui::TBitmap> image = images ? images->Get(Item->ImageIndex()) : nullptr;
    const bool hasImage = image && !image->Empty();
    // False means the entry has no glyph at all: it is not checked and has neither a bitmap nor an
    // image-list picture.
    if (!Item->Checked() && !hasBitmap && !hasImage) return false;

    int h = Rect.Bottom - Rect.Top;
    TRect r = Rect;
    // Glyphs occupy a square at the left as wide as the entry is high. A 22-high entry gives a 20
    // x 20 area after the one-pixel inset.
    if (!ImageOnly) r.Right = r.Left + h;
    r = ui::InflateRect(r, -1, -1);
    h -= 2;

    FBitmap = QImage();
    bool has = false;
    // The item's own bitmap takes precedence over the menu's image list.
    if (hasBitmap) {
        FBitmap = bitmap->Image();
        has = true;
    } else if (hasImage) {
        FBitmap = image->Image();
        has = true;
    }
    // A checked entry with a picture shows it in a sunken frame instead of a check mark.
    if (!MeasureOnly && has && Item->Checked()) Frame3D(Canvas, ui::InflateRect(r, 1, 1), FShadowColor, FHighlightColor);
    if (!has && Item->Checked()) {
        // The size is clamped to at least 1 so the image is never empty.
        const int size = std::max(h, 1);
        FBitmap = QImage(size, size, QImage::Format_RGB32);
        FBitmap.fill(ui::ToQColor(Face));
        QPainter p(&FBitmap);
        if (Item->RadioItem()) {
            const int c = size / 2;
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::black);
            p.setBrush(ui::ToQColor(Face));
            // The radio dot is a 3 x 3 ellipse near the centre: for size 20 it spans 8..10 on both
            // axes.
            p.drawEllipse(QRect(c - 2, c - 2, 3, 3));
        } else {
            // The 7 x 7 mark is centred: for size 20 it starts at 6.
            const int x0 = (size - 7) / 2;
            const int y0 = (size - 7) / 2;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    if (kCheckMark[y][x] == 'X') p.fillRect(x0 + x, y0 + y, 1, 1, Qt::black);
        }
        has = true;
    }
    if (!MeasureOnly && has) {
        if (ImageOnly) {
            // Image-only entries draw the bitmap as it is, with no colour keying.
            Canvas.Draw(r.Left, r.Top, ui::TBitmap(FBitmap));
        } else {
            const ui::TBitmap glyph(OnFace(FBitmap, Face));
            // A glyph larger than the square is stretched into it. A smaller one is centred: 16
            // pixels in a 20 square start 2 pixels in.
            if (FBitmap.width() > h || FBitmap.height() > h) Canvas.StretchDraw(r, glyph);
            else Canvas.Draw(r.Left + (h - FBitmap.width()) / 2, r.Top + (h - FBitmap.height()) / 2, glyph);
        }
    }
    // MenuMeasureItem relies on this result to know that FBitmap holds the glyph.
    return has;
}
