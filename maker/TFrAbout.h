// The about box. It serves twice: as the splash when the main window is first shown (closed
// after 3000 ms, at a click on the picture or at any key) and as the about box of the
// "About" button (closed through its Ok button or a click on the picture). However the splash
// closes, it is over: its timer stops with it and never closes the box shown afterwards. A click on the
// maker's web address opens it in the user's web browser and leaves the box open.
#pragma once
#include "platform/ui/Timer.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace ui {
class TImage;
}

namespace maker {

class TFrMain;

// The maker's web address (a build setting).
std::string MakerWebAddress();

class TFrAbout : public QDialog {
public:
    static constexpr int ClientWidth = 500;
    static constexpr int ClientHeight = 376;

    explicit TFrAbout(TFrMain& FrMain);

    // Controls.
    ui::TImage* Image1;
    QLabel* Label1;   // the product's name
    QLabel* Label2;   // the maker, with the year
    QLabel* Label3;   // the maker's web address, a link
    QLabel* Label4;   // programming credit
    QLabel* Label5;   // design credit
    QPushButton* BtOK;
    ui::TTimer Timer1 {3000, false};

    // The box is being shown as the start-up splash.
    bool FSplash = false;

    // Handlers.
    void FormActivate();
    void Timer1Timer();
    void Image1Click();
    void FormKeyDown(int Key);
    void BtOKClick();
    void Label3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace maker
