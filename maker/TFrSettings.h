// ZTMaker's settings dialog: the browser settings of the open document (start page, window
// width and height, title, the navigation and address bar switches) and its three pictures
// (logo, splash, icon). Its only store is the settings list of the program's Utils; every
// opening reloads the dialog from that list, and only Ok writes the list back (replacing it
// whole); a title or start page that a line of the list cannot hold is refused there, and the
// dialog stays open with it. The pictures are files of the work folder TempDir, shown in three slots; a slot's
// file changes at once when the author acts on it, and Cancel puts the work folder's pictures
// back as they were at the opening: the files Open brought in go, and the files of the changed
// slots are written back byte for byte. Closing by the frame is Cancel.
//
// The work is split by job: TFrSettings.cpp (controls, opening, Ok, Cancel, start page,
// previews), TFrSettings_Slots.cpp (the picture slots), TFrSettings_Pictures.cpp (the two bar
// previews).
#pragma once
#include "maker/TFrMain.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class TImage;
}

namespace maker {

// A file's bytes kept aside, to be written back exactly as they were.
class TFileCopy {
public:
    bool Empty() const { return !held_; }
    // EFOpenError when the file cannot be read; the copy is then empty.
    void LoadFromFile(const std::string& FileName);
    // Replaces the file in one step (a temporary file renamed over it); EFCreateError.
    void SaveToFile(const std::string& FileName) const;
    void Clear();
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    bool held_ = false;
    std::vector<uint8_t> bytes_;
};

class TFrSettings : public QDialog {
public:
    static constexpr int ClientWidth = 562;
    static constexpr int ClientHeight = 296;

    explicit TFrSettings(TFrMain& FrMain, QWidget* parent = nullptr);

    // ---- controls ----
    QLabel* Label5;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QGroupBox* GroupBox1;   // title, size and switches
    QLabel* LabBrowser;
    QLineEdit* Etitle;
    QLabel* Label7;
    QLabel* Label1;
    QLineEdit* EresX;
    QLabel* Label2;
    QLineEdit* EresY;
    QCheckBox* CBbar;
    ui::TImage* ImgNavOn;    // the address bar preview, in colour
    ui::TImage* ImgNavOff;   // greyed
    QCheckBox* CBNav;
    ui::TImage* ImgBarOn;    // the navigation bar preview, in colour
    ui::TImage* ImgBarOff;   // greyed
    QGroupBox* GroupBox2;   // the start page
    QLabel* Label4;
    QLineEdit* EUrl;
    QRadioButton* RBlink;
    QRadioButton* RbLocal;
    QPushButton* BtOpen3;
    QPushButton* Bok;
    QPushButton* BitBtn2;

    // The picture slots: 1 logo, 2 splash, 3 icon.
    QLabel* LabLogo;
    QLabel* LabSplash;
    QLabel* LabIcon;
    ui::TImage* Image1;
    ui::TImage* Image2;
    ui::TImage* Image3;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    QLabel* Labnone1;
    QLabel* Labnone2;
    QLabel* LabNone3;
    QLabel* Labinfo1;
    QLabel* Labinfo2;
    QLabel* LabInfo3;
    QPushButton* BtOpen1;
    QPushButton* BtOpen2;
    QPushButton* BtOpenIcon;
    QPushButton* BtDelete1;
    QPushButton* BtDelete2;
    QPushButton* BtDelete3;
    QPushButton* BtEdit1;
    QPushButton* BtEdit2;
    QPushButton* BtEdit3;
    QPushButton* BtRefresh1;
    QPushButton* BtRefresh2;
    QPushButton* BtRefresh3;
    QPushButton* BtSaveAs1;
    QPushButton* BtSaveAs2;
    QPushButton* BtSaveAs3;
    // The slots' files as they were at the opening (their bytes).
    TFileCopy Img1;
    TFileCopy Img2;
    TFileCopy Img3;
    TFileDialog OPDlg;
    TFileDialog SVDlg;

    // ---- the slots' state during one opening ----
    bool LogoChanged = false;
    bool SplashChanged = false;
    bool IconChanged = false;
    std::string LogoBackup;
    std::string SplashBackup;
    std::string IconBackup;

    // ---- handlers ----
    void FormActivate();
    void BokClick();
    void BitBtn2Click();
    void RBlinkClick();
    void RbLocalClick();
    void BtOpen3Click();
    void CBNavClick();
    void CBbarClick();

    // Show true: the slot shows the picture of its file; a file that cannot be read leaves the
    // slot empty-looking with its name, and the error is shown. Show false: the slot is
    // emptied and its file deleted. Slots other than 1, 2 and 3: nothing.
    void Proc(int Slot, bool Show);
    void BtOpen1Click();
    void BtOpen2Click();
    void BtOpenIconClick();
    void BtDelete1Click();
    void BtDelete2Click();
    void BtDelete3Click();
    void BtEdit1Click();
    void BtEdit2Click();
    void BtEdit3Click();
    void BtRefresh1Click();
    void BtRefresh2Click();
    void BtRefresh3Click();
    void BtSaveAs1Click();
    void BtSaveAs2Click();
    void BtSaveAs3Click();
    void Image1DblClick();
    void Image2DblClick();
    void Image3DblClick();

    // The file name a slot holds (its label's caption); empty when it holds no picture.
    const std::string& SlotFileName(int Slot) const;

    // Esc and the frame's close button: Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One slot's controls and state.
    struct TSlot {
        QLabel* Lab = nullptr;
        ui::TImage* Image = nullptr;
        QFrame* Shape = nullptr;
        QLabel* None = nullptr;
        QLabel* Info = nullptr;
        QPushButton* Open = nullptr;
        QPushButton* Delete = nullptr;
        QPushButton* Edit = nullptr;
        QPushButton* Refresh = nullptr;
        QPushButton* SaveAs = nullptr;
        TFileCopy* Copy = nullptr;
        bool* Changed = nullptr;
        std::string* Backup = nullptr;
        std::string Name;   // the file name, as bytes
    };

    void BuildControls();
    void BuildSettings();
    void BuildStartPage();
    void BuildSlotPage(int Slot, QWidget* page, const char* noneText);
    void BuildPreviews();
    TSlot* SlotAt(int Slot);
    void SetSlotName(int Slot, const std::string& Name);
    // Proc (Slot, True); false with the error's text when the file cannot be read.
    bool ShowSlot(TSlot& s, std::string& problem);
    void ShowEmpty(TSlot& s, bool keepName);
    void TakeBackup(TSlot& s);
    void Restore();
    void OpenSlot(int Slot);
    void DeleteSlot(int Slot);
    void EditSlot(int Slot);
    void RefreshSlot(int Slot);
    void SaveSlotAs(int Slot);
    void PreviewSlot(int Slot);
    void ReportError(const std::exception& e);
    const std::string& TempDir() const;
    bool HasWorkFolder() const;
    // rtl::EPathError without a work folder.
    void RequireWorkFolder() const;
    // TempDir + Name; rtl::EPathError without a work folder.
    std::string WorkFile(const std::string& Name) const;

    TFrMain& FrMain_;
    std::array<TSlot, 3> slot_;
    bool loading_ = false;            // the opening sets the controls
    bool showing_ = false;            // FormActivate runs from the showing
    std::vector<std::string> problems_;  // pictures an opening could not read
    std::vector<std::string> brought_;   // files Open brought into the work folder since the opening
};

} // namespace maker
