// ZTMaker's own file-open dialog: it chooses one file below a root folder and hands back the
// folder and the name separately, so that the caller can keep a path relative to the root.
// Its buttons never lead above the root, and no name or folder that leads outside it (a
// "..", an absolute path, a symbolic link) is entered or accepted. One dialog serves the
// whole program and keeps the folder it showed last between openings.
//
// How a caller uses it: disable CBDir; disable EMask and set it to "*.htm"; FRootDir := the
// program folder; FShowAnimation := True; show it with ui::Dialogs().ShowModal; then read
// FAccepted and, when set, FCurrentDir and FChosenName (maker::RelativeTarget gives the path
// to store). Each opening runs FormActivate once the shown dialog is on the screen.
//
// Listing a folder processes events before every entry, so F5, Ctrl+E and Enter work while a
// folder is listed; a listing asked for meanwhile makes the running one start over (with the
// folder and mask as they are then) instead of filling the list inside it.
#pragma once
#include "maker/TFrOpen_List.h"
#include "platform/ui/Menus.h"
#include "platform/win/ListViewQt.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class TAnimate;
class TMenuBridge;
} // namespace ui

namespace maker {

class TFrOpen : public QDialog {
public:
    explicit TFrOpen(QWidget* parent = nullptr);
    ~TFrOpen() override;

    // Folders end with '/'.
    std::string FRootDir;       // the Up button is disabled in it
    std::string FCurrentDir;    // the folder shown; kept between openings
    std::string FChosenName;    // the accepted name as typed (a bare name or a relative path)
    bool FAccepted = false;     // a file was accepted in this opening
    bool FShowAnimation = false;

    // Controls.
    QFrame* Panel1;
    QLabel* Label3;
    QComboBox* CBDir;
    QToolButton* SBUp;
    TOpenListView* LV;
    QFrame* Panel2;
    QLabel* Label1;
    QLineEdit* EFile;
    QLabel* Label2;
    QLineEdit* EMask;
    QPushButton* BtOpen;
    QPushButton* btcancel;
    QFrame* PSearch;
    ui::TAnimate* PAnimate;
    win::TImageList ImgFiles;
    ui::TPopupMenu PopupMenu1 {"PopupMenu1", "FrOpen"};
    ui::TMenuItem* Open1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Execute1;
    ui::TMenuItem* N2;
    ui::TMenuItem* Refresh1;

    // Shows the covering panel; with Animate the animation plays on it, without it is hidden.
    void FAnimate(bool Animate);
    // Hides the covering panel.
    void Stop();

    // Handlers.
    void FormCreate();
    void FormActivate();
    void LVChange();
    void LVDblClick();
    void LVEditing(int Item, bool& AllowEdit);
    void BtOpenClick();
    void Execute1Click();
    void Refresh1Click();
    void SBUpClick();
    void EFileChange();
    void EMaskKeyDown(int Key);    // Key: virtual-key code
    void CBDirClick();
    void CBDirKeyDown(int Key);    // Key: virtual-key code
    void btcancelClick();

    // Whether a listing of the current folder is running (it processes events meanwhile).
    bool Listing() const { return listing_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPopupMenu();
    // Lists FCurrentDir into LV; asked while a listing runs, it has that listing start over
    // instead, so the list view is only ever filled by one listing at a time.
    void FillList();
    // The steps of entering a folder, Up and Open on a folder.
    void Relist();
    void UpdateUp();
    // Whether the file-name box names an existing file, or an existing folder, that lies in
    // the root.
    bool NameAcceptable() const;
    // Whether an entry is selected in LV (its caption and kind when so).
    bool Selected(std::string* caption = nullptr, std::string* kind = nullptr) const;

    std::unique_ptr<ui::TMenuBridge> bridge_;
    bool listing_ = false;
    bool listAgain_ = false;
    bool activatePending_ = false;
};

} // namespace maker
