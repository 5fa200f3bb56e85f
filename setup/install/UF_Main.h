// Install's window: the product's picture, the launcher choices, the installation folder and
// the buttons "Exit" and "Install"; a click on "Install" runs the whole installation.
#pragma once
#include <QColor>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TUInstLog;

namespace install {

// The programs and files that the installation handles, named in one place.
inline constexpr const char* ArchiveName = "data.arh";
inline constexpr const char* LogName = "uinst.log";
inline constexpr const char* MakerProgram = "ZTMaker";
inline constexpr const char* BrowserProgram = "ZTBrowser";
inline constexpr const char* UninstallProgram = "Uninstall_ZTB";
inline constexpr const char* InstallFolderName = "ZTB_1.0";
inline constexpr const char* ProductName = "Zentrel Browser";
// The product's picture that the launchers show, installed with the programs.
inline constexpr const char* IconName = "zentrel.png";

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // SourceDir: the folder of Install's program file, with trailing separator.
    explicit TForm1(const std::string& SourceDir, QWidget* parent = nullptr);

    void FormCreate();
    void ShowLocation();
    void Button4Click();   // ". . .": browse for the installation folder
    void Button6Click();   // "Exit"
    void Button5Click();   // "Install"
    void PackProgress(const std::string& FileName, double Fraction);

    void EnableControls(bool Enable);
    void StepProgress(int Delta);
    void CopyUninstaller();

    std::string InstallDir;   // without trailing separator; empty when no folder may take it
    std::string SourceDir;
    QColor PanelColor;
    QColor EditColor;

    QLabel* Image1;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QCheckBox* CB1;
    QCheckBox* CB2;
    QCheckBox* CB3;
    QLabel* Label1;
    QLineEdit* BLoc;
    QPushButton* Button4;
    QProgressBar* PB;
    QPushButton* Button6;
    QPushButton* Button5;

private:
    // The sequence; False when it stopped before the end. Notes receives what the closing
    // message must add (shortcuts that were not made).
    bool Install(std::string& Notes);
    void MakeLaunchers(TUInstLog& Log, std::string& Notes);
    void MakeProgramsExecutable();
    void ShowMessage(const std::string& Text);

    bool running_ = false;
    // The folders that choosing InstallDir made (the parents of the installation folder).
    std::vector<std::string> madeDirs_;
};

} // namespace install
