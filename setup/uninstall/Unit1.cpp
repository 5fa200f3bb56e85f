#include "setup/uninstall/Unit1.h"

#include "common/UC_UnInstall_Execute.h"
#include "platform/ui/GuardedCall.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace uninstall {

TForm1::TForm1(const std::string& CommandLine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), commandLine_(CommandLine)
{
    setObjectName("Form1");
    setWindowTitle("Uninstall");
    setFixedSize(290, 49);
    QFont font;
    // The form's font, or the narrow sans face closest to it in width.
    font.setFamilies({"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans"});
    font.setPixelSize(11);
    setFont(font);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(5, 5, 281, 21);
    Edit1->setReadOnly(true);
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setGeometry(5, 30, 281, 16);
    PB->setRange(0, 100);
    PB->setValue(0);
    PB->setTextVisible(false);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = screen->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    // An error while the log is opened (a log that cannot be read) is shown like any
    // handler's; the window then has no log and closes at once.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        Log.reset();
        ui::ReportException(this, e);
    }
}

void TForm1::FormCreate()
{
    std::string logPath = LogPathFromCommandLine(commandLine_);
    if (!logPath.empty()) Log = std::make_unique<TUInstLog>(lmRead, logPath);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, ui::Guarded(this, [this] { FormActivate(); }));
}

void TForm1::FormActivate()
{
    // The window closes also when reading the log fails; the error is reported after.
    struct Closer {
        QWidget* w;
        ~Closer() { w->close(); }
    } closer{this};
    // Execute closes the log once it has read it, so a second call does nothing.
    if (Log) Log->Execute([this](const std::string& text, double f) { ShowProgress(text, f); });
}

void TForm1::ShowProgress(const std::string& Text, double Fraction)
{
    Edit1->setText(QString::fromStdString(Text));
    Edit1->repaint();
    PB->setValue(std::clamp(static_cast<int>(std::lround(Fraction * 100)), 0, 100));
    PB->repaint();
}

} // namespace uninstall
