// The help window: the program's help page "help/help.htm" below the program folder, in the
// web browser control; every opening starts again at that page.
#pragma once
#include <QDialog>

namespace ui {
class TWebBrowser;
}

namespace maker {

class TFrMain;

class TFrHelp : public QDialog {
public:
    static constexpr int ClientWidth = 630;
    static constexpr int ClientHeight = 451;

    explicit TFrHelp(TFrMain& AFrMain);

    ui::TWebBrowser* Web;

    // Runs each time the window is opened.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrMain& FrMain_;
};

} // namespace maker
