/*
 * Builds Install's fixed-size window by hand. The product picture fills the window, and three
 * nested panels sit over its lower part. The launcher boxes, the location row and the progress bar
 * are placed at absolute pixel positions. Button clicks go through ui::Guarded to the handlers.
 * FormCreate then colours the panels and offers a default folder, and any error it throws is
 * reported without stopping construction. Choosing a folder creates it at once and keeps the
 * folders made in madeDirs_. EnableControls swaps the location row for the progress bar, which
 * PackProgress and StepProgress move.
 */
#include "setup/install/UF_Main.h"

#include "common/UC_ShellWrap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/Jpeg.h"
#include "setup/install/UC_Install.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace install {

namespace {

QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h, bool lowered)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setGeometry(x, y, w, h);
    // A lowered panel is drawn as a sunken one-pixel frame; any other panel gets no frame.
    p->setFrameStyle(lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    p->setLineWidth(1);
    return p;
}

void SetBackground(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
    // Without automatic fill, the widget does not paint the palette colour behind itself.
    w->setAutoFillBackground(true);
}

// Returns the widget, so creating, naming and placing it fit in one expression.
template <class T>
T* Named(T* w, const char* name, int x, int y, int width, int height)
{
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}

QPixmap ProductPicture()
{
    QFile f(":/setup/install/Install.jpg");
    // A missing resource gives an empty pixmap, and the window opens without its picture.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    return QPixmap::fromImage(ui::DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

} // namespace

TForm1::TForm1(const std::string& sourceDir, QWidget* parent) : QWidget(parent), SourceDir(sourceDir)
{
    setObjectName("Form1");
    setFixedSize(500, 376);
    QFont font;
    // The form's font, or the narrow sans face closest to it in width.
    font.setFamilies({"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans"});
    font.setPixelSize(11);
    setFont(font);

    Image1 = Named(new QLabel(this), "Image1", 0, 0, 500, 376);
    Image1->setPixmap(ProductPicture());

    Panel1 = MakePanel(this, "Panel1", 0, 180, 500, 101, false);
    Panel2 = MakePanel(Panel1, "Panel2", 10, 10, 481, 81, true);
    Panel3 = MakePanel(Panel2, "Panel3", 5, 5, 396, 71, true);
    Panel4 = MakePanel(Panel2, "Panel4", 405, 5, 71, 71, true);

    CB1 = Named(new QCheckBox("Add to start menu.", Panel3), "CB1", 15, 11, 106, 17);
    CB1->setChecked(true);
    CB2 = Named(new QCheckBox("Add to Quick Launch.", Panel3), "CB2", 135, 11, 126, 17);
    CB2->setChecked(true);
    CB3 = Named(new QCheckBox("Desktop shortcut.", Panel3), "CB3", 275, 11, 106, 17);
    // The platform's narrow gap between box and caption; a caption a little wider in this
    // font may use the room up to the next control.
    for (auto [cb, room] : {std::pair{CB1, 118}, std::pair{CB2, 126}, std::pair{CB3, 116}}) {
        cb->setStyleSheet("QCheckBox { spacing: 3px; }");
        // The width never drops below the designed one and never passes room. For CB1 (106, room
        // 118), a hint of 112 gives 112, 100 gives 106 and 130 gives 118; CB2 already fills its
        // room of 126.
        cb->resize(std::clamp(cb->sizeHint().width(), cb->width(), room), cb->height());
    }
    Label1 = Named(new QLabel("Location :", Panel3), "Label1", 15, 46, 47, 13);
    BLoc = Named(new QLineEdit(Panel3), "BLoc", 70, 46, 266, 14);
    BLoc->setFrame(false);
    BLoc->setReadOnly(true);
    BLoc->setTextMargins(0, 0, 0, 0);
    Button4 = Named(new QPushButton(". . .", Panel3), "Button4", 345, 45, 36, 16);
    QFont bold = font;
    bold.setPixelSize(13);
    bold.setBold(true);
    Button4->setFont(bold);
    // The progress bar takes the same area as the location row and starts hidden; EnableControls
    // shows one or the other.
    PB = Named(new QProgressBar(Panel3), "PB", 15, 35, 366, 26);
    PB->setRange(0, 100);
    PB->setValue(0);
    PB->setTextVisible(false);
    PB->hide();

    Button6 = Named(new QPushButton("Exit", Panel4), "Button6", 5, 6, 61, 20);
    Button5 = Named(new QPushButton("Install", Panel4), "Button5", 5, 41, 61, 25);

    // Each call puts its second widget after its first, which gives the chain CB3, CB1, CB2, BLoc,
    // Button4, Button6, Button5.
    setTabOrder(CB3, CB1);
    setTabOrder(CB1, CB2);
    setTabOrder(CB2, BLoc);
    setTabOrder(BLoc, Button4);
    setTabOrder(Button4, Button6);
    setTabOrder(Button6, Button5);

    connect(Button4, &QPushButton::clicked, this, ui::Guarded(this, [this] { Button4Click(); }));
    connect(Button6, &QPushButton::clicked, this, ui::Guarded(this, [this] { Button6Click(); }));
    connect(Button5, &QPushButton::clicked, this, ui::Guarded(this, [this] { Button5Click(); }));

    // As with any handler, an error while the window is made (a damaged registry store) is
    // shown, and the window still opens.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        ui::ReportException(this, e);
    }

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = screen->availableGeometry();
        // Centres the window in the primary screen's free area; without a screen, the window stays
        // where Qt places it.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm1::FormCreate()
{
    setWindowTitle("Zentrel Browser installation");
    // The colours first: the window looks right even when the folder cannot be looked up.
    PanelColor = QColor(159, 175, 229);
    EditColor = QColor(189, 205, 255);
    SetBackground(BLoc, QPalette::Base, EditColor);
    SetBackground(Panel1, QPalette::Window, PanelColor);
    SetBackground(Panel2, QPalette::Window, PanelColor);
    // The default folder must pass the same test as a chosen one; otherwise none is offered
    // and the user chooses one.
    std::string dir = JoinPath(GetSpecialFolder(sfProgramFiles), InstallFolderName);
    // An empty InstallDir means no folder is offered, and the user must choose one.
    InstallDir = CheckInstallPath(dir, false) ? dir : std::string();
    ShowLocation();
}

void TForm1::ShowLocation()
{
    BLoc->setText(QString::fromStdString(InstallDir));
    // A long path shows its end: the folder that will be made, not the common start.
    BLoc->setCursorPosition(BLoc->text().size());
}

void TForm1::ShowMessage(const std::string& Text)
{
    ui::Dialogs().MessageBox(Text, ui::ApplicationTitle(), ui::BoxIcon::None, ui::BoxButtons::OK);
}

void TForm1::Button4Click()
{
    std::string chosen;
    // A cancelled dialog changes nothing.
    if (!ui::Dialogs().SelectFolder("install_directory_folder/ZTB_1.0", chosen)) return;
    std::string dir = JoinPath(chosen, InstallFolderName);
    std::vector<std::string> made;
    // InstallFolderName is appended to the chosen folder, which is created now. madeDirs_ is
    // replaced only on success; a refused choice keeps the earlier InstallDir, which ShowLocation
    // shows again.
    if (CheckInstallPath(dir, true, &made)) {
        InstallDir = dir;
        madeDirs_ = made;
    } else {
        ShowMessage("Cannot install to this path.\n\rPlease choose another one.");
    }
    ShowLocation();
}

void TForm1::Button6Click() { close(); }

void TForm1::PackProgress(const std::string&, double Fraction)
{
    // Rounded to a percent and kept within 0..100: a fraction of 0.456 gives 46, and any fraction
    // above 1 gives 100.
    PB->setValue(std::clamp(static_cast<int>(std::lround(Fraction * 100)), 0, 100));
    PB->repaint();
}

void TForm1::EnableControls(bool Enable)
{
    for (QWidget* w : {static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button6), static_cast<QWidget*>(CB1),
                       static_cast<QWidget*>(CB2), static_cast<QWidget*>(CB3), static_cast<QWidget*>(BLoc)})
        w->setEnabled(Enable);
    // Install is not disabled here; running_ in its handler turns away repeat clicks.
    Label1->setVisible(Enable);
    BLoc->setVisible(Enable);
    Button4->setVisible(Enable);
    PB->setVisible(!Enable);
}

void TForm1::StepProgress(int Delta)
{
    // Capped at the maximum, so extra steps never push the bar past 100.
    PB->setValue(std::min(PB->value() + Delta, PB->maximum()));
    PB->repaint();
}

} // namespace install
