// The splash window: the document's splash picture, shown once, modally, when the browser's
// main window is first shown; it closes after 3000 ms, at a click on the picture or at any key.
#pragma once
#include "platform/ui/PictureControl.h"
#include "platform/ui/Timer.h"

#include <QDialog>

namespace browser {

class TFrSplash : public QDialog {
public:
    explicit TFrSplash(QWidget* parent = nullptr);

    // Controls.
    ui::TImage* Image1;
    ui::TTimer Timer1 {3000, false};

    // Takes the picture's size (the designed size while the picture is empty) and centres
    // itself on the screen of the given window.
    void FitTo(const ui::TPicture& picture, QWidget* over);

    // Handlers.
    void FormActivate();
    void FormShow();
    void Timer1Timer();
    void Image1Click();
    void FormKeyDown(int Key);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace browser
