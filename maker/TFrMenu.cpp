#include "maker/TFrMenu.h"

#include "common/UMain.h"
#include "maker/TFrMain.h"
#include "maker/TFrOpen_Choose.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MenuBridgeKeys.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <initializer_list>

namespace maker {

namespace {

QFont DialogFont(bool bold)
{
    QFont font("Verdana");
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

// Sets one palette role in every colour group, so a disabled control shows it too; with
// whileEnabled only in the groups of an enabled control, so a disabled one shows the style's
// disabled colour.
void SetRoleColor(QWidget* w, QPalette::ColorRole role, ui::TColor color, bool whileEnabled = false)
{
    QPalette pal = w->palette();
    const QColor c = ui::ToQColor(color);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (group != QPalette::Disabled || !whileEnabled) pal.setColor(group, role, c);
    w->setPalette(pal);
}

uint16_t ModifierBits(Qt::KeyboardModifiers modifiers)
{
    uint16_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) bits |= rtl::scShift;
    if (modifiers.testFlag(Qt::ControlModifier)) bits |= rtl::scCtrl;
    if (modifiers.testFlag(Qt::AltModifier)) bits |= rtl::scAlt;
    return bits;
}

// The focus mark of a control that the style draws none on: the style's focus frame just inside
// the control's border, shown whenever the control has the focus.
void PaintFocusMark(QWidget* control, const QRect& rect)
{
    QStylePainter painter(control);
    QStyleOptionFocusRect option;
    option.initFrom(control);
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = rect;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// The panel that toggles capturing: a framed label that the Tab key stops on and that shows
// when it has the focus.
class TTogglePanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (hasFocus()) PaintFocusMark(this, contentsRect().adjusted(1, 1, -1, -1));
    }
};

// The dialog's buttons: the style marks the default button and the focused one alike, so the
// button with the focus gets a mark of its own.
class TDialogButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        if (hasFocus()) PaintFocusMark(this, rect().adjusted(4, 4, -4, -4));
    }
};

bool IsPressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFrMenu::TFrMenu(TFrMain& FrMain, QWidget* parent) : QDialog(parent ? parent : &FrMain), FrMain_(FrMain)
{
    BuildControls();
    FormCreate();
}

TFrMenu::~TFrMenu()
{
    FormDestroy();
}

void TFrMenu::BuildControls()
{
    setObjectName("FrMenu");
    setWindowTitle("FrMenu");
    setModal(true);
    setFont(DialogFont(false));
    setFixedSize(ClientWidth, ClientHeight);

    auto label = [this](QLabel*& l, const char* name, const char* text, int x, int y) {
        l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(DialogFont(true));
        l->move(x, y);
        l->adjustSize();
    };
    auto edit = [this](QLineEdit*& e, const char* name, int x, int y, int w) {
        e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(x, y, w, 21);
    };
    auto button = [this](QPushButton*& b, const char* name, const char* text, QStyle::StandardPixmap picture,
                         int x, int y) {
        b = new TDialogButton(style()->standardIcon(picture), text, this);
        b->setObjectName(name);
        b->setGeometry(x, y, 75, 25);
    };

    label(LabTitle, "LabTitle", "Add menu item:", 8, 6);
    label(Label4, "Label4", "Item type:", 8, 34);
    RGroup = new ui::TRadioGroup(this);
    RGroup->setObjectName("RGroup");
    RGroup->SetColumns(3);
    RGroup->setGeometry(88, 24, 360, 32);
    RGroup->OnClick = [this] { RGroupClick(); };

    label(Label1, "Label1", "Item title:", 8, 66);
    edit(ECap, "ECap", 88, 62, 360);
    ECap->setFont(DialogFont(true));

    label(Label5, "Label5", "URL:", 8, 94);
    edit(EURL, "EURL", 88, 90, 280);
    EURL->setEnabled(false);
    SetRoleColor(EURL, QPalette::Base, ui::clBtnFace);
    button(BtOpen, "BtOpen", "Open", QStyle::SP_DialogOpenButton, 373, 88);
    BtOpen->setEnabled(false);
    BtOpen->setFocusPolicy(Qt::NoFocus);
    BtOpen->setAutoDefault(false);
    connect(BtOpen, &QPushButton::clicked, this, ui::Guarded(this, [this] { BtOpenClick(); }));

    label(LabShortCut, "LabShortCut", "Shortcut:", 8, 122);
    SetRoleColor(LabShortCut, QPalette::WindowText, ui::clBlack, true);
    edit(EShortCut, "EShortCut", 88, 118, 130);
    EShortCut->setReadOnly(true);
    EShortCut->setText(NoShortCutText);
    EShortCut->installEventFilter(this);

    PanelChange = new TTogglePanel("Start capturing", this);
    PanelChange->setObjectName("PanelChange");
    PanelChange->setFocusPolicy(Qt::TabFocus);
    PanelChange->setAlignment(Qt::AlignCenter);
    PanelChange->setGeometry(224, 118, 102, 21);
    PanelChange->setAutoFillBackground(true);
    PanelChange->setCursor(Qt::PointingHandCursor);
    PanelChange->installEventFilter(this);
    SetPanelLowered(false);
    SetPanelUsable(true);

    LabShort = new QLabel("Press key(s) for the Shortcut!", this);
    LabShort->setObjectName("LabShort");
    LabShort->setFont(DialogFont(true));
    LabShort->setWordWrap(true);
    LabShort->setAttribute(Qt::WA_TranslucentBackground);
    SetRoleColor(LabShort, QPalette::WindowText, ui::clMaroon);
    LabShort->setGeometry(334, 114, 113, 27);
    LabShort->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(8, 148, ClientWidth - 16, 2);

    button(Bok, "Bok", "Ok", QStyle::SP_DialogOkButton, 290, 158);
    Bok->setDefault(true);
    connect(Bok, &QPushButton::clicked, this, ui::Guarded(this, [this] { BokClick(); }));
    button(BCancel, "BCancel", "Cancel", QStyle::SP_DialogCancelButton, 373, 158);
    BCancel->setAutoDefault(true);   // Enter on the focused Cancel cancels
    connect(BCancel, &QPushButton::clicked, this, ui::Guarded(this, [this] { BCancelClick(); }));

    SetTabOrder();
    TimerChange.OnTimer = [this] { TimerChangeTimer(); };
}

// The tab order follows the form from top to bottom: the kind, the title, the target, the
// shortcut and "Start capturing", then Ok and Cancel (and round again to the kind). The kind's
// buttons are made anew at every showing and take their place then.
void TFrMenu::SetTabOrder()
{
    QWidget* last = nullptr;
    auto next = [&last](QWidget* w) {
        if (last) QWidget::setTabOrder(last, w);
        last = w;
    };
    for (int i = 0; i < RGroup->Count(); ++i) next(RGroup->Button(i));
    for (QWidget* w : std::initializer_list<QWidget*> {ECap, EURL, EShortCut, PanelChange, Bok, BCancel}) next(w);
}

// ---- the look of the controls ----

void TFrMenu::SetEditEnabled(QLineEdit* edit, bool enabled)
{
    edit->setEnabled(enabled);
    SetRoleColor(edit, QPalette::Base, enabled ? ui::clWindow : ui::clBtnFace);
}

void TFrMenu::SetPanelUsable(bool usable)
{
    PanelChange->setEnabled(usable);
    SetRoleColor(PanelChange, QPalette::WindowText, usable ? ui::clBlack : ui::clInactiveCaption);
}

void TFrMenu::SetPanelLowered(bool lowered)
{
    PanelChange->setFrameStyle(QFrame::Panel | (lowered ? QFrame::Sunken : QFrame::Raised));
    PanelChange->setLineWidth(1);
    PanelChange->setMargin(1);
}

// ---- handlers ----

void TFrMenu::FormCreate()
{
    FResult = TActiveMenuResult();
}

void TFrMenu::FormDestroy()
{
    TimerChange.SetEnabled(false);
}

void TFrMenu::FormActivate()
{
    RGroup->SetItems({"Menu Group", "Hyperlink", "Local HTML file"});
    SetTabOrder();
    const int kind = FResult.Kind >= ikMenuGroup && FResult.Kind <= ikLocalFile ? FResult.Kind : ikMenuGroup;
    RGroup->SetItemIndex(kind);

    if (FResult.NoShortCut) {
        LabShortCut->setEnabled(false);
        SetEditEnabled(EShortCut, false);
        SetPanelUsable(false);
    } else {
        LabShortCut->setEnabled(true);
        if (kind != ikMenuGroup) {
            SetEditEnabled(EShortCut, true);
            SetPanelUsable(true);
        }
    }

    ECap->setFocus();
    ECap->clear();
    EURL->setText(kind == ikHyperlink ? "http://" : "");
    EShortCut->setText(NoShortCutText);
    // Whatever the last use left: only Ok of this use accepts.
    FResult.Accepted = false;

    if (FResult.ItemText.empty()) {
        FResult.Clear();
        LabTitle->setText("Add menu item:");
        RGroup->setEnabled(true);
        RGroupClick();
    } else {
        LabTitle->setText("Edit menu item:");
        ECap->setText(ui::QStr(FResult.Caption));
        if (kind != ikMenuGroup) {
            EURL->setText(ui::QStr(FResult.Url));
            const bool none = FResult.NoShortCut || FResult.ShortCut.empty();
            EShortCut->setText(none ? QString(NoShortCutText) : ui::QStr(FResult.ShortCut));
        } else {
            RGroupClick();
        }
        RGroup->setEnabled(false);
    }
    LabTitle->adjustSize();
}

void TFrMenu::RGroupClick()
{
    EURL->clear();
    EndCapture();
    const int kind = RGroup->ItemIndex();
    if (kind == ikHyperlink || kind == ikLocalFile) {
        SetEditEnabled(EURL, true);
        if (LabShortCut->isEnabled()) {
            SetPanelUsable(true);
            SetEditEnabled(EShortCut, true);
        }
        if (kind == ikHyperlink) EURL->setText("http://");
        BtOpen->setEnabled(kind == ikLocalFile);
    } else {
        SetEditEnabled(EURL, false);
        SetEditEnabled(EShortCut, false);
        BtOpen->setEnabled(false);
        SetPanelUsable(false);
        EShortCut->setText(NoShortCutText);
    }
}

void TFrMenu::BokClick()
{
    EndCapture();
    const int kind = RGroup->ItemIndex() < 0 ? ikMenuGroup : RGroup->ItemIndex();
    const TEntryResult r = CheckEntryInput(
        {kind, ui::StdStr(ECap->text()), ui::StdStr(EURL->text()), ui::StdStr(EShortCut->text()), FResult.NoShortCut});
    if (!r.Error.empty()) {
        TUMain::Msg(r.Error, "error");
        return;
    }
    ECap->setText(ui::QStr(r.Caption));
    if (kind != ikMenuGroup) EURL->setText(ui::QStr(r.Url));
    FResult.SelectedKind = kind;
    FResult.Caption = r.Caption;
    FResult.Url = r.Url;
    FResult.ShortCut = r.ShortCut;
    FResult.Kind = kind;
    FResult.Accepted = true;
    accept();
}

void TFrMenu::BCancelClick()
{
    FResult.Clear();
    EndCapture();
    QDialog::reject();
}

void TFrMenu::reject()
{
    BCancelClick();
}

void TFrMenu::BtOpenClick()
{
    if (!FrMain_.FrOpen) return;
    // A file the dialog cannot hand back relative to the program folder leaves the target.
    if (auto target = ChooseLocalFile(*FrMain_.FrOpen, FrMain_.AppDir)) EURL->setText(ui::QStr(*target));
}

// ---- shortcut capture ----

void TFrMenu::PanelChangeClick()
{
    if (!Capturing()) {
        EShortCut->setFocus();
        SetPanelLowered(true);
        TimerChange.SetEnabled(true);
        PanelChange->setText("End capturing");
    } else {
        SetPanelLowered(false);
        LabShort->hide();
        TimerChange.SetEnabled(false);
        PanelChange->setText("Start capturing");
    }
}

void TFrMenu::EndCapture()
{
    if (Capturing()) PanelChangeClick();
}

void TFrMenu::TimerChangeTimer()
{
    LabShort->setVisible(LabShort->isHidden());
}

// Enter, Esc and Tab keep their work in the dialog while capturing and are never a shortcut
// (a link with the key Enter would take it from ZTBrowser's address box).
bool TFrMenu::IsDialogKey(int Key)
{
    return Key == rtl::vkReturn || Key == rtl::vkEscape || Key == rtl::vkTab;
}

void TFrMenu::EShortCutKeyDown(int Key, uint16_t Shift)
{
    if (!Capturing()) return;
    // Enter is Ok and Esc is Cancel, both ending the capture; Tab and Shift+Tab move the focus.
    // The shortcut captured before them stays.
    switch (Key) {
    case rtl::vkReturn: BokClick(); return;
    case rtl::vkEscape: BCancelClick(); return;
    case rtl::vkTab: focusNextPrevChild(!(Shift & rtl::scShift)); return;
    default: break;
    }
    // A key without a name (a modifier pressed alone) gives no shortcut yet.
    const std::string text = rtl::ShortCutToText(rtl::ShortCut(static_cast<uint8_t>(Key), Shift));
    FCapturedShortCut = text.empty() ? NoShortCutText : text;
}

void TFrMenu::EShortCutKeyUp(int Key, uint16_t)
{
    // Outside capture a released key (the Tab that brought the focus here, say) changes nothing,
    // and neither does the release of a key that belongs to the dialog.
    if (!Capturing() || IsDialogKey(Key)) return;
    const bool own = !FResult.ShortCut.empty() &&
                     rtl::TextToShortCut(FCapturedShortCut) == rtl::TextToShortCut(FResult.ShortCut);
    if (FrMain_.FMenu && FrMain_.FMenu->UsedShortcuts.IndexOf(FCapturedShortCut) >= 0 && !own) {
        TUMain::Msg("This shortcut has already been used. Please select a different one!", "info");
        FCapturedShortCut = NoShortCutText;
        PanelChangeClick();
        return;
    }
    EShortCut->setText(ui::QStr(FCapturedShortCut));
    if (Key == rtl::vkDelete) EShortCut->setText(NoShortCutText);
}

// ---- events ----

void TFrMenu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

bool TFrMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanelChange && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && PanelChange->isEnabled()) PanelChangeClick();
        return true;
    }
    // Space or Enter on the panel is a click, on the key's release (so the release does not
    // land in the shortcut box that the capture gives the focus to); the press is the panel's.
    if (watched == PanelChange && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsPressKey(key->key())) return QDialog::eventFilter(watched, event);
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat() && PanelChange->isEnabled())
            PanelChangeClick();
        return true;
    }
    if (watched == EShortCut) {
        // While capturing, a key is a shortcut to capture, not one of the window's (Enter, Esc
        // and Tab are the dialog's, see EShortCutKeyDown).
        if (event->type() == QEvent::ShortcutOverride && Capturing()) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool capturing = Capturing();
            const int vk = ui::VirtualKeyFromQtKey(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
            uint16_t shift = ModifierBits(key->modifiers());
            if (key->key() == Qt::Key_Backtab) shift |= rtl::scShift;
            if (event->type() == QEvent::KeyPress) EShortCutKeyDown(vk, shift);
            else if (!key->isAutoRepeat()) EShortCutKeyUp(vk, shift);
            return capturing;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace maker
