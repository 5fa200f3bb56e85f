// The flat menu: hooking its handlers, and measuring and painting entries (recorded with fixed
// text metrics, and in pixels, also under a dark desktop palette).
#include "menu/FlatMenu.h"
#include "tests/menu/RecordingCanvas.h"

#include "platform/rtl/KeyNames.h"
#include "platform/ui/MenuBridge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <gtest/gtest.h>

using menu_test::Op;
using menu_test::RecordingCanvas;
using ui::TMenuItem;
using ui::TRect;

namespace {

// Builds an entry with the given caption and shortcut and hands it to the parent. The raw pointer
// it returns stays valid only while the parent owns the entry.
TMenuItem* AddItem(TMenuItem* parent, const std::string& caption, uint16_t shortCut = 0)
{
    auto item = std::make_unique<TMenuItem>();
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    TMenuItem* raw = item.get();
    parent->Add(std::move(item));
    return raw;
}

// Makes a white glyph of w by h with one red pixel in the middle. For a 5 by 7 glyph, that pixel
// is at (2, 3).
std::shared_ptr<ui::TBitmap> Glyph(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(w / 2, h / 2, qRgb(255, 0, 0));
    return std::make_shared<ui::TBitmap>(image);
}

// Fixture menu: a top-level "&File" holding "&Open" with Ctrl+O and a "-" separator, and a
// top-level "Help" with no children. That is four entries in all, which is why the property count
// later is a multiple of 4.
struct Menu {
    ui::TMainMenu menu{"MainMenu", "FrMain"};
    TMenuItem* file;
    TMenuItem* open;
    TMenuItem* line;
    TMenuItem* help;
    Menu()
    {
        file = AddItem(menu.Items(), "&File");
        open = AddItem(file, "&Open", rtl::scCtrl | 'O');
        line = AddItem(file, "-");
        help = AddItem(menu.Items(), "Help");
    }
};

// Counts only the Properties change notices. Other kinds of change and the destroy notice are
// ignored.
struct Counter : ui::TMenuObserver {
    int properties = 0;
    void MenuChanged(ui::TMenu&, TMenuItem*, ui::TMenuChange c) override { properties += c == ui::TMenuChange::Properties; }
    void MenuDestroying(ui::TMenu&) override {}
};

// Both handlers must belong to this flat menu. Another flat menu's handler, or a lambda whose
// Owner is null, fails the check.
bool HasFlatHandlers(const TMenuItem* item, const TFlatMenu& flat)
{
    return item->OnMeasureItem().Owner == &flat && item->OnAdvancedDrawItem().Owner == &flat;
}

TEST(FlatMenuTest, Defaults)
{
    // A new flat menu, with no menus assigned, reports these defaults.
    TFlatMenu flat;
    EXPECT_EQ(flat.LeftMargin(), 16);
    EXPECT_EQ(flat.RightMargin(), 5);
    EXPECT_EQ(flat.TextVertMargin(), 2);
    EXPECT_EQ(flat.FocusedFace(), 14805739u);
    EXPECT_EQ(flat.LineColor(), 8623776u);
    EXPECT_EQ(flat.NormalFace(), ui::clBtnFace);
    EXPECT_EQ(flat.DownFace(), 12965593u);
    EXPECT_EQ(flat.HighlightColor(), ui::clWhite);
    EXPECT_EQ(flat.ShadowColor(), ui::clBlack);
    EXPECT_TRUE(flat.Active());
    EXPECT_FALSE(flat.LinuxStyle());
    EXPECT_EQ(flat.DecreaseTopItemWidth(), 3);
    EXPECT_EQ(flat.ShortcutDelimiter(), 0);
    EXPECT_EQ(flat.FontActive().Name, "Arial");
    EXPECT_TRUE(flat.FontActive().Style & ui::fsBold);
    EXPECT_FALSE(flat.FontNormal().Style & ui::fsBold);
}

TEST(FlatMenuTest, AssigningHooksEntriesAndKeepsOthersHandlers)
{
    Menu m;
    int own = 0;
    // A lambda handler has no Owner. That lets the test tell it apart from the flat menu's handler
    // after hooking.
    m.open->SetOnMeasureItem([&](TMenuItem*, ui::TCanvas&, int&, int&) { ++own; });
    TFlatMenu flat;
    // A slot with no menu shows a placeholder name. Once a menu is set, the name joins the menu
    // owner's name and the menu's name with a dot.
    TMenuCollectionItem* slot = flat.AssignedMenus().Add();
    EXPECT_EQ(slot->GetDisplayName(), "Add a menu");
    slot->SetMenu(&m.menu);
    EXPECT_EQ(slot->GetDisplayName(), "FrMain.MainMenu");
    EXPECT_TRUE(m.menu.OwnerDraw());
    EXPECT_TRUE(HasFlatHandlers(m.file, flat));
    EXPECT_TRUE(HasFlatHandlers(m.line, flat));
    EXPECT_EQ(m.open->OnMeasureItem().Owner, nullptr);  // its own handler stays
    EXPECT_EQ(m.open->OnAdvancedDrawItem().Owner, &flat);

    // A second hook changes nothing, not even a caption.
    Counter counter;
    m.menu.AddObserver(&counter);
    // Hooking entries that are already hooked sends no Properties notice at all.
    flat.HookMenuItem(m.menu.Items(), true);
    EXPECT_EQ(counter.properties, 0);

    // Another flat menu's unhooking leaves this one's handlers alone.
    TFlatMenu other;
    // Unhooking with a different flat menu must not strip handlers owned by the first one.
    other.HookMenuItem(m.menu.Items(), false);
    EXPECT_TRUE(HasFlatHandlers(m.file, flat));

    // Changing a property measures every entry again.
    flat.SetLeftMargin(20);
    // Four entries, each sending two Properties notices, gives 8 in total.
    EXPECT_EQ(counter.properties, 2 * 4);
    m.menu.RemoveObserver(&counter);

    // Off: no owner drawing and none of its handlers; the entry's own handler stays.
    flat.SetActive(false);
    EXPECT_FALSE(m.menu.OwnerDraw());
    EXPECT_FALSE(m.file->OnMeasureItem());
    EXPECT_FALSE(m.open->OnAdvancedDrawItem());
    ASSERT_TRUE(m.open->OnMeasureItem());
    flat.SetActive(true);
    EXPECT_TRUE(m.menu.OwnerDraw());
    EXPECT_TRUE(HasFlatHandlers(m.help, flat));

    // Another menu in the slot: the first one is unhooked but stays owner-drawn.
    ui::TPopupMenu popup{"PopMenu"};
    AddItem(popup.Items(), "x");
    // Putting a new menu into the slot unhooks the previous menu, but its OwnerDraw flag is left
    // set.
    slot->SetMenu(&popup);
    EXPECT_FALSE(m.file->OnMeasureItem());
    EXPECT_TRUE(m.menu.OwnerDraw());
    EXPECT_TRUE(HasFlatHandlers(popup.Items()->Items(0), flat));
    EXPECT_EQ(slot->GetDisplayName(), "PopMenu");
}

TEST(FlatMenuTest, ForgetsDestroyedMenusAndUnhooksWhenDestroyed)
{
    TFlatMenu flat;
    {
        Menu m;
        flat.AssignedMenus().Add()->SetMenu(&m.menu);
    }
    // When an assigned menu is destroyed, its slot is dropped from the collection. RefreshMenus
    // then has no menu left to touch.
    EXPECT_EQ(flat.AssignedMenus().Count(), 0);
    flat.RefreshMenus();

    Menu m;
    {
        TFlatMenu gone;
        gone.AssignedMenus().Add()->SetMenu(&m.menu);
        // The same menu is assigned through two slots.
        gone.AssignedMenus().Add()->SetMenu(&m.menu);
        ASSERT_TRUE(m.file->OnMeasureItem());
    }
    // Destroying the flat menu unhooks its menus. OwnerDraw stays on, just as it does after
    // reassigning a slot.
    EXPECT_FALSE(m.file->OnMeasureItem());
    EXPECT_FALSE(m.file->OnAdvancedDrawItem());
    EXPECT_TRUE(m.menu.OwnerDraw());
}

TEST(FlatMenuTest, Measuring)
{
    Menu m;
    TFlatMenu flat;
    RecordingCanvas c;
    // Passes the width and height in and out by reference, starting from 50 by 9. The recording
    // canvas yields 7 pixels per character and a 13-pixel text height.
    auto measure = [&](TMenuItem* item, int w = 50, int h = 9) {
        flat.MenuMeasureItem(item, c, w, h);
        return std::pair<int, int>(w, h);
    };
    // Caption and shortcut as one text: "OpenCtrl+O", 10 characters.
    EXPECT_EQ(measure(m.open), (std::pair<int, int>(70 + 5 + 16, 13 + 4)));
    // A separator keeps the width passed in and gets a height of 5.
    EXPECT_EQ(measure(m.line), (std::pair<int, int>(50, 5)));
    // A top-level entry has no margins. "File" is 4 × 7 = 28 wide, less DecreaseTopItemWidth 3,
    // giving 25.
    EXPECT_EQ(measure(m.file), (std::pair<int, int>(28 - 3, 17)));  // top-level
    flat.SetShortcutDelimiter(10);
    flat.SetTextVertMargin(4);
    // The delimiter adds 10 to the width, giving 91 + 10 = 101. The new margin gives a height of
    // 13 + 2 × 4 = 21.
    EXPECT_EQ(measure(m.open), (std::pair<int, int>(101, 21)));
    EXPECT_EQ(measure(m.help).first, 28 - 3);  // no shortcut, no delimiter

    TMenuItem* checked = AddItem(m.file, "Chk");
    checked->SetChecked(true);
    // A checked entry measures 2 pixels taller than the 21 of plain text.
    EXPECT_EQ(measure(checked).second, 21 + 2);
    TMenuItem* glyph = AddItem(m.file, "G");
    glyph->SetBitmap(Glyph(16, 16));
    flat.SetTextVertMargin(1);
    // With a margin of 1, text alone would be 15 high. The 16-pixel glyph raises the height to 20.
    EXPECT_EQ(measure(glyph).second, 20);
    TMenuItem* imageOnly = AddItem(m.file, "&FLAT_MENU_IMAGE_ONLY");
    imageOnly->SetBitmap(Glyph(4, 10));
    // This caption yields a width of 0. The height then follows the 10-pixel glyph.
    EXPECT_EQ(measure(imageOnly), (std::pair<int, int>(0, 14)));
}

// Draws a single entry on a fresh recording canvas and returns its operations in call order.
std::vector<Op> Draw(TFlatMenu& flat, TMenuItem* item, TRect r, ui::TOwnerDrawState state)
{
    RecordingCanvas c;
    flat.MenuAdvancedDrawItem(item, c, r, state);
    return c.ops;
}

// The frame's four lines and the inner fill.
void ExpectFrame(const std::vector<Op>& ops, TRect r, ui::TColor topLeft, ui::TColor bottomRight, ui::TColor face)
{
    // The first five operations must be the frame and its fill. Later indices are only read after
    // this size check.
    ASSERT_GE(ops.size(), 5u);
    // The left edge is drawn from bottom to top. The right and bottom edges end one pixel inside,
    // at Right - 1 and Bottom - 1.
    EXPECT_EQ(ops[0].rect, (TRect{r.Left, r.Bottom - 1, r.Left, r.Top}));
    EXPECT_EQ(ops[1].rect, (TRect{r.Left, r.Top, r.Right - 1, r.Top}));
    EXPECT_EQ(ops[2].rect, (TRect{r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1}));
    EXPECT_EQ(ops[3].rect, (TRect{r.Right - 1, r.Bottom - 1, r.Left, r.Bottom - 1}));
    EXPECT_EQ(ops[0].color, topLeft);
    EXPECT_EQ(ops[1].color, topLeft);
    EXPECT_EQ(ops[2].color, bottomRight);
    EXPECT_EQ(ops[3].color, bottomRight);
    EXPECT_EQ(ops[4].what, "fill");
    // The fill covers the rectangle shrunk by 1 on each side, so it sits inside the frame.
    EXPECT_EQ(ops[4].rect, ui::InflateRect(r, -1, -1));
    EXPECT_EQ(ops[4].color, face);
}

// Keeps only the text operations, in their original order.
std::vector<Op> Texts(const std::vector<Op>& ops)
{
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.what == "text") out.push_back(op);
    return out;
}

TEST(FlatMenuTest, DrawingEntries)
{
    Menu m;
    TFlatMenu flat;
    const TRect r{0, 0, 120, 17};

    // A selected popup entry: light frame at the top and left, caption and shortcut text.
    auto ops = Draw(flat, m.open, r, ui::odSelected);
    // Selected: the top and left edges use the highlight colour and the bottom and right edges the
    // shadow colour, with FocusedFace inside.
    ExpectFrame(ops, r, ui::clWhite, ui::clBlack, flat.FocusedFace());
    auto texts = Texts(ops);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Open");
    // The caption starts after the 1-pixel frame and LeftMargin 16. It is centred vertically: (17
    // - 13) / 2 = 2.
    EXPECT_EQ(texts[0].rect.Left, 1 + 16);
    EXPECT_EQ(texts[0].rect.Top, (1 + 16 - 13) / 2);
    EXPECT_TRUE(texts[0].font.Style & ui::fsBold);
    EXPECT_EQ(texts[1].text, "Ctrl+O");
    // The shortcut is right-aligned. The inner right edge 119, less RightMargin 5, less "Ctrl+O"
    // at 6 × 7 = 42, gives 72.
    EXPECT_EQ(texts[1].rect.Left, 119 - 5 - 42);
    // The hotkey's underline below the "O".
    const Op& underline = ops[ops.size() - 2];
    EXPECT_EQ(underline.what, "line");
    EXPECT_EQ(underline.rect.Left, 17);
    EXPECT_EQ(underline.rect.Right, 24);
    // A hotkey letter outside ASCII is underlined as a whole character (two bytes here).
    const auto umlaut = Draw(flat, AddItem(m.file, "&\xC3\x9C" "ber"), r, 0);
    EXPECT_EQ(umlaut.back().what, "line");
    EXPECT_EQ(umlaut.back().rect.Right - umlaut.back().rect.Left, 2 * RecordingCanvas::kCharWidth);

    // Idle popup entry: NormalFace all round, regular font.
    ops = Draw(flat, m.open, r, 0);
    // Idle: the frame and fill both use NormalFace, so no frame is visible.
    ExpectFrame(ops, r, flat.NormalFace(), flat.NormalFace(), flat.NormalFace());
    EXPECT_FALSE(Texts(ops)[0].font.Style & ui::fsBold);

    // A separator: two LineColor lines around the middle row on NormalFace.
    ops = Draw(flat, m.line, TRect{0, 10, 100, 15}, 0);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].rect, (TRect{0, 10, 100, 15}));
    EXPECT_EQ(ops[0].color, flat.NormalFace());
    EXPECT_EQ(ops[1].rect, (TRect{0, 11, 100, 11}));
    EXPECT_EQ(ops[2].rect, (TRect{0, 13, 100, 13}));
    EXPECT_EQ(ops[1].color, flat.LineColor());

    // A disabled entry is never drawn selected; its text is embossed, without the hotkey marker.
    m.open->SetEnabled(false);
    // odSelected is ignored once odDisabled is present.
    ops = Draw(flat, m.open, r, ui::odSelected | ui::odDisabled);
    ExpectFrame(ops, r, flat.NormalFace(), flat.NormalFace(), flat.NormalFace());
    texts = Texts(ops);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Open");
    EXPECT_EQ(texts[0].color, ui::clBtnHighlight);
    // The embossed caption is drawn twice without an opaque background. The highlight copy is
    // offset by (1, 1) from the shadow copy at (17, 2).
    EXPECT_EQ(texts[0].rect, (TRect{18, 3, 18, 3}));
    EXPECT_FALSE(texts[0].opaque);
    EXPECT_EQ(texts[1].color, ui::clBtnShadow);
    EXPECT_EQ(texts[1].rect, (TRect{17, 2, 17, 2}));
}

TEST(FlatMenuTest, DrawingTopLevelEntries)
{
    // Each case gives the style, the owner-draw state, the expected frame and face colours, and
    // whether idle text must use clMenuText.
    struct Case {
        const char* name;
        bool linuxStyle;
        ui::TOwnerDrawState state;
        ui::TColor topLeft, bottomRight, face;
        bool menuText;
    };
    TFlatMenu flat;
    const Case cases[] = {
        {"idle", false, 0, ui::clMenu, ui::clMenu, ui::clMenu, true},
        {"opened", false, ui::odSelected, ui::clBlack, ui::clWhite, flat.DownFace(), false},
        {"opened, Linux style", true, ui::odSelected, ui::clWhite, ui::clBlack, flat.FocusedFace(), false},
        {"hot", false, ui::odHotLight, ui::clWhite, ui::clBlack, flat.FocusedFace(), false},
        {"hot, Linux style", true, ui::odHotLight, ui::clWhite, ui::clBlack, flat.FocusedFace(), false},
    };
    Menu m;
    ui::TFont normal = flat.FontNormal();
    // The normal font is set to red. This shows that idle top-level text takes clMenuText instead
    // of FontNormal's colour.
    normal.Color = ui::clRed;
    flat.SetFontNormal(normal);
    flat.SetTopNormalSize(9);
    flat.SetTopActiveSize(11);
    const TRect r{10, 0, 50, 19};
    for (const Case& c : cases) {
        flat.SetLinuxStyle(c.linuxStyle);
        const auto ops = Draw(flat, m.file, r, c.state);
        SCOPED_TRACE(c.name);
        ExpectFrame(ops, r, c.topLeft, c.bottomRight, c.face);
        const auto texts = Texts(ops);
        ASSERT_FALSE(texts.empty());
        // Top-level text starts at r.Left + 1 + 5.
        EXPECT_EQ(texts[0].rect.Left, 11 + 5);
        // Any non-zero state uses TopActiveSize; the idle state uses TopNormalSize.
        EXPECT_EQ(texts[0].font.Size, c.state ? 11 : 9);
        if (c.menuText) {
            EXPECT_EQ(texts[0].color, ui::clMenuText);
        }
    }
}

TEST(FlatMenuTest, GlyphsAndMarks)
{
    Menu m;
    TFlatMenu flat;
    const TRect r{0, 0, 120, 19};  // inner square: (1,1)-(18,18); glyph area (2,2)-(17,17), 15 wide

    m.open->SetChecked(true);
    auto ops = Draw(flat, m.open, r, 0);
    // With no bitmap, a checked entry draws its mark over the full 15 by 15 glyph area.
    ASSERT_EQ(ops.back().what, "draw");  // the check mark, as large as the area
    EXPECT_EQ(ops.back().rect, (TRect{2, 2, 17, 17}));

    m.open->SetBitmap(Glyph(5, 7));
    ops = Draw(flat, m.open, r, 0);
    ASSERT_EQ(ops.back().what, "draw");  // centred
    // A smaller glyph is centred in the area: (15 - 5) / 2 = 5 across and (15 - 7) / 2 = 4 down.
    EXPECT_EQ(ops.back().rect, (TRect{2 + 5, 2 + 4, 2 + 5 + 5, 2 + 4 + 7}));
    // The sunken frame round a checked entry's glyph.
    const auto& frame = *(ops.end() - 5);
    EXPECT_EQ(frame.rect, (TRect{1, 18 - 1, 1, 1}));
    EXPECT_EQ(frame.color, ui::clBlack);

    m.open->SetChecked(false);
    // A glyph larger than the 15-pixel area is stretched into it instead of being centred.
    m.open->SetBitmap(Glyph(20, 20));
    ops = Draw(flat, m.open, r, 0);
    EXPECT_EQ(ops.back().what, "stretch");
    EXPECT_EQ(ops.back().rect, (TRect{2, 2, 17, 17}));

    // From the menu's image list, when the index is valid.
    m.open->SetBitmap(nullptr);
    ui::TImageList images;
    images.Add(Glyph(8, 8));
    m.menu.SetImages(&images);
    // The image list holds one image, so index 1 is out of range. Nothing is drawn for the glyph,
    // and the shortcut text is the last operation.
    m.open->SetImageIndex(1);
    EXPECT_EQ(Draw(flat, m.open, r, 0).back().what, "text");  // the shortcut text; no glyph
    m.open->SetImageIndex(0);
    EXPECT_EQ(Draw(flat, m.open, r, 0).back().what, "draw");
}

TEST(FlatMenuTest, PaintsPixels)
{
    Menu m;
    TFlatMenu flat;
    QImage image(120, 19, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // This uses a real canvas on a QImage, so the colours are checked as actual pixels.
    ui::TCanvas canvas(&image);
    m.open->SetChecked(true);
    flat.MenuAdvancedDrawItem(m.open, canvas, TRect{0, 0, 120, 19}, ui::odSelected);
    EXPECT_EQ(image.pixel(0, 18), qRgb(255, 255, 255));   // left edge, light
    EXPECT_EQ(image.pixel(60, 0), qRgb(255, 255, 255));   // top edge
    EXPECT_EQ(image.pixel(119, 5), qRgb(0, 0, 0));        // right edge, dark
    EXPECT_EQ(image.pixel(60, 18), qRgb(0, 0, 0));        // bottom edge
    // A pixel inside the frame and past the shortcut text shows the face colour.
    EXPECT_EQ(image.pixel(117, 9), qRgb(0xEB, 0xEA, 0xE1));  // FocusedFace inside
    int dark = 0;  // the check mark in the square at the left end
    for (int y = 2; y < 17; ++y)
        for (int x = 2; x < 17; ++x) dark += image.pixel(x, y) == qRgb(0, 0, 0);
    // Exactly 21 black pixels must fall in the 15 by 15 glyph area.
    EXPECT_EQ(dark, 21);
    int caption = 0;  // some text pixels right of the square
    for (int y = 2; y < 17; ++y)
        for (int x = 17; x < 60; ++x) caption += image.pixel(x, y) != qRgb(0xEB, 0xEA, 0xE1);
    EXPECT_GT(caption, 20);

    image.fill(Qt::gray);
    flat.MenuAdvancedDrawItem(m.line, canvas, TRect{0, 0, 120, 5}, 0);
    // The separator colours rows 1 and 3 of a 5-pixel-high entry. Row 2 between them keeps the
    // face.
    EXPECT_EQ(image.pixel(10, 1), qRgb(160, 150, 131));
    EXPECT_EQ(image.pixel(10, 3), qRgb(160, 150, 131));
    EXPECT_NE(image.pixel(10, 2), qRgb(160, 150, 131));
}

// A desktop with a dark palette: light text on dark faces.
QPalette DarkPalette()
{
    // Sets dark faces, light text, and dark Light and Dark shades. Any code that takes its colours
    // from the desktop palette will therefore differ from the fixed faces.
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) p.setColor(role, QColor(0x30, 0x30, 0x30));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::BrightText})
        p.setColor(role, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Pixels of r at least 100 levels of grey darker (dark > 0) or lighter (dark < 0) than the face.
int TextPixels(const QImage& image, const QRect& r, QColor face, int dark)
{
    int n = 0;
    // Compares qGray luminance. Each pixel counts once if it is at least 100 levels beyond the
    // face in the requested direction. For example, with a face at 230, a dark count needs a grey
    // of 130 or less.
    const int f = qGray(face.rgb());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int g = qGray(image.pixel(x, y));
            n += dark > 0 ? g <= f - 100 : g >= f + 100;
        }
    return n;
}

// The flat menu as the programs set it up: fixed light faces, fonts in "window text".
void DesignedLook(TFlatMenu& flat, bool linuxStyle)
{
    // Both fonts get the same name, size and window-text colour, so only the faces decide the
    // contrast.
    ui::TFont active = flat.FontActive(), normal = flat.FontNormal();
    active.Name = normal.Name = "Verdana";
    active.Size = normal.Size = 9;
    active.Color = normal.Color = ui::clWindowText;
    flat.SetFontActive(active);
    flat.SetFontNormal(normal);
    flat.SetTextVertMargin(4);
    flat.SetFocusedFace(16765636);
    flat.SetNormalFace(ui::clWhite);
    flat.SetDownFace(16750967);
    flat.SetHighlightColor(16767436);
    flat.SetLinuxStyle(linuxStyle);
}

TEST(FlatMenuTest, ReadableUnderADarkDesktopPalette)
{
    // The application palette is global. It is saved here so it can be put back after the loop.
    const QPalette old = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    // These are the face colours that the DesignedLook settings are expected to paint, as seen in
    // pixels.
    const QColor white(Qt::white), focused(0xC4, 0xD2, 0xFF), down(0x77, 0x99, 0xFF);
    const QColor desktopFace = QApplication::palette().color(QPalette::Button);

    for (bool linuxStyle : {true, false}) {
        SCOPED_TRACE(linuxStyle ? "Linux style" : "pressed style");
        Menu m;
        // "More" has a child, so it becomes a submenu with an arrow. "Gone" is disabled.
        TMenuItem* more = AddItem(m.file, "&More");
        AddItem(more, "Inside");
        TMenuItem* gone = AddItem(m.file, "Gone");
        gone->SetEnabled(false);
        QMainWindow window;
        ui::TMenuBridge bridge(m.menu, &window);
        window.setMenuBar(bridge.MenuBar());
        TFlatMenu flat;
        DesignedLook(flat, linuxStyle);
        flat.AssignedMenus().Add()->SetMenu(&m.menu);
        // The entries are populated and synced before the window is shown. The first grab then
        // sees the hooked, owner-drawn actions.
        bridge.PopulateAll();
        bridge.Sync();
        window.resize(400, 200);
        window.show();
        QCoreApplication::processEvents();

        // A group's entries on the white face and, selected, on the focused face; the arrow
        // of a submenu too.
        QMenu* group = bridge.SubMenuOf(m.file);
        group->ensurePolished();
        group->adjustSize();
        // Activating the first action draws "Open" as selected.
        group->setActiveAction(group->actions()[0]);
        const QImage items = group->grab().toImage();
        // Each geometry is shrunk by 1 on every side so the frame lines are left out of the count.
        const auto geometry = [&](TMenuItem* item) { return group->actionGeometry(bridge.ActionOf(item)).adjusted(1, 1, -1, -1); };
        const QRect open = geometry(m.open), sub = geometry(more), disabled = geometry(gone);
        EXPECT_GT(TextPixels(items, open, focused, 1), 20) << "selected entry";
        // The right 20 pixels of the submenu entry are excluded here. The arrow is checked on its
        // own in the 16 pixels at the right end.
        EXPECT_GT(TextPixels(items, sub.adjusted(0, 0, -20, 0), white, 1), 20) << "idle entry";
        EXPECT_GT(TextPixels(items, QRect(sub.right() - 16, sub.top(), 16, sub.height()), white, 1), 3) << "submenu arrow";
        EXPECT_GT(TextPixels(items, disabled, white, 1), 10) << "disabled entry";

        // The menu bar: idle entries keep the desktop's face and text; the entry under the mouse
        // and the opened one are drawn on the designed faces in dark text.
        QMenuBar* bar = window.menuBar();
        const QRect help = bar->actionGeometry(bridge.ActionOf(m.help)).adjusted(1, 1, -1, -1);
        const QRect file = bar->actionGeometry(bridge.ActionOf(m.file)).adjusted(1, 1, -1, -1);
        // An idle bar entry has light desktop text on the dark desktop face, so it is counted as
        // lighter pixels.
        EXPECT_GT(TextPixels(bar->grab().toImage(), help, desktopFace, -1), 10) << "idle bar entry";
        // A mouse move over Help makes it the hot entry without opening it.
        QMouseEvent move(QEvent::MouseMove, help.center(), bar->mapToGlobal(help.center()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        ASSERT_EQ(bar->activeAction(), bridge.ActionOf(m.help));
        EXPECT_GT(TextPixels(bar->grab().toImage(), help, focused, 1), 10) << "hot bar entry";
        bar->setActiveAction(bridge.ActionOf(m.file));
        // The opened entry is drawn on the focused face in Linux style and on the down face
        // otherwise.
        EXPECT_GT(TextPixels(bar->grab().toImage(), file, linuxStyle ? focused : down, 1), 10) << "opened bar entry";
        // The submenu is hidden so that no popup survives into the next iteration's window.
        group->hide();
    }
    QApplication::setPalette(old);
}

TEST(FlatMenuTest, MissingFontFallsBackToAnInstalledOne)
{
    // An uninstalled family name is replaced by one that the font database does have.
    const std::string name = TFlatMenu::InstalledFontName("No Such Typeface Zq");
    EXPECT_NE(name, "No Such Typeface Zq");
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(name)));
    const std::string verdana = TFlatMenu::InstalledFontName("Verdana");
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(verdana)));
}

} // namespace
