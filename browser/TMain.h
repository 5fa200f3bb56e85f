// The browser's main window: finds the document beside the program, unpacks it into a private
// work folder, builds the flat-painted menu from it, applies its settings and navigates. The
// window's state lives in its members under the names the browser has always used.
#pragma once
#include "browser/TFrSplash.h"
#include "platform/ui/PictureControl.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/HttpClient.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WebBrowser.h"

#include <QMainWindow>

#include <exception>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class TUMain;
class TDinamicMenu;
class TFlatMenu;
class TWorkFolder;

namespace ui {
class TMenuBridge;
}

namespace browser {

class TMain : public QMainWindow {
    Q_OBJECT
public:
    // The private message that navigates to the start page once start-up is over.
    static constexpr int WM_OPENSTART = 0x1400;
    static constexpr const char* DesignedCaption = "Zentrel Browser 1.0";
    static constexpr int DesignedClientWidth = 684;
    static constexpr int DesignedClientHeight = 480;

    // appDir: the program folder, where the document is looked for (with or without a
    // trailing separator). The window's creation runs FormCreate; an error in it goes to the
    // application's exception handler and the window still opens.
    explicit TMain(const std::string& appDir, QWidget* parent = nullptr);
    ~TMain() override;

    // Controls.
    ui::TImage* Image1;    // the logo banner
    ui::TImage* Image2;    // hidden holder of the splash picture
    QFrame* CoolBar1;
    QWidget* ToolBar1;
    QToolButton* TBBack;
    QToolButton* TBForward;
    QToolButton* TBStop;
    QToolButton* TBHome;
    QToolButton* TBRefresh;
    QFrame* Panel1;
    QLabel* Panel1Caption;
    QComboBox* URLs;
    ui::TWebBrowser* Web;
    ui::TStatusBar* SB;
    ui::TMainMenu MainMenu {"MainMenu", "Main"};
    std::unique_ptr<TFlatMenu> FlatMenu;
    QAction* BackAction;
    QAction* ForwardAction;
    QAction* StopAction;
    QAction* RefreshAction;
    ui::THttpClient* WebHttp;
    ui::TTimer TimerClose {100, false};
    // The splash window; the main block creates it after this window.
    TFrSplash* FrSplash = nullptr;

    // State.
    std::string AppDir;        // the program folder, with a trailing separator
    std::string TempDir;       // the work folder while a document loads, else empty
    std::string MenuFile;      // TempDir + "menu.dat"
    std::string CommandsFile;  // TempDir + "commands.dat"
    std::string PackFile;      // the document found in AppDir, empty when none
    bool PackLoaded = false;
    std::unique_ptr<TUMain> Utils;
    rtl::TStringList SourceList;
    rtl::TStringList HistoryList;
    int HistoryIndex = -1;
    std::string StartPage, LogoFile, SplashFile, IconFile, TitlePrefix, WidthText, HeightText;
    std::string LinkUrl, CurrentUrl;
    bool AddressPending = false;
    int ProgressTicks = 0;

    // Start-up and loading.
    void FormCreate();
    void LoadDefaultFile();
    void FormActivate();
    void TimerCloseTimer();
    void FormDestroy();

    // Settings.
    void ApplySettings();

    // Navigation.
    void WMOpenStart();
    void NavigateAddress();
    void MenuItemClick(ui::TMenuItem* Sender);
    void URLsKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void URLsClick();
    void TBBackClick();
    void TBForwardClick();
    void BackActionUpdate();
    void ForwardActionUpdate();
    void TBStopClick();
    void TBRefreshClick();
    void TBHomeClick();
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void WebBeforeNavigate2(const std::string& URL);
    void WebHttpSuccess();
    void WebTitleChange(const std::string& Text);
    void SBHint();
    void SBClick();

    // Progress and splash.
    void CreateBar();
    void WebDownloadBegin();
    void WebProgressChange(int Progress, int ProgressMax);
    void WebDownloadComplete();
    void WebNavigateComplete2(const std::string& URL);
    void AppEventActivate();
    void AppEventRestore();
    void FormResize();
    void FormShow();

    // The address list (the items of URLs), most recent first.
    rtl::TStringList AddressList() const;

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Copy: the unscrambled copy of the document PackFile.
    void ExtractPack(const std::string& Copy, const std::string& Folder);
    void SetupFlatMenu();
    // The tool button that shows a navigation picture (ui::TNavigationPicture).
    QToolButton* NavigationButton(int Picture) const;
    void LoadSteps(TWorkFolder& work);
    void HandleError(const std::exception& e);
    bool LoadPicture(ui::TImage& image, const std::string& file);
    void SetAddressList(const rtl::TStringList& list);
    bool NavigationIsLocal() const;
    void FinishBar();
    void SetSingleBorder(bool single);
    // The designed size: the designed client area below the menu bar as it stands.
    void SetDesignedSize();
    // Sets the window's size, reduced to the screen's available area (with the window's frame
    // once that is known); fixed while the border is single.
    void SetWindowSize(int w, int h);

    std::unique_ptr<TDinamicMenu> DinamicMenu;
    std::unique_ptr<ui::TMenuBridge> menuBridge_;
    std::vector<std::string> unreadablePictures_;
    bool shown_ = false;
    bool singleBorder_ = true;
};

} // namespace browser
