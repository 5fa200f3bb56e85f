// The settings dialog's controls, opening, Ok, Cancel, the start page's two modes and the bar
// previews.
#include "maker/TFrSettings.h"

#include "common/UMain.h"
#include "maker/SettingsDialogRules.h"
#include "maker/TFrOpen_Choose.h"
#include "maker/TFrSettings_Pictures.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/PictureControl.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>

namespace maker {

namespace {

// The prefix the start address box holds in hyperlink mode and after every reset.
constexpr const char* kHttp = "http://";

// Sets the object name and hands the widget back, so a control is created, named and stored in one
// expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// With autoDefault off, a focused button does not take Enter, which keeps Enter on Bok, the
// dialog's default button; the size defaults to 75x25.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 75, int h = 25)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h = 16)
{
    auto* l = Named(new QLabel(caption, parent), name);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->setGeometry(x, y, w, 22);
    return e;
}

// Wraps the drawn image in a picture and sizes the control to the previews' fixed 113x26.
ui::TImage* Preview(QWidget* parent, const char* name, const QImage& picture, int x, int y)
{
    auto* image = Named(new ui::TImage(parent), name);
    ui::TPicture p;
    p.SetImage(picture);
    image->SetPicture(p);
    image->setGeometry(x, y, PreviewWidth, PreviewHeight);
    return image;
}

} // namespace

// ---- the window ----

TFrSettings::TFrSettings(TFrMain& FrMain, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FrMain_(FrMain)
{
    setObjectName("FrSettings");
    setWindowTitle("Settings");
    setModal(true);
    // The layout below uses absolute positions, so the client area is fixed at 562x296.
    setFixedSize(ClientWidth, ClientHeight);
    QFont font("Verdana");
    font.setPointSize(8);
    setFont(font);
    BuildControls();
}

void TFrSettings::BuildControls()
{
    Label5 = Label(this, "Label5", "Default settings:", 8, 6, 200);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 26, 225, 177);
    TabSheet1 = Named(new QWidget, "TabSheet1");
    TabSheet2 = Named(new QWidget, "TabSheet2");
    TabSheet3 = Named(new QWidget, "TabSheet3");
    // The tab order Logo, Splash, Icon matches slot numbers 1, 2 and 3 given to BuildSlotPage.
    PageControl1->addTab(TabSheet1, "Logo");
    PageControl1->addTab(TabSheet2, "Splash");
    PageControl1->addTab(TabSheet3, "Icon");
    PageControl1->setCurrentIndex(0);
    BuildSlotPage(1, TabSheet1, "None");
    BuildSlotPage(2, TabSheet2, "None");
    BuildSlotPage(3, TabSheet3, "Icon must be 32x32 pixels");

    BuildSettings();
    BuildStartPage();

    Bok = Button(this, "Bok", "Ok", 8, 264);
    Bok->setDefault(true);
    // Right-aligned with an 8-pixel margin: 562 - 8 - 75 = 479.
    BitBtn2 = Button(this, "BitBtn2", "Cancel", ClientWidth - 8 - 75, 264);
    connect(Bok, &QPushButton::clicked, this, ui::Guarded(this, [this] { BokClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::Guarded(this, [this] { BitBtn2Click(); }));

    // OpenSlot sets OPDlg's filter again before each use, one for the icon and one for other
    // pictures.
    OPDlg.Filter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp";
    SVDlg.Filter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp";
    SVDlg.ForSaving = true;
}

void TFrSettings::BuildSettings()
{
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    GroupBox1->setGeometry(241, 26, 313, 177);
    LabBrowser = Label(GroupBox1, "LabBrowser", "Browser title:", 10, 24, 90);
    Etitle = Edit(GroupBox1, "Etitle", 104, 21, 199);
    Label7 = Label(GroupBox1, "Label7", "Window:", 10, 60, 90);
    Label1 = Label(GroupBox1, "Label1", "width:", 104, 60, 44);
    EresX = Edit(GroupBox1, "EresX", 150, 57, 49);
    Label2 = Label(GroupBox1, "Label2", "height:", 206, 60, 46);
    EresY = Edit(GroupBox1, "EresY", 254, 57, 49);

    CBbar = Named(new QCheckBox("URL address bar visible", GroupBox1), "CBbar");
    CBbar->setGeometry(10, 98, 176, 20);
    CBNav = Named(new QCheckBox("Navigation visible", GroupBox1), "CBNav");
    CBNav->setGeometry(10, 138, 176, 20);
    BuildPreviews();
    // A change of a box, by the author or by the program, brings its preview up to date.
    connect(CBbar, &QCheckBox::toggled, this, ui::Guarded(this, [this] { CBbarClick(); }));
    connect(CBNav, &QCheckBox::toggled, this, ui::Guarded(this, [this] { CBNavClick(); }));
}

void TFrSettings::BuildPreviews()
{
    // Puts the previews' right edge 10 pixels inside the 313-wide group box: 313 - 10 - 113 = 190.
    const int x = 313 - 10 - PreviewWidth;
    // Each On and Off pair sits at the same place and only one of the two is visible; the ImgNav
    // pair shows the address bar and follows CBbar, the ImgBar pair shows the navigation bar and
    // follows CBNav.
    ImgNavOn = Preview(GroupBox1, "ImgNavOn", AddressBarPreview(true), x, 95);
    ImgNavOff = Preview(GroupBox1, "ImgNavOff", AddressBarPreview(false), x, 95);
    ImgBarOn = Preview(GroupBox1, "ImgBarOn", NavigationBarPreview(true), x, 135);
    ImgBarOff = Preview(GroupBox1, "ImgBarOff", NavigationBarPreview(false), x, 135);
    // Both boxes start unchecked, so these calls leave only the greyed previews visible.
    CBbarClick();
    CBNavClick();
}

void TFrSettings::BuildStartPage()
{
    GroupBox2 = Named(new QGroupBox(this), "GroupBox2");
    GroupBox2->setGeometry(8, 208, ClientWidth - 16, 50);
    Label4 = Label(GroupBox2, "Label4", "Start URL:", 8, 18, 66);
    EUrl = Edit(GroupBox2, "EUrl", 76, 15, 262);
    EUrl->setText(kHttp);
    BtOpen3 = Button(GroupBox2, "BtOpen3", "Open", 344, 13, 70);
    // The Open button is only enabled in local file mode.
    BtOpen3->setEnabled(false);
    RBlink = Named(new QRadioButton("Hyperlink", GroupBox2), "RBlink");
    RBlink->setGeometry(424, 6, 116, 19);
    RBlink->setChecked(true);
    RbLocal = Named(new QRadioButton("Local HTML file", GroupBox2), "RbLocal");
    RbLocal->setGeometry(424, 26, 116, 19);
    connect(BtOpen3, &QPushButton::clicked, this, ui::Guarded(this, [this] { BtOpen3Click(); }));
    // Only a click on the button that is not selected changes the mode.
    connect(RBlink, &QRadioButton::toggled, this, ui::Guarded(this, [this](bool on) {
        // Toggling fires for both radio buttons, and only the newly checked one gets on as true;
        // during loading_ the handlers are skipped, so checking RbLocal while an opening loads
        // does not clear the address that was just put in the box.
        if (on && !loading_) RBlinkClick();
    }));
    connect(RbLocal, &QRadioButton::toggled, this, ui::Guarded(this, [this](bool on) {
        if (on && !loading_) RbLocalClick();
    }));
}

// ---- opening ----

void TFrSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when the window is restored, and does
    // not reload the fields.
    if (event->spontaneous()) return;
    // Centres the dialog on the main window.
    move(FrMain_.frameGeometry().center() - rect().center());
    // The controls are loaded before the dialog is first painted.
    showing_ = true;
    FormActivate();
    showing_ = false;
}

void TFrSettings::FormActivate()
{
    // The stored fields are read first; the controls are reset and then filled from them.
    const TSettingsFields f = ReadSettingsFields(*FrMain_.Utils);
    // While loading_ is set, the radio handlers do nothing and Proc collects unreadable pictures
    // in problems_ instead of reporting each one.
    loading_ = true;
    problems_.clear();
    brought_.clear();
    // Clears what the last opening left behind: changed flags, backups and an Edit that still
    // waits for its Refresh.
    for (TSlot& s : slot_) {
        *s.Changed = false;
        s.Edit->show();
        s.Refresh->hide();
        s.Backup->clear();
        s.Copy->Clear();
    }
    BtOpen3->setEnabled(false);
    EUrl->setText(kHttp);
    RBlink->setChecked(true);
    for (int n = 1; n <= SlotCount; ++n) {
        // The name is cleared before Proc(n, false), so emptying the slot deletes no file.
        SetSlotName(n, "");
        Proc(n, false);
    }
    EresX->clear();
    EresY->clear();
    CBNav->setChecked(false);
    CBbar->setChecked(false);
    // Setting a box to the value it already has emits no toggle, so the previews are updated by
    // calling the handlers directly.
    CBNavClick();
    CBbarClick();

    EUrl->setText(ui::QStr(f.Url));
    if (f.Local) {
        // Checked while loading_ is set, so RbLocalClick does not run and the address just set
        // stays.
        RbLocal->setChecked(true);
        BtOpen3->setEnabled(true);
    }
    const std::string names[] = {f.Logo, f.Splash, f.Icon};
    for (int n = 1; n <= SlotCount; ++n) {
        // A name with a folder part, "..", or a control character is not a file of the work
        // folder: the slot stays empty and nothing outside is touched.
        if (!IsBarePictureName(names[n - 1])) continue;
        SetSlotName(n, names[n - 1]);
        // Proc runs before TakeBackup so that TakeBackup can see from the hidden image that the
        // picture was already reported.
        Proc(n, true);
        TakeBackup(*SlotAt(n));
    }
    CBNav->setChecked(f.Navigation);
    CBbar->setChecked(f.AddressBar);
    Etitle->setText(ui::QStr(f.Title));
    EresX->setText(ui::QStr(f.Width));
    EresY->setText(ui::QStr(f.Height));
    CBNavClick();
    CBbarClick();
    Etitle->setFocus();
    // Cleared before the message, so Proc calls made after the opening report their errors at
    // once.
    loading_ = false;

    if (!problems_.empty()) {
        std::string text = "These pictures of the document could not be read and are shown as empty:";
        for (const auto& p : problems_) text += "\n" + p;
        problems_.clear();
        // While the dialog is being shown, the message waits until it is on the screen.
        if (showing_) QMetaObject::invokeMethod(this, ui::Guarded(this, [text] { TUMain::Msg(text, "error"); }), Qt::QueuedConnection);
        else TUMain::Msg(text, "error");
    }
}

// ---- Ok and Cancel ----

void TFrSettings::BokClick()
{
    TSettingsFields f;
    f.Logo = SlotFileName(1);
    f.Splash = SlotFileName(2);
    f.Icon = SlotFileName(3);
    f.Url = ui::StdStr(EUrl->text());
    f.Local = RbLocal->isChecked();
    f.Width = ui::StdStr(EresX->text());
    f.Height = ui::StdStr(EresY->text());
    f.Title = ui::StdStr(Etitle->text());
    f.Navigation = CBNav->isChecked();
    f.AddressBar = CBbar->isChecked();
    // Refused: the dialog stays open with the fields as they are, and nothing is written.
    if (const std::string error = SettingsFieldsError(f); !error.empty()) {
        TUMain::Msg(error, "error");
        return;
    }
    const std::string shown = PrefixedStart(f.Url, f.Local);
    // When PrefixedStart gives a different form of the address, the box shows that form.
    if (shown != f.Url) EUrl->setText(ui::QStr(shown));
    // The settings list is replaced as a whole by the lines built from the fields.
    FrMain_.Utils->RecList = SettingsLines(f);
    FrMain_.UpdateSaveState();
    // Closes through QDialog::done directly, so the reject override and its Restore are not
    // reached.
    QDialog::done(QDialog::Accepted);
}

void TFrSettings::BitBtn2Click()
{
    // The work folder's pictures are put back before the dialog closes.
    Restore();
    QDialog::done(QDialog::Rejected);
}

void TFrSettings::reject()
{
    // Esc and the frame's close button end up here too, so they undo the slot changes just as
    // Cancel does.
    BitBtn2Click();
}

// ---- the start page ----

void TFrSettings::RBlinkClick()
{
    BtOpen3->setEnabled(false);
    // Switching to hyperlink mode drops the local path and starts again from the prefix.
    EUrl->setText(kHttp);
}

void TFrSettings::RbLocalClick()
{
    BtOpen3->setEnabled(true);
    // Local mode starts with an empty box until a file is chosen.
    EUrl->clear();
}

void TFrSettings::BtOpen3Click()
{
    // Without the file-open dialog the button does nothing.
    if (!FrMain_.FrOpen) return;
    // A cancelled dialog or a file that is not below AppDir gives no path, and the box keeps its
    // text.
    if (const auto path = ChooseLocalFile(*FrMain_.FrOpen, FrMain_.AppDir)) EUrl->setText(ui::QStr(*path));
}

// ---- previews ----

void TFrSettings::CBNavClick()
{
    // CBNav drives the navigation bar preview pair.
    ImgBarOn->setVisible(CBNav->isChecked());
    ImgBarOff->setVisible(!CBNav->isChecked());
}

void TFrSettings::CBbarClick()
{
    // CBbar drives the address bar preview pair.
    ImgNavOn->setVisible(CBbar->isChecked());
    ImgNavOff->setVisible(!CBbar->isChecked());
}

} // namespace maker
