// The entry dialog: its controls at every opening in add and in edit mode, the checks at Ok,
// shortcut capture with real key events, closing by the frame, and picking a local file.
#include "tests/maker/EditorFixture.h"

#include "maker/TFrOpen.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/MenuBridgeKeys.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"

#include <QClipboard>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zt_test;
using maker::TFrMenu;

namespace {

// A group G with the link u (Ctrl+U): Ctrl+U is in use.
struct DialogSetup : EditorSetup {
    DialogSetup()
    {
        QTreeWidgetItem* g = AddEntry(m, nullptr, ikMenuGroup, "G");
        AddEntry(m, g, ikLocalFile, "u", "u.htm", "Ctrl+U");
    }
    // Opens the dialog as the tree editor does: to add (no item text) or to edit.
    TFrMenu& Open(int kind, bool noShortCut, const std::string& itemText = "")
    {
        dialog.FResult.SetItemText(itemText);
        dialog.FResult.Kind = kind;
        dialog.FResult.NoShortCut = noShortCut;
        dialog.show();
        return dialog;
    }
};

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
QColor Base(const QWidget* w) { return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base); }
QColor Ink(const QWidget* w)
{
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}
QColor Color(ui::TColor c) { return ui::ToQColor(c); }

// One key as a keyboard types it: pressed where the focus is and released where the press left
// the focus (the main window once the dialog closed).
void Stroke(TFrMenu& d, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyPress(d.focusWidget(), key, modifiers);
    QTest::keyRelease(d.isVisible() ? d.focusWidget() : d.parentWidget(), key, modifiers);
}

// The focused control by name; the kind's buttons stand for the radio group, whose one stop is
// the selected kind.
std::string FocusName(const TFrMenu& d)
{
    const QWidget* w = d.focusWidget();
    if (!w) return "(none)";
    if (w->parentWidget() == d.RGroup)
        return w == d.RGroup->Button(d.RGroup->ItemIndex()) ? "RGroup"
                                                             : "RGroup:" + static_cast<const QRadioButton*>(w)->text().toStdString();
    return w->objectName().toStdString();
}

// Presses Tab (or Shift+Tab) until the focus is back where it started; the controls it passed.
std::string TabRound(TFrMenu& d, bool forward)
{
    const QWidget* start = d.focusWidget();
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        if (forward) Stroke(d, Qt::Key_Tab);
        else Stroke(d, Qt::Key_Backtab, Qt::ShiftModifier);
        seen += (seen.empty() ? "" : " ") + FocusName(d);
        if (d.focusWidget() == start) break;
    }
    return seen;
}

// The button as it is painted now.
QImage Look(QWidget* w)
{
    return w->grab().toImage();
}

TEST(FrMenu, TheDesignedDialog)
{
    DialogSetup s;
    TFrMenu& d = s.dialog;
    EXPECT_EQ(d.objectName(), "FrMenu");
    EXPECT_EQ(d.windowTitle(), "FrMenu");
    EXPECT_EQ(d.size(), QSize(456, 191));
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.parentWidget(), &s.m);
    struct Label {
        const QLabel* label;
        const char* text;
    };
    for (const Label& l : {Label{d.LabTitle, "Add menu item:"}, Label{d.Label4, "Item type:"}, Label{d.Label1, "Item title:"},
                           Label{d.Label5, "URL:"}, Label{d.LabShortCut, "Shortcut:"}}) {
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_TRUE(l.label->font().bold()) << l.text;
    }
    EXPECT_EQ(Ink(d.LabShortCut), Color(ui::clBlack));
    EXPECT_TRUE(d.ECap->font().bold());
    EXPECT_TRUE(d.EShortCut->isReadOnly());
    EXPECT_EQ(Text(d.EShortCut), "[None]");
    EXPECT_EQ(d.PanelChange->text(), "Start capturing");
    EXPECT_EQ(d.PanelChange->frameShadow(), QFrame::Raised);
    EXPECT_EQ(d.LabShort->text(), "Press key(s) for the Shortcut!");
    EXPECT_TRUE(d.LabShort->isHidden());
    EXPECT_TRUE(d.LabShort->wordWrap());
    EXPECT_EQ(d.LabShort->size(), QSize(113, 27));
    EXPECT_EQ(Ink(d.LabShort), Color(ui::clMaroon));
    EXPECT_EQ(d.BtOpen->text(), "Open");
    EXPECT_EQ(d.BtOpen->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.Bok->text(), "Ok");
    EXPECT_TRUE(d.Bok->isDefault());
    EXPECT_EQ(d.BCancel->text(), "Cancel");
    EXPECT_EQ(d.TimerChange.Interval(), 500);
    EXPECT_FALSE(d.TimerChange.Enabled());
    EXPECT_EQ(d.FResult.Kind, -1);
}

// What every opening in add mode shows, by the preselected kind and the shortcut rule.
TEST(FrMenu, AddModeAtEveryOpening)
{
    struct Case {
        int kind;
        bool noShortCut;
        const char* url;
        bool urlOn, openOn, shortcutOn;
    };
    const Case cases[] = {
        {ikMenuGroup, false, "", false, false, false},      {ikHyperlink, false, "http://", true, false, true},
        {ikLocalFile, false, "", true, true, true},         {ikMenuGroup, true, "", false, false, false},
        {ikHyperlink, true, "http://", true, false, false}, {ikLocalFile, true, "", true, true, false},
    };
    DialogSetup s;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.noShortCut ? " at the top level" : " in a group"));
        // What the last use left behind must not show.
        s.dialog.FResult.Accepted = true;
        s.dialog.FResult.Caption = "old";
        s.dialog.ECap->setText("old");
        TFrMenu& d = s.Open(c.kind, c.noShortCut);
        EXPECT_EQ(d.LabTitle->text(), "Add menu item:");
        ASSERT_EQ(d.RGroup->Count(), 3);
        EXPECT_EQ(d.RGroup->Button(0)->text(), "Menu Group");
        EXPECT_EQ(d.RGroup->Button(1)->text(), "Hyperlink");
        EXPECT_EQ(d.RGroup->Button(2)->text(), "Local HTML file");
        EXPECT_EQ(d.RGroup->ItemIndex(), c.kind);
        EXPECT_TRUE(d.RGroup->isEnabled());
        EXPECT_EQ(Text(d.ECap), "");
        EXPECT_EQ(QApplication::focusWidget() == d.ECap || d.focusWidget() == d.ECap, true);
        EXPECT_EQ(Text(d.EURL), c.url);
        EXPECT_EQ(d.EURL->isEnabled(), c.urlOn);
        EXPECT_EQ(Base(d.EURL), Color(c.urlOn ? ui::clWindow : ui::clBtnFace));
        EXPECT_EQ(d.BtOpen->isEnabled(), c.openOn);
        EXPECT_EQ(Text(d.EShortCut), "[None]");
        EXPECT_EQ(d.EShortCut->isEnabled(), c.shortcutOn);
        EXPECT_EQ(Base(d.EShortCut), Color(c.shortcutOn ? ui::clWindow : ui::clBtnFace));
        EXPECT_EQ(d.PanelChange->isEnabled(), c.shortcutOn);
        EXPECT_EQ(Ink(d.PanelChange), Color(c.shortcutOn ? ui::clBlack : ui::clInactiveCaption));
        EXPECT_EQ(d.LabShortCut->isEnabled(), !c.noShortCut);
        // Disabled, the label looks it: the dialog's disabled text colour, not its black.
        const QColor disabledInk = d.palette().color(QPalette::Disabled, QPalette::WindowText);
        ASSERT_NE(disabledInk, Color(ui::clBlack));
        EXPECT_EQ(Ink(d.LabShortCut), c.noShortCut ? disabledInk : Color(ui::clBlack));
        EXPECT_FALSE(d.FResult.Accepted);
        EXPECT_EQ(d.FResult.Caption, "");
        d.BCancel->click();
        EXPECT_FALSE(d.isVisible());
    }
}

TEST(FrMenu, ChangingTheKindResetsTheTarget)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikHyperlink, false);
    d.EURL->setText("typed");
    d.EShortCut->setText("Ctrl+K");
    d.RGroup->Button(2)->click();   // local HTML file: the target empties, the shortcut stays
    EXPECT_EQ(Text(d.EURL), "");
    EXPECT_TRUE(d.BtOpen->isEnabled());
    EXPECT_EQ(Text(d.EShortCut), "Ctrl+K");
    d.EURL->setText("typed");
    d.RGroup->Button(0)->click();   // a group: neither target nor shortcut
    EXPECT_EQ(Text(d.EURL), "");
    EXPECT_FALSE(d.EURL->isEnabled());
    EXPECT_FALSE(d.BtOpen->isEnabled());
    EXPECT_EQ(Text(d.EShortCut), "[None]");
    EXPECT_FALSE(d.PanelChange->isEnabled());
    d.RGroup->Button(1)->click();
    EXPECT_EQ(Text(d.EURL), "http://");
    EXPECT_FALSE(d.BtOpen->isEnabled());
    EXPECT_TRUE(d.PanelChange->isEnabled());

    d.RGroup->Button(0)->click();
    d.ECap->setText("Group");
    d.Bok->click();
    EXPECT_TRUE(d.FResult.Accepted);
    EXPECT_EQ(d.FResult.Kind, ikMenuGroup);
    EXPECT_EQ(d.FResult.SelectedKind, ikMenuGroup);
    EXPECT_EQ(d.FResult.Url, "");
    EXPECT_EQ(d.FResult.ShortCut, "");
}

TEST(FrMenu, EditModeShowsTheEntryAndFixesItsKind)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikLocalFile, false, LinkText("u", "u.htm", "Ctrl+U"));
    EXPECT_EQ(d.LabTitle->text(), "Edit menu item:");
    EXPECT_EQ(Text(d.ECap), "u");
    EXPECT_EQ(Text(d.EURL), "u.htm");
    EXPECT_EQ(Text(d.EShortCut), "Ctrl+U");
    EXPECT_EQ(d.RGroup->ItemIndex(), ikLocalFile);
    EXPECT_FALSE(d.RGroup->isEnabled());
    EXPECT_TRUE(d.BtOpen->isEnabled());
    d.ECap->setText("v");
    d.Bok->click();
    EXPECT_TRUE(d.FResult.Accepted);
    EXPECT_EQ(d.FResult.Caption, "v");
    EXPECT_EQ(d.FResult.Url, "u.htm");
    EXPECT_EQ(d.FResult.ShortCut, "Ctrl+U");

    // A group: its caption, nothing else.
    d.FResult.SetItemText("");
    s.Open(ikMenuGroup, false, "G");
    EXPECT_EQ(Text(d.ECap), "G");
    EXPECT_EQ(Text(d.EURL), "");
    EXPECT_FALSE(d.EURL->isEnabled());
    EXPECT_FALSE(d.PanelChange->isEnabled());
    EXPECT_FALSE(d.RGroup->isEnabled());
    d.BCancel->click();

    // At the top level a link's shortcut is neither shown nor kept.
    d.FResult.SetItemText("");
    s.Open(ikHyperlink, true, LinkText("w", "http://w", "F7"));
    EXPECT_EQ(Text(d.EShortCut), "[None]");
    EXPECT_FALSE(d.EShortCut->isEnabled());
    d.Bok->click();
    EXPECT_EQ(d.FResult.ShortCut, "");
}

// The checks at Ok as the dialog shows them: a refusal is a message and the dialog stays open
// with the input; an acceptance shows what it made of the input and closes.
TEST(FrMenu, OkChecks)
{
    struct Case {
        const char* name;
        int kind;
        std::string title;
        std::string url;
        const char* message;   // '' when accepted
        std::string caption;   // the title box and Caption after Ok
        std::string target;    // the target box and Url after Ok
        bool paste = false;    // title and target pasted through the clipboard, as the author does
    };
    const std::string bad = maker::BadCharMessage;
    const Case cases[] = {
        {"no title", ikHyperlink, "", "x.org", "Please enter item title", "", "x.org"},
        {"no target", ikLocalFile, "P", "", "Please enter URL", "P", ""},
        {"the bare prefix", ikHyperlink, "W", "http://", "Please enter URL", "W", "http://"},
        {"a TAB in the title", ikMenuGroup, "a\tb", "", bad.c_str(), "a\tb", ""},
        {"a line break in the target", ikLocalFile, "P", "p\r\n.htm", bad.c_str(), "P", "p\r\n.htm"},
        {"byte 1 in the title", ikHyperlink, "W\x01(x)", "x.org", bad.c_str(), "W\x01(x)", "x.org"},
        {"a NUL pasted into the title", ikMenuGroup, std::string("T\0Lost", 6), "", bad.c_str(), std::string("T\0Lost", 6), "", true},
        {"a NUL pasted into the target", ikLocalFile, "P", std::string("p.htm\0x", 7), bad.c_str(), "P", std::string("p.htm\0x", 7), true},
        {"ESC in the target", ikHyperlink, "W", "x.org\x1b", bad.c_str(), "W", "x.org\x1b"},
        {"DEL in the title", ikLocalFile, "\x7f", "p.htm", bad.c_str(), "\x7f", "p.htm"},
        {"the prefix is added", ikHyperlink, "W", "x.org", "", "W", "http://x.org"},
        {"a secure address keeps its scheme", ikHyperlink, "W", "HTTPS://x.org", "", "W", "HTTPS://x.org"},
        {"a local file is never prefixed", ikLocalFile, "P", "sub\\p.htm", "", "P", "sub\\p.htm"},
        {"Add", ikMenuGroup, "Add", "", "", "Add ", ""},
        {"-", ikLocalFile, "-", "p.htm", "", "- ", "p.htm"},
        {"add", ikMenuGroup, "add", "", "", "add", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSetup s;
        TFrMenu& d = s.Open(c.kind, false);
        for (const auto& [edit, text] : {std::pair {d.ECap, &c.title}, std::pair {d.EURL, &c.url}}) {
            if (c.paste) {
                edit->clear();
                QApplication::clipboard()->setText(QString::fromStdString(*text));
                edit->paste();
            } else {
                edit->setText(QString::fromStdString(*text));
            }
            ASSERT_EQ(Text(edit), *text);
        }
        if (*c.message) s.dialogs.Box(ui::mrOK);
        d.Bok->click();
        EXPECT_EQ(Text(d.ECap), c.caption);
        EXPECT_EQ(Text(d.EURL), c.target);
        if (*c.message) {
            ASSERT_EQ(s.dialogs.Asked().size(), 1u);
            EXPECT_EQ(s.dialogs.Asked()[0].text, c.message);
            EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Error);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(d.FResult.Accepted);
            EXPECT_EQ(d.FResult.SelectedKind, -1);
            EXPECT_EQ(d.FResult.Caption, "");
        } else {
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(d.FResult.Accepted);
            EXPECT_EQ(d.FResult.Kind, c.kind);
            EXPECT_EQ(d.FResult.Caption, c.caption);
            EXPECT_EQ(d.FResult.Url, c.target);
        }
    }
}

TEST(FrMenu, ShortcutCaptureWithKeys)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikLocalFile, false);
    d.activateWindow();

    // Outside capture a released key changes nothing, Delete included.
    d.EShortCut->setText("F2");
    QTest::keyClick(d.EShortCut, Qt::Key_Delete);
    QTest::keyClick(d.EShortCut, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(d.EShortCut), "F2");

    d.PanelChangeClick();
    EXPECT_TRUE(d.Capturing());
    EXPECT_EQ(d.PanelChange->text(), "End capturing");
    EXPECT_EQ(d.PanelChange->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(d.focusWidget(), d.EShortCut);

    QTest::keyClick(d.EShortCut, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Text(d.EShortCut), "Ctrl+K");
    QTest::keyClick(d.EShortCut, Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(Text(d.EShortCut), "Shift+Alt+F5");
    QTest::keyClick(d.EShortCut, Qt::Key_Delete);
    EXPECT_EQ(Text(d.EShortCut), "[None]");
    QTest::keyClick(d.EShortCut, Qt::Key_K, Qt::ControlModifier);

    // Another entry's shortcut: refused, capture ends, the box keeps its text.
    s.dialogs.Box(ui::mrOK);
    QTest::keyClick(d.EShortCut, Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    EXPECT_EQ(s.dialogs.Asked()[0].text, "This shortcut has already been used. Please select a different one!");
    EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Information);
    EXPECT_FALSE(d.Capturing());
    EXPECT_EQ(d.PanelChange->text(), "Start capturing");
    EXPECT_EQ(Text(d.EShortCut), "Ctrl+K");
    EXPECT_EQ(d.FCapturedShortCut, "[None]");
    d.ECap->setText("k");
    d.EURL->setText("k.htm");
    d.Bok->click();
    EXPECT_EQ(d.FResult.ShortCut, "Ctrl+K");

    // The edited entry's own shortcut is taken again without a word.
    d.FResult.SetItemText("");
    s.Open(ikLocalFile, false, LinkText("u", "u.htm", "Ctrl+U"));
    d.PanelChangeClick();
    QTest::keyClick(d.EShortCut, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Text(d.EShortCut), "Ctrl+U");
    EXPECT_EQ(s.dialogs.Asked().size(), 1u);
    // Ok ends the capture.
    d.Bok->click();
    EXPECT_FALSE(d.Capturing());
    EXPECT_EQ(d.FResult.ShortCut, "Ctrl+U");
}

// Each key pressed while capturing, after Ctrl+K was captured: the text it gives names the key
// pressed with its modifiers and reads back as that key (the menu model's reading, the key
// ZTBrowser binds); Enter, Esc and Tab are the dialog's and leave Ctrl+K.
TEST(FrMenu, WhatEachKeyGivesWhileCapturing)
{
    enum Outcome { Captured, Ok, Cancel, Forward, Backward };
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;          // the shortcut box afterwards
        Outcome outcome;
        QKeyCombination bound;     // the key the text reads back as (captured keys)
    };
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {"a letter", Qt::Key_J, ctrl, "Ctrl+J", Captured, ctrl | Qt::Key_J},
        {"F5", Qt::Key_F5, {}, "F5", Captured, QKeyCombination(Qt::Key_F5)},
        {"keypad +", Qt::Key_Plus, ctrl | keypad, "Ctrl+Num +", Captured, ctrl | keypad | Qt::Key_Plus},
        {"Enter", Qt::Key_Return, {}, "Ctrl+K", Ok, {}},
        {"keypad Enter", Qt::Key_Enter, keypad, "Ctrl+K", Ok, {}},
        {"Esc", Qt::Key_Escape, {}, "Ctrl+K", Cancel, {}},
        {"Tab", Qt::Key_Tab, {}, "Ctrl+K", Forward, {}},
        {"Shift+Tab", Qt::Key_Backtab, shift, "Ctrl+K", Backward, {}},
        // Some keyboards send the back tab without Shift.
        {"Backtab alone", Qt::Key_Backtab, {}, "Ctrl+K", Backward, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSetup s;
        TFrMenu& d = s.Open(ikHyperlink, false);
        d.activateWindow();
        d.ECap->setText("t");
        d.EURL->setText("http://t.org");
        d.PanelChangeClick();
        QTest::keyClick(d.EShortCut, Qt::Key_K, Qt::ControlModifier);
        ASSERT_EQ(Text(d.EShortCut), "Ctrl+K");

        ASSERT_EQ(d.focusWidget(), d.EShortCut);
        Stroke(d, c.key, c.modifiers);
        EXPECT_EQ(Text(d.EShortCut), c.text);
        EXPECT_EQ(d.isVisible(), c.outcome != Ok && c.outcome != Cancel);
        switch (c.outcome) {
        case Captured: {
            const uint16_t value = rtl::TextToShortCut(c.text);
            EXPECT_EQ(rtl::ShortCutToText(value), c.text);
            EXPECT_EQ(ui::KeySequenceFromShortCut(value), QKeySequence(c.bound));
            EXPECT_TRUE(d.Capturing());
            break;
        }
        case Ok:
            EXPECT_TRUE(d.FResult.Accepted);
            EXPECT_EQ(d.FResult.ShortCut, "Ctrl+K");
            break;
        case Cancel:
            EXPECT_FALSE(d.FResult.Accepted);
            EXPECT_EQ(d.FResult.SelectedKind, -1);
            break;
        case Forward:
        case Backward:
            EXPECT_EQ(FocusName(d), c.outcome == Forward ? "PanelChange" : "EURL");
            EXPECT_TRUE(d.Capturing());
            break;
        }
    }
}

// Every shifted character, captured with Ctrl and Shift held: Qt names it by the character
// ('!' for Shift+1), the shortcut names the key that carries it on the US layout, and the text
// reads back as that key.
TEST(FrMenu, EveryShiftedCharacterIsNamedByItsKey)
{
    struct Case {
        Qt::Key character;
        const char* text;
        Qt::Key key;
    };
    const Case cases[] = {
        {Qt::Key_Exclam, "Shift+Ctrl+1", Qt::Key_1},          {Qt::Key_At, "Shift+Ctrl+2", Qt::Key_2},
        {Qt::Key_NumberSign, "Shift+Ctrl+3", Qt::Key_3},      {Qt::Key_Dollar, "Shift+Ctrl+4", Qt::Key_4},
        {Qt::Key_Percent, "Shift+Ctrl+5", Qt::Key_5},         {Qt::Key_AsciiCircum, "Shift+Ctrl+6", Qt::Key_6},
        {Qt::Key_Ampersand, "Shift+Ctrl+7", Qt::Key_7},       {Qt::Key_Asterisk, "Shift+Ctrl+8", Qt::Key_8},
        {Qt::Key_ParenLeft, "Shift+Ctrl+9", Qt::Key_9},       {Qt::Key_ParenRight, "Shift+Ctrl+0", Qt::Key_0},
        {Qt::Key_Colon, "Shift+Ctrl+;", Qt::Key_Semicolon},   {Qt::Key_Plus, "Shift+Ctrl+=", Qt::Key_Equal},
        {Qt::Key_Less, "Shift+Ctrl+,", Qt::Key_Comma},        {Qt::Key_Underscore, "Shift+Ctrl+-", Qt::Key_Minus},
        {Qt::Key_Greater, "Shift+Ctrl+.", Qt::Key_Period},    {Qt::Key_Question, "Shift+Ctrl+/", Qt::Key_Slash},
        {Qt::Key_AsciiTilde, "Shift+Ctrl+`", Qt::Key_QuoteLeft}, {Qt::Key_BraceLeft, "Shift+Ctrl+[", Qt::Key_BracketLeft},
        {Qt::Key_Bar, "Shift+Ctrl+\\", Qt::Key_Backslash},   {Qt::Key_BraceRight, "Shift+Ctrl+]", Qt::Key_BracketRight},
        {Qt::Key_QuoteDbl, "Shift+Ctrl+'", Qt::Key_Apostrophe},
    };
    const auto held = Qt::ControlModifier | Qt::ShiftModifier;
    DialogSetup s;
    TFrMenu& d = s.Open(ikHyperlink, false);
    d.activateWindow();
    d.PanelChangeClick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        d.EShortCut->setText("[None]");
        Stroke(d, c.character, held);
        EXPECT_EQ(Text(d.EShortCut), c.text);
        EXPECT_EQ(ui::KeySequenceFromShortCut(rtl::TextToShortCut(c.text)), QKeySequence(held | c.key));
    }
    EXPECT_TRUE(d.Capturing());
    EXPECT_TRUE(s.dialogs.Asked().empty());
}

// The tab order follows the form from top to bottom and round again: the kind (on the selected
// one), the title, the target, the shortcut, Start capturing, Ok, Cancel; controls that are off
// are passed by. Shift+Tab walks it backwards.
TEST(FrMenu, TabFollowsTheFormFromTopToBottom)
{
    struct Case {
        const char* name;
        int kind;
        bool noShortCut;
        bool editing;
        const char* forward;
        const char* backward;
    };
    const Case cases[] = {
        {"a link in a group", ikHyperlink, false, false, "EURL EShortCut PanelChange Bok BCancel RGroup ECap",
         "RGroup BCancel Bok PanelChange EShortCut EURL ECap"},
        {"a local file in a group", ikLocalFile, false, false, "EURL EShortCut PanelChange Bok BCancel RGroup ECap",
         "RGroup BCancel Bok PanelChange EShortCut EURL ECap"},
        {"a group", ikMenuGroup, false, false, "Bok BCancel RGroup ECap", "RGroup BCancel Bok ECap"},
        {"a link at the top level", ikHyperlink, true, false, "EURL Bok BCancel RGroup ECap",
         "RGroup BCancel Bok EURL ECap"},
        {"editing a link", ikHyperlink, false, true, "EURL EShortCut PanelChange Bok BCancel ECap",
         "BCancel Bok PanelChange EShortCut EURL ECap"},
    };
    DialogSetup s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrMenu& d = s.Open(c.kind, c.noShortCut, c.editing ? LinkText("w", "http://w", "") : "");
        d.activateWindow();
        QCoreApplication::processEvents();   // the kind's buttons, made at the showing, appear
        ASSERT_EQ(d.focusWidget(), d.ECap);
        EXPECT_EQ(TabRound(d, true), c.forward);
        EXPECT_EQ(TabRound(d, false), c.backward);
        d.BCancel->click();
    }

    // Another kind picked: Tab stops on it.
    TFrMenu& d = s.Open(ikHyperlink, false);
    d.activateWindow();
    QCoreApplication::processEvents();
    d.RGroup->Button(ikLocalFile)->click();
    d.ECap->setFocus(Qt::OtherFocusReason);
    Stroke(d, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.focusWidget(), d.RGroup->Button(ikLocalFile));
    d.BCancel->click();
}

// The button with the focus shows it, Ok too (which looks the default button all along), and
// Enter works the focused button.
TEST(FrMenu, TheFocusedButtonShowsIt)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikHyperlink, false);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.ECap->setText("t");
    d.EURL->setText("http://t.org");
    const QImage okAlone = Look(d.Bok), cancelAlone = Look(d.BCancel);
    d.Bok->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(d.Bok->hasFocus());
    EXPECT_TRUE(Look(d.Bok) != okAlone) << "Ok looks the same with the focus";
    d.BCancel->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(d.BCancel->hasFocus());
    EXPECT_TRUE(Look(d.BCancel) != cancelAlone) << "Cancel looks the same with the focus";

    // Enter on the focused Cancel cancels; Enter on the focused Ok accepts.
    Stroke(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.FResult.Accepted);
    s.Open(ikHyperlink, false);
    d.activateWindow();
    d.ECap->setText("t");
    d.EURL->setText("http://t.org");
    d.Bok->setFocus(Qt::TabFocusReason);
    Stroke(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.FResult.Accepted);
}

// A keyboard-only author: Space, Enter or keypad Enter on "Start capturing" starts and ends the
// capture as a click does; Enter there is not Ok, and the key's release, which lands in the
// shortcut box once the capture gave it the focus, is not captured.
TEST(FrMenu, TheCapturePanelIsWorkedByKeys)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, {}},
        {"Enter", Qt::Key_Return, {}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSetup s;
        TFrMenu& d = s.Open(ikHyperlink, false);
        d.activateWindow();
        Stroke(d, Qt::Key_Tab);
        Stroke(d, Qt::Key_Tab);
        Stroke(d, Qt::Key_Tab);
        ASSERT_EQ(FocusName(d), "PanelChange");

        Stroke(d, c.key, c.modifiers);
        EXPECT_TRUE(d.Capturing());
        EXPECT_EQ(d.PanelChange->text().toStdString(), "End capturing");
        EXPECT_EQ(FocusName(d), "EShortCut");
        EXPECT_EQ(Text(d.EShortCut), "[None]");   // the key itself is not captured
        Stroke(d, Qt::Key_K, Qt::ControlModifier);
        Stroke(d, Qt::Key_Tab);
        ASSERT_EQ(FocusName(d), "PanelChange");
        Stroke(d, c.key, c.modifiers);
        EXPECT_FALSE(d.Capturing());
        EXPECT_EQ(d.PanelChange->text().toStdString(), "Start capturing");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Text(d.EShortCut), "Ctrl+K");
        EXPECT_TRUE(s.dialogs.Asked().empty());
        d.BCancel->click();
    }
}

TEST(FrMenu, TheCaptureHintBlinks)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikHyperlink, false);
    d.PanelChangeClick();
    EXPECT_TRUE(d.LabShort->isHidden());   // first shown 500 ms later
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.LabShort->isVisible(); }, 3000));
    d.TimerChangeTimer();
    EXPECT_TRUE(d.LabShort->isHidden());
    d.TimerChangeTimer();
    EXPECT_FALSE(d.LabShort->isHidden());
    // Choosing the kind ends the capture, and the hint goes.
    d.RGroup->Button(2)->click();
    EXPECT_FALSE(d.Capturing());
    EXPECT_TRUE(d.LabShort->isHidden());
}

// Closing by the frame is Cancel: nothing an earlier use accepted reaches the editor.
TEST(FrMenu, ClosingByTheFrameIsCancelAlsoWhenEditing)
{
    DialogSetup s;
    TFrMenu& d = s.Open(ikMenuGroup, false);
    d.ECap->setText("First");
    d.Bok->click();
    ASSERT_TRUE(d.FResult.Accepted);

    s.Open(ikMenuGroup, false, "G");
    d.ECap->setText("Changed");
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.FResult.Accepted);
    EXPECT_EQ(d.FResult.SelectedKind, -1);
    EXPECT_EQ(d.FResult.Caption, "");

    // Through the editor: the group keeps its name, by the frame or by Esc.
    Select(s.m, NodeAt(s.m, {0}));
    s.m.FSaved = true;
    for (int key : {0, int(Qt::Key_Escape)}) {
        s.dialogs.Modal([key](QDialog& form) {
            auto& dlg = dynamic_cast<TFrMenu&>(form);
            dlg.show();
            dlg.ECap->setText("Changed");
            if (key) QTest::keyClick(&dlg, Qt::Key(key));
            else dlg.close();
            return dlg.result();
        });
        s.m.TBEditClick();
        EXPECT_EQ(Tree(s.m), "G#0{u#2[Ctrl+U]}");
        EXPECT_TRUE(s.m.FSaved);
    }
}

TEST(FrMenu, OpenPicksALocalFileRelativeToTheProgramFolder)
{
    DialogSetup s;
    s.env.Dir().Write("app/index.htm", "");
    s.env.Dir().Write("app/sub/page.htm", "");
    maker::TFrOpen open;
    s.m.FrOpen = &open;
    TFrMenu& d = s.Open(ikLocalFile, false);
    d.EURL->setText("before.htm");

    s.dialogs.Modal([&](QDialog& form) {
        auto& o = dynamic_cast<maker::TFrOpen&>(form);
        EXPECT_FALSE(o.CBDir->isEnabled());
        EXPECT_FALSE(o.EMask->isEnabled());
        EXPECT_EQ(o.EMask->text(), "*.htm");
        EXPECT_EQ(o.FRootDir, s.m.AppDir);
        EXPECT_TRUE(o.FShowAnimation);
        o.FormActivate();
        o.EFile->setText("sub");
        o.BtOpenClick();   // enters the folder
        o.EFile->setText("page.htm");
        o.BtOpenClick();   // accepts the file
        return o.result();
    });
    d.BtOpenClick();
    EXPECT_EQ(Text(d.EURL), "sub\\page.htm");

    // Cancelled: the target stays.
    s.dialogs.Modal([](QDialog& form) {
        auto& o = dynamic_cast<maker::TFrOpen&>(form);
        o.FormActivate();
        o.btcancelClick();
        return o.result();
    });
    d.BtOpenClick();
    EXPECT_EQ(Text(d.EURL), "sub\\page.htm");
    d.BCancel->click();
}

} // namespace
