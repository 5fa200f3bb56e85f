// The main window's controls, start-up, showing, activation, closing, caption, save state,
// menu style, hints and the plain tool buttons.
#include "maker/TFrMain.h"

#include "common/UC_RscPack.h"
#include "common/UMain.h"
#include "common/UMain_WorkFolder.h"
#include "maker/TFrAbout.h"
#include "maker/TFrHelp.h"
#include "maker/TFrMain_Icons.h"
#include "maker/TFrSettings.h"
#include "menu/FlatMenu.h"
#include "menu/FlatMenuDesign.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StatusBar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace maker {

namespace {

// The window's starting client size, used by resize at the end of CreateControls, and the tool
// buttons' fixed size and separator width.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kSeparatorWidth = 8;

} // namespace

// ---- the tree control ----

TTreeMain::TTreeMain(TFrMain& owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}

// Only editing started by the user asks TreeMainEditing; a start through CurrentChanged or with no
// trigger goes straight to Qt. The handler refuses by clearing allow, and then the item does not
// enter editing.
bool TTreeMain::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != NoEditTriggers && trigger != CurrentChanged) {
        bool allow = true;
        owner_.TreeMainEditing(itemFromIndex(index), allow);
        if (!allow) return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

// Qt delivers the moves and the drop of a drag only to a widget that took the drag's enter,
// and a drag from the tree always enters over the dragged node, where nothing may be dropped.
// So the enter is taken for every drag from this tree and refused for any other; the move
// that Qt sends right after it, and every later one, asks TreeMainDragOver about its spot.
void TTreeMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this) event->acceptProposedAction();
    else event->ignore();
}

void TTreeMain::dragMoveEvent(QDragMoveEvent* event)
{
    DragOver(event, dsDragMove);
}

// accept starts true, so the handler must clear it to refuse the spot; a refused move leaves the
// drag showing that no drop is possible there.
void TTreeMain::DragOver(QDragMoveEvent* event, TDragState state)
{
    bool accept = true;
    const QPoint pos = event->position().toPoint();
    owner_.TreeMainDragOver(event->source(), pos.x(), pos.y(), state, accept);
    if (accept) event->acceptProposedAction();
    else event->ignore();
}

void TTreeMain::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The handler is told of the leave with no source and the spot -1, -1; its answer is not read.
    bool accept = false;
    owner_.TreeMainDragOver(nullptr, -1, -1, dsDragLeave, accept);
    QTreeWidget::dragLeaveEvent(event);
}

void TTreeMain::dropEvent(QDropEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A drop is taken wherever it lands; whether anything moves is left to TreeMainDragDrop.
    owner_.TreeMainDragDrop(event->source(), pos.x(), pos.y());
    // The handler has moved what moves; Qt must not remove the dragged item afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// ---- the window ----

TFrMain::TFrMain(const std::string& AProgramFile, QWidget* parent) : QMainWindow(parent), ProgramFile(AProgramFile)
{
    // The controls come first because FormCreate needs MainMenu and FlatMenu. An exception in
    // FormCreate is reported and the window is still built, with the steps after the failing one
    // skipped; work_ then stays unset, which RequireWorkFolder reports.
    CreateControls();
    try {
        FormCreate();
    } catch (const std::exception& e) {
        HandleError(e);
    }
}

TFrMain::~TFrMain()
{
    // Runs in the destructor's body, so Utils and FMenu are released before any member of the
    // window is destroyed.
    FormDestroy();
}

void TFrMain::CreateControls()
{
    setObjectName("FrMain");
    setWindowTitle("FrMain");
    QFont font("Verdana");
    font.setPointSize(8);
    setFont(font);

    // Three lists of the same tool pictures: normal, hot and disabled. ImList1 also gives the
    // popup its pictures, so popup image indices are tool picture numbers.
    for (int i = 0; i < ToolPictureCount; ++i) {
        ImList1.Add(std::make_shared<ui::TBitmap>(ToolPicture(i, TPictureState::Normal)));
        ImList2.Add(std::make_shared<ui::TBitmap>(ToolPicture(i, TPictureState::Hot)));
        ImList3.Add(std::make_shared<ui::TBitmap>(ToolPicture(i, TPictureState::Disabled)));
    }
    // One picture per item kind, which relies on the kinds from ikMenuGroup to ikLine being
    // consecutive numbers.
    for (int kind = ikMenuGroup; kind <= ikLine; ++kind) ImgList1.Add(std::make_shared<ui::TBitmap>(KindPicture(kind)));

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    CoolBar1 = new QFrame(client);
    CoolBar1->setObjectName("CoolBar1");
    CoolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    CoolBar1->setFixedHeight(29);
    auto* band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 1);
    band->setSpacing(0);
    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMinimumHeight(26 - 2);
    band->addWidget(ToolBar1);
    CreateToolBar();
    column->addWidget(CoolBar1);

    TreeMain = new TTreeMain(*this, client);
    TreeMain->setObjectName("TreeMain");
    TreeMain->setHeaderHidden(true);
    TreeMain->setColumnCount(1);
    TreeMain->setIndentation(19);
    TreeMain->setIconSize(QSize(16, 16));
    TreeMain->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeMain->setDragEnabled(true);
    TreeMain->setAcceptDrops(true);
    TreeMain->setDropIndicatorShown(true);
    TreeMain->setDragDropMode(QAbstractItemView::DragDrop);
    // Moves are the default drop action, but dropEvent turns each drop into a copy so that Qt
    // removes nothing itself.
    TreeMain->setDefaultDropAction(Qt::MoveAction);
    TreeMain->setStyleSheet("QTreeWidget { background: white; }");
    QFont treeFont("Verdana");
    treeFont.setPointSize(8);
    treeFont.setBold(true);
    TreeMain->setFont(treeFont);
    // The popup is opened by the handler connected in CreatePopupMenu.
    TreeMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection handler runs for the selected node (none when the current node is not
    // selected), whenever the current node or the selection changes.
    connect(TreeMain, &QTreeWidget::currentItemChanged, this, ui::Guarded(this, [this] { TreeMainChange(Selected()); }));
    // Both signals run the same handler, so a click that changes both the current node and the
    // selection may run it twice with the same node.
    connect(TreeMain, &QTreeWidget::itemSelectionChanged, this, ui::Guarded(this, [this] { TreeMainChange(Selected()); }));
    column->addWidget(TreeMain, 1);

    SB = new ui::TStatusBar(client);
    SB->setObjectName("SB");
    SB->setFixedHeight(19);
    SB->SetSimplePanel(true);
    column->addWidget(SB);
    setCentralWidget(client);
    // Without an application object the status bar never shows hints.
    if (auto* app = ui::TApplication::Instance())
        connect(app, &ui::TApplication::HintChanged, this, ui::Guarded(this, [this] { SBHint(); }));

    // The preview: its entries' shortcuts are shown but never act (the tree's popup entries
    // own the keys); a click on an entry goes to PreviewMenuClick through the model.
    MainMenu.SetImages(&ImgList1);
    previewBridge_ = std::make_unique<ui::TMenuBridge>(MainMenu, this);
    previewBridge_->SetShortcutContext(Qt::WidgetShortcut);
    setMenuBar(previewBridge_->MenuBar());
    // The preview menu bar stays inside the window rather than going to a platform-wide menu bar.
    menuBar()->setNativeMenuBar(false);

    // The popup needs TreeMain, created above, and the flat menus need PopMenu filled, so this
    // order is required.
    CreatePopupMenu();
    CreateFlatMenus();

    // Each filter is a description and a pattern separated by '|'.
    OpenDlg.Filter = "Zentrel Browser files (*.ztb)|*.ztb";
    SaveDlg.Filter = "Zentrel Broweser files (*.ztb)|*.ztb";
    SaveDlg.ForSaving = true;

    resize(kClientWidth, kClientHeight);
}

void TFrMain::CreateToolBar()
{
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Each button shows ToolIcon(picture), has the hint as both tooltip and status text, and runs
    // its handler inside Guarded.
    auto button = [&](QToolButton*& b, const char* name, const char* hint, int picture, bool enabled, void (TFrMain::*handler)()) {
        b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setIcon(ToolIcon(picture));
        b->setIconSize(QSize(ToolPictureSize, ToolPictureSize));
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setEnabled(enabled);
        connect(b, &QToolButton::clicked, this, ui::Guarded(this, [this, handler] { (this->*handler)(); }));
        row->addWidget(b);
    };
    auto separator = [&] {
        auto* line = new QFrame(ToolBar1);
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        line->setFixedSize(kSeparatorWidth, kButtonHeight);
        row->addWidget(line);
    };
    // Save, Save As, line, edit, insert, delete, up and down start disabled. Picture numbers 5 to
    // 13 match the image indices of the popup entries for the same commands.
    button(TBNew, "TBNew", "New file", 0, true, &TFrMain::TBNewClick);
    button(TBOpen, "TBOpen", "Load file", 1, true, &TFrMain::TBOpenClick);
    button(TBSave, "TBSave", "Save", 2, false, &TFrMain::TBSaveClick);
    button(TBSaveAs, "TBSaveAs", "Save As", 16, false, &TFrMain::TBSaveAsClick);
    separator();
    button(TBSett, "TBSett", "Settings", 3, true, &TFrMain::TBSettClick);
    separator();
    button(TBMenuGroup, "TBMenuGroup", "Add menu group", 5, true, &TFrMain::TBMenuGroupClick);
    button(TBLine, "TBLine", "Add horizantal line", 6, false, &TFrMain::TBLineClick);
    button(TBHyperlink, "TBHyperlink", "Add hyperlink", 7, true, &TFrMain::TBHyperlinkClick);
    button(TBLocalfile, "TBLocalfile", "Add local HTML file", 8, true, &TFrMain::TBLocalfileClick);
    separator();
    button(TBEdit, "TBEdit", "Edit", 9, false, &TFrMain::TBEditClick);
    button(TBInsert, "TBInsert", "Insert", 10, false, &TFrMain::TBInsertClick);
    button(TBDelete, "TBDelete", "Delete", 11, false, &TFrMain::TBDeleteClick);
    separator();
    button(TBUp, "TBUp", "Up", 12, false, &TFrMain::TBUpClick);
    button(TBDown, "TBDown", "Down", 13, false, &TFrMain::TBDownClick);
    separator();
    button(TBHelp, "TBHelp", "Help", 14, true, &TFrMain::TBHelpClick);
    button(TBAbout, "TBAbout", "About", 15, true, &TFrMain::TBAboutClick);
    // The stretch keeps the buttons packed to the left.
    row->addStretch(1);
}

void TFrMain::CreatePopupMenu()
{
    auto add = [this](ui::TMenuItem* parent, const char* caption, const char* shortcut, int picture, bool enabled,
                      void (TFrMain::*handler)()) {
        // The parent entry takes ownership; the returned pointer is only kept in a field. An empty
        // shortcut text sets none, and a null handler leaves the entry without a click action, as
        // for submenu heads and "-" entries.
        auto owned = std::make_unique<ui::TMenuItem>();
        ui::TMenuItem* item = owned.get();
        item->SetCaption(caption);
        if (*shortcut) item->SetShortCut(rtl::TextToShortCut(shortcut));
        item->SetImageIndex(picture);
        item->SetEnabled(enabled);
        if (handler) item->SetOnClick([this, handler](ui::TMenuItem*) { (this->*handler)(); });
        parent->Add(std::move(owned));
        return item;
    };
    ui::TMenuItem* root = PopMenu.Items();
    Add2 = add(root, "Add", "", -1, true, nullptr);
    MNMenugroup = add(Add2, "Menu group", "Ctrl+M", 5, true, &TFrMain::TBMenuGroupClick);
    MNLine = add(Add2, "Horizontal line", "Ctrl+L", 6, false, &TFrMain::TBLineClick);
    MNHyperlink = add(Add2, "Hyperlink", "Ctrl+H", 7, true, &TFrMain::TBHyperlinkClick);
    MNLocalfile = add(Add2, "Local HTML file", "Ctrl+F", 8, true, &TFrMain::TBLocalfileClick);
    N7 = add(root, "-", "", -1, true, nullptr);
    // The entries for inserting above and below start disabled and have no shortcuts.
    MNInsertAbove = add(root, "Insert above", "", -1, true, nullptr);
    MNMenugroup2 = add(MNInsertAbove, "Menu group", "", 5, false, &TFrMain::MNMenugroup2Click);
    MNLine2 = add(MNInsertAbove, "Horizontal line", "", 6, false, &TFrMain::MNLine2Click);
    MNHyperlink2 = add(MNInsertAbove, "Hyperlink", "", 7, false, &TFrMain::MNHyperlink2Click);
    MNLocalfile2 = add(MNInsertAbove, "Local HTML file", "", 8, false, &TFrMain::MNLocalfile2Click);
    MNInsertBelow = add(root, "Insert below", "", -1, true, nullptr);
    MNMenugroup3 = add(MNInsertBelow, "Menu group", "", 5, false, &TFrMain::MNMenugroup3Click);
    MNLine3 = add(MNInsertBelow, "Horizontal line", "", 6, false, &TFrMain::MNLine3Click);
    MNHyperlink3 = add(MNInsertBelow, "Hyperlink", "", 7, false, &TFrMain::MNHyperlink3Click);
    MNLocalfile3 = add(MNInsertBelow, "Local HTML file", "", 8, false, &TFrMain::MNLocalfile3Click);
    N11 = add(root, "-", "", -1, true, nullptr);
    MNUp = add(root, "Move up", "Ctrl+Up", 12, false, &TFrMain::TBUpClick);
    MNDown = add(root, "Move down", "Ctrl+Down", 13, false, &TFrMain::TBDownClick);
    N2 = add(root, "-", "", -1, true, nullptr);
    MNEdit = add(root, "Edit", "F4", 9, false, &TFrMain::TBEditClick);
    N8 = add(root, "-", "", -1, true, nullptr);
    MNDelete = add(root, "Delete", "Del", 11, false, &TFrMain::TBDeleteClick);
    PopMenu.SetImages(&ImList1);

    // The popup's shortcuts act while the tree has the focus (and run only enabled entries).
    popupBridge_ = std::make_unique<ui::TMenuBridge>(PopMenu, TreeMain);
    popupBridge_->SetShortcutContext(Qt::WidgetWithChildrenShortcut);
    popupBridge_->PopupMenu();
    // The context menu position is in the viewport's coordinates, so it is mapped to global
    // coordinates from the viewport, not from the tree.
    connect(TreeMain, &QWidget::customContextMenuRequested, this,
            ui::Guarded(this, [this](const QPoint& pos) { popupBridge_->PopupMenu()->popup(TreeMain->viewport()->mapToGlobal(pos)); }));
}

void TFrMain::CreateFlatMenus()
{
    // The preview is painted as ZTBrowser paints the menu it previews.
    FlatMenu = std::make_unique<TFlatMenu>();
    // The preview menu and the tree's popup use different designs from the same painter.
    DesignFlatMenu(*FlatMenu, MainMenu, TFlatMenuDesign::BrowserMenu);
    FlatPopup = std::make_unique<TFlatMenu>();
    DesignFlatMenu(*FlatPopup, PopMenu, TFlatMenuDesign::TreePopup);
}

// ---- start-up ----

void TFrMain::FormCreate()
{
    // The caption set here stays until FormShow sets the real one after the splash.
    FVersion = Version;
    setWindowTitle("Zentrel Browser - ");
    Utils = std::make_unique<TUMain>();
    // FMenu fills MainMenu with the preview, and a click on a preview entry reaches
    // PreviewMenuClick.
    FMenu = std::make_unique<TDinamicMenu>(&MainMenu, true, false, [this](ui::TMenuItem* item) { PreviewMenuClick(item); });
    AppDir = TUMain::SplitDir(ProgramFile);
    FFileName = UntitledName;
    OpenDlg.InitialDir = SaveDlg.InitialDir = AppDir;
    RegisterDocumentType();
    // A new empty document counts as saved, so closing it asks nothing.
    FSaved = true;
    RefreshMenuStyle();
    // The work folder is this instance's own: a second ZTMaker never touches its files. It
    // comes last, so that a Windows folder that cannot be used leaves a window whose document
    // commands say so (RequireWorkFolder) and nothing else amiss.
    work_ = std::make_unique<TWorkFolder>(TUMain::WinDir(), "ZentrelMaker");
    TempDir = work_->Files();
    // A folder that cannot be created raises, which the constructor catches; FMenuFile and
    // FCommandsFile are then left unset.
    if (!TUMain::CreateDirPath(TempDir)) rtl::RaiseCreateError(TempDir);
    // Files() is joined with no separator, so it has to end with one.
    FMenuFile = TempDir + "menu.dat";
    FCommandsFile = TempDir + "commands.dat";
}

void TFrMain::RegisterDocumentType()
{
    // A store or desktop that refuses the registration does not stop the start.
    try {
        // "%1" in the command passes the opened document's path to the program.
        TUMain::RegisterFileType(".ztb", "ZT_Maker", "open", ProgramFile + " %1", true);
        TUMain::SetFileTypeIcon("ZT_Maker", ProgramFile + ",0");
    } catch (const std::exception& e) {
        // A failed registration is only written to stderr; the user sees nothing.
        std::fprintf(stderr, "ZTMaker: the document type .ztb was not registered: %s\n", ui::ExceptionText(e).c_str());
    }
}

void TFrMain::HandleError(const std::exception& e)
{
    ui::ReportException(this, e);
}

void TFrMain::RequireWorkFolder() const
{
    if (!work_ || work_->Root().empty()) throw rtl::EPathError("ZTMaker has no work folder.");
}

void TFrMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing starts the splash and the command-line document.
    if (shown_) return;
    shown_ = true;
    // The splash runs its own modal loop: it starts once showing is over.
    QMetaObject::invokeMethod(
        this,
        ui::Guarded(this, [this] {
            // The queued call runs after showEvent returns. splashDone_ is set before
            // FormActivate, so activations that come during the splash do nothing and later ones
            // reach the once-only FormActivate.
            FormShow();
            splashDone_ = true;
            // A window manager may never report the window active: the first activation's
            // work follows the splash in any case.
            FormActivate();
        }),
        Qt::QueuedConnection);
}

void TFrMain::FormShow()
{
    // Without an about box there is no splash, and the caption is still set.
    if (FrAbout) {
        FrAbout->FSplash = true;
        ui::Dialogs().ShowModal(*FrAbout);
    }
    UpdateCaption(FFileName);
}

void TFrMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && splashDone_) FormActivate();
}

void TFrMain::FormActivate()
{
    // activated_ makes the work below happen once, whether it is reached from the queued call or
    // from an activation.
    if (activated_) return;
    activated_ = true;
    FCmdLineFile = CommandLineDocument(CmdLineArgs);
    // The field is emptied before opening. A name that does not lead to an existing file stays in
    // FCmdLineFile and is not opened.
    if (!FCmdLineFile.empty() && rtl::FileExists(FCmdLineFile)) {
        const std::string file = FCmdLineFile;
        FCmdLineFile.clear();
        OpenFile(file);
    }
}

// ---- closing ----

void TFrMain::closeEvent(QCloseEvent* event)
{
    // The window closes by default. A failure while closing is reported and keeps the window open.
    TCloseAction action = caFree;
    try {
        FormClose(action);
    } catch (const std::exception& e) {
        HandleError(e);
        action = caNone;
    }
    if (action == caNone) event->ignore();
    else event->accept();
}

void TFrMain::FormClose(TCloseAction& Action)
{
    // Refusing the save question leaves both the window and the work folder in place.
    if (!FSaved && !SaveQuestion()) {
        Action = caNone;
        return;
    }
    // The work folder is removed only once closing is certain, including for a saved document.
    if (work_) work_->Remove();
}

void TFrMain::FormDestroy()
{
    Utils.reset();
    FMenu.reset();
}

// ---- caption, save state, menu style, hints ----

void TFrMain::UpdateCaption(const std::string& FileName)
{
    setWindowTitle(ui::QStr(MainCaption(FVersion, FileName)));
}

void TFrMain::UpdateSaveState()
{
    // An empty tree disables saving and counts as saved; any content marks the document as
    // changed, so each call after an edit asks for a save on closing.
    const bool empty = TreeMain->topLevelItemCount() == 0;
    TBSave->setEnabled(!empty);
    TBSaveAs->setEnabled(!empty);
    FSaved = empty;
    // The preview may have new entries, so the flat painting is hooked onto the menu again.
    RefreshMenuStyle();
}

void TFrMain::RefreshMenuStyle()
{
    FlatMenu->HookMenuItem(MainMenu.Items(), true);
    FlatMenu->RefreshMenus();
}

void TFrMain::SBHint()
{
    const auto* app = ui::TApplication::Instance();
    // Tabs in a hint show as '>': "Add\tMenu group" becomes "Add>Menu group". An empty text is
    // shown when there is no application object.
    SB->SetSimpleText(TUMain::ChangeChars(app ? app->Hint() : std::string(), '\t', '>'));
}

// ---- the plain tool buttons ----

void TFrMain::TBSettClick()
{
    // Does nothing when there is no settings dialog.
    if (FrSettings) ui::Dialogs().ShowModal(*FrSettings);
}

void TFrMain::TBHelpClick()
{
    if (FrHelp) ui::Dialogs().ShowModal(*FrHelp);
}

void TFrMain::TBAboutClick()
{
    if (!FrAbout) return;
    // FSplash is false here, so the about box's own FormActivate keeps Ok shown as well.
    FrAbout->BtOK->setVisible(true);
    ui::Dialogs().ShowModal(*FrAbout);
}

} // namespace maker
