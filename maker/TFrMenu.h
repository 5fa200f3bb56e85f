// The entry dialog: every menu entry that is not a line is added and edited here. The author
// picks the kind (menu group, hyperlink, local HTML file), types the title and the target (a
// local file may be picked with the file-open dialog) and may capture a shortcut by pressing
// it. The tree editor exchanges the entry through FResult: it fills Kind and NoShortCut (and
// the item text to edit), shows the dialog with ui::Dialogs().ShowModal and, when
// FResult.Accepted, reads Kind, Caption, Url and ShortCut.
//
// Each showing runs FormActivate. Closing the dialog by its frame is Cancel.
#pragma once
#include "maker/MenuResultRules.h"
#include "platform/ui/Timer.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class TRadioGroup;
}

namespace maker {

class TFrMain;

class TFrMenu : public QDialog {
public:
    static constexpr int ClientWidth = 456;
    static constexpr int ClientHeight = 191;

    explicit TFrMenu(TFrMain& FrMain, QWidget* parent = nullptr);
    ~TFrMenu() override;

    // Controls.
    QLabel* LabTitle;
    QLabel* Label4;
    ui::TRadioGroup* RGroup;
    QLabel* Label1;
    QLineEdit* ECap;
    QLabel* Label5;
    QLineEdit* EURL;
    QPushButton* BtOpen;
    QLabel* LabShortCut;
    QLineEdit* EShortCut;
    QLabel* PanelChange;   // a panel used as a toggle button
    QLabel* LabShort;
    QFrame* Bevel1;
    QPushButton* Bok;
    QPushButton* BCancel;
    ui::TTimer TimerChange {500, false};

    // The exchange with the tree editor; lives as long as the dialog.
    TActiveMenuResult FResult;
    // The shortcut text of the last key pressed while capturing; kept between uses.
    std::string FCapturedShortCut;

    // Whether a shortcut is being captured (exactly while TimerChange runs).
    bool Capturing() const { return TimerChange.Enabled(); }

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void RGroupClick();
    void BokClick();
    void BCancelClick();
    void BtOpenClick();
    void PanelChangeClick();
    void TimerChangeTimer();
    // Key: a virtual-key code (0 for a key without one); Shift: the modifier bits of a
    // shortcut value (rtl::scShift, scCtrl, scAlt).
    // While capturing, Enter is Ok, Esc is Cancel and Tab moves the focus: none of them is
    // captured.
    void EShortCutKeyDown(int Key, uint16_t Shift);
    void EShortCutKeyUp(int Key, uint16_t Shift);
    static bool IsDialogKey(int Key);

    // Closing by Esc or by the frame is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTabOrder();
    // The look of the shortcut controls and the target box, as the kind and the shortcut
    // rule allow them.
    void SetEditEnabled(QLineEdit* edit, bool enabled);
    void SetPanelUsable(bool usable);
    void SetPanelLowered(bool lowered);
    void EndCapture();

    TFrMain& FrMain_;
};

} // namespace maker
