#include "maker/TFrAbout.h"

#include "common/UMain.h"
#include "maker/TFrMain.h"
#include "maker/TFrMain_Icons.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/PictureControl.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#ifndef ZT_MAKER_WEB_ADDRESS
#define ZT_MAKER_WEB_ADDRESS "https://zentrel.example.org/"
#endif

namespace maker {

std::string MakerWebAddress()
{
    return ZT_MAKER_WEB_ADDRESS;
}

TFrAbout::TFrAbout(TFrMain& FrMain) : QDialog(&FrMain, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("FrAbout");
    setWindowTitle("About");
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    Image1 = new ui::TImage(this);
    Image1->setObjectName("Image1");
    Image1->SetAutoSize(true);
    ui::TPicture picture;
    picture.SetImage(AboutPicture());
    Image1->SetPicture(picture);
    Image1->move(0, 0);
    Image1->installEventFilter(this);

    // The credit lines lie on the picture's lower half, one under the other.
    QFont font("Arial");
    font.setPixelSize(14);
    font.setBold(true);
    auto label = [&](QLabel*& l, const char* name, const QString& text, int top) {
        l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(font);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setStyleSheet("color: #1b2a44;");
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(40, top, ClientWidth - 80, 22);
        // A click on a credit line is a click on the picture.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    label(Label1, "Label1", "Zentrel Maker 1.0", 208);
    label(Label2, "Label2", QString::fromUtf8("\u00a9 2024 The Zentrel makers"), 232);
    label(Label3, "Label3", QString::fromStdString(MakerWebAddress()), 256);
    label(Label4, "Label4", "Programming: the Zentrel team", 280);
    label(Label5, "Label5", "Design: the Zentrel team", 304);
    Label3->setStyleSheet("color: blue;");
    QFont link = font;
    link.setUnderline(true);
    Label3->setFont(link);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    Label3->installEventFilter(this);

    BtOK = new QPushButton("Ok", this);
    BtOK->setObjectName("BtOK");
    BtOK->setGeometry(ClientWidth - 92, ClientHeight - 34, 75, 25);
    BtOK->setDefault(true);
    BtOK->setVisible(false);
    connect(BtOK, &QPushButton::clicked, this, ui::Guarded(this, [this] { BtOKClick(); }));

    Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TFrAbout::FormActivate()
{
    // Ok belongs to the about mode only: a box shown as the splash never shows it, whatever
    // the box showed before.
    BtOK->setVisible(!FSplash);
    if (FSplash) Timer1.SetEnabled(true);
}

void TFrAbout::Timer1Timer()
{
    Timer1.SetEnabled(false);
    close();
    FSplash = false;
}

void TFrAbout::Image1Click()
{
    if (FSplash) Timer1Timer();
    else BtOKClick();
}

void TFrAbout::FormKeyDown(int)
{
    if (FSplash) BtOKClick();
}

void TFrAbout::BtOKClick()
{
    close();
}

void TFrAbout::Label3Click()
{
    TUMain::ExploreLink(MakerWebAddress());
}

// A window manager may never activate a window without a border, so showing the box starts
// its work as well.
void TFrAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
    if (BtOK->isVisible()) BtOK->setFocus();
}

// The splash ends when the box closes, whether its timer, a click or a key closed it: a timer
// left running would close an about box opened within the splash's seconds.
void TFrAbout::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous() || !FSplash) return;
    Timer1.SetEnabled(false);
    FSplash = false;
}

void TFrAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // An activation that arrives after the box was closed again starts nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) FormActivate();
}

void TFrAbout::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the box itself only while no control takes them (Ok hidden: the splash).
    if (FSplash && !BtOK->isVisible()) {
        FormKeyDown(event->key());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        BtOKClick();   // Ok is the cancel button as well
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1) {
            Image1Click();
            return true;
        }
        if (watched == Label3) {
            Label3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace maker
