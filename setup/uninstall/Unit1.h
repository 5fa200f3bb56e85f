// Uninstall's window: a small borderless box that shows the entry being removed and the
// progress while the log given on the command line is carried out, then closes by itself.
#pragma once
#include "common/UC_UnInstall.h"

#include <QWidget>

#include <memory>
#include <string>

class QLineEdit;
class QProgressBar;

namespace uninstall {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // CommandLine: the program's whole command line, its own path included.
    explicit TForm1(const std::string& CommandLine, QWidget* parent = nullptr);

    void FormCreate();
    // Carries out the log (once), then closes the window.
    void FormActivate();
    void ShowProgress(const std::string& Text, double Fraction);

    std::unique_ptr<TUInstLog> Log;   // none without "#uninstall"; closed when the file is missing
    QLineEdit* Edit1;
    QProgressBar* PB;

protected:
    // The work starts when the window is first shown: a window without a border may never
    // become active.
    void showEvent(QShowEvent* event) override;

private:
    std::string commandLine_;
    bool started_ = false;
};

} // namespace uninstall
