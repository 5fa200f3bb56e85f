// The main window's controls, start-up and document loading.
#include "browser/TMain.h"

#include "browser/NavigationRules.h"
#include "browser/SettingsRules.h"
#include "common/UC_RscPack.h"
#include "common/UC_RscPack_Document.h"
#include "common/UMain.h"
#include "common/UMain_WorkFolder.h"
#include "menu/FlatMenu.h"
#include "menu/FlatMenuDesign.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/NavigationBar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>


namespace browser {

namespace {

constexpr int kButtonWidth = ui::NavigationButtonWidth;
constexpr int kButtonHeight = ui::NavigationButtonHeight;

QToolButton* MakeButton(QWidget* parent, const char* name, const char* hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setIconSize(QSize(ui::NavigationPictureSize, ui::NavigationPictureSize));
    return b;
}

QAction* MakeAction(QWidget* parent, const char* name, const char* caption, int image)
{
    auto* a = new QAction(ui::NavigationIcon(image), caption, parent);
    a->setObjectName(name);
    a->setStatusTip(caption);
    return a;
}

} // namespace

TMain::TMain(const std::string& appDir, QWidget* parent) : QMainWindow(parent)
{
    AppDir = appDir;
    if (AppDir.empty() || AppDir.back() != '/') AppDir += '/';
    CreateControls();
    try {
        FormCreate();
    } catch (const std::exception& e) {
        HandleError(e);
    }
}

TMain::~TMain()
{
    FormDestroy();
}

void TMain::CreateControls()
{
    setObjectName("Main");
    setWindowTitle(DesignedCaption);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Image1 = new ui::TImage(client);
    Image1->setObjectName("Image1");
    Image1->SetAutoSize(true);
    Image1->SetBounds(DesignedClientWidth, 100);
    column->addWidget(Image1);
    Image2 = new ui::TImage(client);
    Image2->setObjectName("Image2");
    Image2->SetAutoSize(true);
    Image2->hide();

    CoolBar1 = new QFrame(client);
    CoolBar1->setObjectName("CoolBar1");
    CoolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    CoolBar1->setFixedHeight(28);
    auto* band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 2);
    band->setSpacing(0);
    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMinimumHeight(24);
    band->addWidget(ToolBar1);
    BackAction = MakeAction(this, "BackAction", "Back", ui::npBack);
    ForwardAction = MakeAction(this, "ForwardAction", "Forward", ui::npForward);
    StopAction = MakeAction(this, "StopAction", "Stop", ui::npStop);
    RefreshAction = MakeAction(this, "RefreshAction", "Refresh", ui::npRefresh);
    // With the history still empty there is nowhere to go back or forward to.
    BackActionUpdate();
    ForwardActionUpdate();
    connect(BackAction, &QAction::triggered, this, ui::Guarded(this, [this] { TBBackClick(); }));
    connect(ForwardAction, &QAction::triggered, this, ui::Guarded(this, [this] { TBForwardClick(); }));
    connect(StopAction, &QAction::triggered, this, ui::Guarded(this, [this] { TBStopClick(); }));
    connect(RefreshAction, &QAction::triggered, this, ui::Guarded(this, [this] { TBRefreshClick(); }));

    TBBack = MakeButton(ToolBar1, "TBBack", "Back");
    TBBack->setDefaultAction(BackAction);
    TBForward = MakeButton(ToolBar1, "TBForward", "Forward");
    TBForward->setDefaultAction(ForwardAction);
    TBStop = MakeButton(ToolBar1, "TBStop", "Stop");
    TBStop->setDefaultAction(StopAction);
    TBHome = MakeButton(ToolBar1, "TBHome", "Home (default)");
    TBHome->setIcon(ui::NavigationIcon(ui::npHome));
    connect(TBHome, &QToolButton::clicked, this, ui::Guarded(this, [this] { TBHomeClick(); }));
    TBRefresh = MakeButton(ToolBar1, "TBRefresh", "Refresh");
    TBRefresh->setDefaultAction(RefreshAction);
    for (QToolButton* b : {TBBack, TBForward, TBStop, TBHome, TBRefresh}) b->setToolTip(b->statusTip());

    Panel1 = new QFrame(ToolBar1);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->resize(527, kButtonHeight);
    Panel1Caption = new QLabel(" Address:", Panel1);
    QFont captionFont = Panel1Caption->font();
    captionFont.setBold(true);
    while (captionFont.pointSize() > 6 && QFontMetrics(captionFont).horizontalAdvance(" Address:") > 54)
        captionFont.setPointSize(captionFont.pointSize() - 1);
    Panel1Caption->setFont(captionFont);
    Panel1Caption->setStyleSheet("color: navy;");
    Panel1Caption->setGeometry(1, 1, 55, kButtonHeight - 2);
    URLs = new QComboBox(Panel1);
    URLs->setObjectName("URLs");
    URLs->setEditable(true);
    URLs->setInsertPolicy(QComboBox::NoInsert);
    QFont urlFont("Arial");
    urlFont.setBold(true);
    URLs->setFont(urlFont);
    URLs->setGeometry(56, 1, 473, kButtonHeight - 2);
    // Typed keys reach the combo box, which hands them to its line edit directly (past the
    // line edit's filters); a key sent to the line edit itself goes there first.
    URLs->installEventFilter(this);
    URLs->lineEdit()->installEventFilter(this);
    // What the user typed is what Enter loads: no inline completion.
    URLs->setCompleter(nullptr);
    // The box loads only what the user asks for: an entry picked from its list, or Enter.
    // An editable combo box also reports an activation whenever editing ends on the text of
    // one of its entries (a click into the page, Tab, its list opening); that is no pick.
    QObject::disconnect(URLs->lineEdit(), &QLineEdit::editingFinished, URLs, nullptr);
    connect(URLs, &QComboBox::activated, this, ui::Guarded(this, [this](int) { URLsClick(); }));
    column->addWidget(CoolBar1);

    Web = new ui::TWebBrowser(client);
    Web->setObjectName("Web");
    Web->LocalFolder = AppDir;
    Web->OnBeforeNavigate2 = [this](ui::TWebBrowser*, const std::string& url) { WebBeforeNavigate2(url); };
    Web->OnNavigateComplete2 = [this](ui::TWebBrowser*, const std::string& url) { WebNavigateComplete2(url); };
    Web->OnDownloadBegin = [this](ui::TWebBrowser*) { WebDownloadBegin(); };
    Web->OnDownloadComplete = [this](ui::TWebBrowser*) { WebDownloadComplete(); };
    Web->OnProgressChange = [this](ui::TWebBrowser*, int p, int max) { WebProgressChange(p, max); };
    Web->OnTitleChange = [this](ui::TWebBrowser*, const std::string& t) { WebTitleChange(t); };
    column->addWidget(Web, 1);

    SB = new ui::TStatusBar(client);
    SB->setObjectName("SB");
    SB->setFixedHeight(20);
    SB->AddPanel("", 50);
    SB->AddPanel("", 50);
    SB->OnClick = [this] { SBClick(); };
    column->addWidget(SB);
    setCentralWidget(client);
    if (auto* app = ui::TApplication::Instance())
        connect(app, &ui::TApplication::HintChanged, this, ui::Guarded(this, [this] { SBHint(); }));

    menuBridge_ = std::make_unique<ui::TMenuBridge>(MainMenu, this);
    setMenuBar(menuBridge_->MenuBar());
    menuBar()->setNativeMenuBar(false);
    FlatMenu = std::make_unique<TFlatMenu>();
    DesignFlatMenu(*FlatMenu, MainMenu, TFlatMenuDesign::BrowserMenu);

    // Alt+Left and Alt+Right reach the window wherever the focus is.
    auto* altLeft = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(altLeft, &QShortcut::activated, this, ui::Guarded(this, [this] { FormKeyDown(37, Qt::AltModifier); }));
    auto* altRight = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(altRight, &QShortcut::activated, this, ui::Guarded(this, [this] { FormKeyDown(39, Qt::AltModifier); }));

    WebHttp = new ui::THttpClient(this);
    WebHttp->OnSuccess = [this](ui::THttpClient*) { WebHttpSuccess(); };
    TimerClose.OnTimer = [this] { TimerCloseTimer(); };

    // The designed client area below the menu bar, with a single border.
    SetSingleBorder(true);
    SetDesignedSize();
    FormResize();
}

QToolButton* TMain::NavigationButton(int Picture) const
{
    switch (Picture) {
    case ui::npBack: return TBBack;
    case ui::npForward: return TBForward;
    case ui::npStop: return TBStop;
    case ui::npRefresh: return TBRefresh;
    default: return TBHome;
    }
}

void TMain::FormCreate()
{
    HistoryIndex = -1;
    Utils = std::make_unique<TUMain>();
    // AppDir was set from the program's own folder by the window's creation.
    // TempDir is made fresh by each document load (see LoadDefaultFile).
    const rtl::TStringList found = TUMain::SearchFiles(AppDir, "*.ztb", TUMain::faFilesOnly);
    PackFile = found.Count() == 0 ? std::string() : AppDir + found[0];
    SourceList.Clear();
    HistoryList.Clear();
    DinamicMenu = std::make_unique<TDinamicMenu>(&MainMenu, false, false,
                                                 [this](ui::TMenuItem* item) { MenuItemClick(item); });
    if (auto* app = ui::TApplication::Instance())
        app->SetOnException([](QObject* sender, const std::exception& e) { TUMain::AppException(sender, e); });
    LoadDefaultFile();
    if (!StartPage.empty()) QCoreApplication::postEvent(this, new QEvent(QEvent::Type(WM_OPENSTART)));
}

void TMain::LoadDefaultFile()
{
    if (PackFile.empty() || !rtl::FileExists(PackFile)) {
        TUMain::Msg("Configuration file *.ztb not found. Please create this file with Zentrel Maker.\n"
                    "Folder searched: " + AppDir,
                    "error");
        TimerClose.SetEnabled(true);
        return;
    }
    // The unscrambled copy and the unpacked files live in a private folder of this load;
    // it goes away when loading ends, also when an error ends it.
    TWorkFolder work(TUMain::WinDir(), "ZentrelBrowser");
    try {
        LoadSteps(work);
    } catch (...) {
        TempDir = MenuFile = CommandsFile = "";
        throw;
    }
    TempDir = MenuFile = CommandsFile = "";
}

void TMain::LoadSteps(TWorkFolder& work)
{
    TempDir = work.Files();
    MenuFile = TempDir + "menu.dat";
    CommandsFile = TempDir + "commands.dat";
    unreadablePictures_.clear();

    // A file whose head is no document's is refused before any of it is copied, and of a
    // document only its pack is copied, however long the file.
    const std::string copy = work.PackCopy(PackFile);
    CopyDocumentPack(PackFile, copy);
    TUMain::CreateDirPath(TempDir);
    // The pack reader names the scratch copy; the user knows the document.
    ReadDocumentCopy(PackFile, copy, [&] { ExtractPack(copy, TempDir); });
    std::remove(copy.c_str());

    if (rtl::FileExists(CommandsFile)) {
        TUMain::Encoding(CommandsFile, CommandsFile, false, rtl::fuScratch);
        Utils->LoadRec(CommandsFile);
    }
    if (rtl::FileExists(MenuFile)) {
        TUMain::Encoding(MenuFile, MenuFile, false, rtl::fuScratch);
        DinamicMenu->LoadFromFile(MenuFile, '\t');
        SetupFlatMenu();
    }
    PackLoaded = true;
    ApplySettings();
    work.Remove();
    if (!unreadablePictures_.empty()) {
        std::string text = "These pictures of the document could not be read and are not shown:";
        for (const auto& p : unreadablePictures_) text += "\n" + p;
        TUMain::Msg(text, "error");
    }
}

void TMain::ExtractPack(const std::string& Copy, const std::string& Folder)
{
    if (!rtl::DirectoryExists(Folder)) TUMain::CreateDirPath(Folder);
    // A file that does not unscramble to a pack is no document of ours: refused with one
    // clear message before anything is written. The pack reader checks the rest.
    const std::string notADocument = NotADocumentText(PackFile);
    if (!HasRscPackSign(Copy)) throw rtl::EPackError(notADocument);
    auto pack = TRscPackCustom::CreateFromFile(Copy);
    if (pack->Mode() != rpmOpenLogged && pack->Mode() != rpmOpen) throw rtl::EPackError(notADocument);
    pack->ExtractTo(Folder, "");
}

void TMain::SetupFlatMenu()
{
    FlatMenu->HookMenuItem(MainMenu.Items(), true);
    FlatMenu->RefreshMenus();
    // The menu bar takes its entries now, and its height with them: the designed client area
    // stays below it.
    menuBridge_->Sync();
    SetDesignedSize();
}

void TMain::FormActivate()
{
    if (PackFile.empty()) close();
}

void TMain::TimerCloseTimer()
{
    TimerClose.SetEnabled(false);
    close();
}

void TMain::FormDestroy()
{
    WebHttp->Disconnect();
    SourceList.Clear();
    HistoryList.Clear();
}

void TMain::HandleError(const std::exception& e)
{
    ui::ReportException(this, e);
}

void TMain::customEvent(QEvent* event)
{
    if (event->type() == QEvent::Type(WM_OPENSTART)) WMOpenStart();
    else QMainWindow::customEvent(event);
}

void TMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
        AppEventActivate();
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto* e = static_cast<QWindowStateChangeEvent*>(event);
        if ((e->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) AppEventRestore();
    }
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The frame is known now: the window with its frame fits the screen.
    SetWindowSize(width(), height());
    // The window opens centred on the desktop, its top-left corner on the screen.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(std::max(r.left(), area.left()), std::max(r.top(), area.top()));
    }
    // The splash runs its own modal loop: it starts once showing is over.
    QMetaObject::invokeMethod(this, ui::Guarded(this, [this] { FormShow(); }), Qt::QueuedConnection);
}

void TMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == URLs || watched == URLs->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            URLsKeyDown(13, key->modifiers());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::SetDesignedSize()
{
    SetWindowSize(DesignedClientWidth, DesignedClientHeight + menuBar()->sizeHint().height());
}

void TMain::SetWindowSize(int w, int h)
{
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        w = FitToScreen(w, frame.width(), area.width());
        h = FitToScreen(h, frame.height(), area.height());
    }
    if (singleBorder_) setFixedSize(w, h);
    else resize(w, h);
}

void TMain::SetSingleBorder(bool single)
{
    singleBorder_ = single;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (single) {
        setFixedSize(size());
    } else {
        flags |= Qt::WindowMaximizeButtonHint;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) show();
}

} // namespace browser
