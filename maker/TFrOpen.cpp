/*
 * Lets the user pick a file below the root folder FRootDir. TUMain::ExtractFiles lists the current
 * folder into LV, with its icons in ImgFiles, filtered by the mask box. Each move into a folder,
 * up a level or to a typed folder is checked with FolderInRoot before FCurrentDir changes. Each
 * showing queues FormActivate, and each relisting goes through FillList, which guards against
 * re-entry with listing_ and listAgain_ while the covering PSearch panel is up. Open either
 * descends into a named folder or stores the name in FChosenName, sets FAccepted and closes, so
 * the caller reads both after the modal run.
 */
#include "maker/TFrOpen.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/UC_ShellWrap.h"
#include "common/UMain.h"
#include "maker/OpenRules.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/KeyNames.h"
#include "platform/ui/Animate.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MenuBridge.h"
#include "platform/ui/MenuBridgeKeys.h"
#include "platform/ui/QtText.h"

namespace maker {

namespace {

constexpr int kClientWidth = 492;
constexpr int kClientHeight = 316;
constexpr int kTopPanelHeight = 30;
constexpr int kBottomPanelHeight = 65;
constexpr int kEnterKey = rtl::vkReturn;
// LVDblClick compares this with the first sub-item of the selected entry: an entry of this kind is
// opened as a file, and any other kind is treated as a folder to enter.
constexpr char kFileKind[] = "File";

// Sets the object name and hands the widget back, so creating and naming a control fit in one
// expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// The menu takes ownership of the item through the moved unique_ptr; the raw pointer returned is
// kept in the dialog's fields to enable items and set their handlers later.
ui::TMenuItem* AddItem(ui::TPopupMenu& menu, const char* caption, uint16_t shortCut = 0)
{
    auto item = std::make_unique<ui::TMenuItem>();
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    ui::TMenuItem* raw = item.get();
    menu.Items()->Add(std::move(item));
    return raw;
}

QFrame* Panel(QWidget* parent, const char* name, QFrame::Shadow shadow, int lineWidth)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(lineWidth);
    return panel;
}

} // namespace

TFrOpen::TFrOpen(QWidget* parent) : QDialog(parent)
{
    setObjectName("FrOpen");
    setWindowTitle("Open");
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();
    BuildPopupMenu();
    FormCreate();
}

TFrOpen::~TFrOpen()
{
    // A listing still running when the dialog is destroyed is stopped, so it does not go on
    // filling a list that is gone.
    if (listing_) TULists::StopListing();
}

void TFrOpen::BuildControls()
{
    Panel1 = Panel(this, "Panel1", QFrame::Raised, 1);
    Panel1->setGeometry(0, 0, kClientWidth, kTopPanelHeight);
    Label3 = Named(new QLabel("Look in:", Panel1), "Label3");
    Label3->setGeometry(6, 7, 48, 16);
    CBDir = Named(new QComboBox(Panel1), "CBDir");
    CBDir->setEditable(true);
    CBDir->setInsertPolicy(QComboBox::NoInsert);
    CBDir->setGeometry(56, 4, 404, 22);
    // The filter on the combo box's edit line is what routes Enter to CBDirKeyDown.
    CBDir->lineEdit()->installEventFilter(this);
    SBUp = Named(new QToolButton(Panel1), "SBUp");
    SBUp->setAutoRaise(true);
    SBUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    SBUp->setToolTip("Up");
    SBUp->setStatusTip("Up");
    SBUp->setGeometry(463, 4, 24, 22);
    SBUp->setEnabled(false);
    connect(SBUp, &QToolButton::clicked, this, ui::Guarded(this, [this] { SBUpClick(); }));

    LV = Named(new TOpenListView(this), "LV");
    // The list fills the band between the two panels: 316 - 30 - 65 = 221 pixels high.
    LV->setGeometry(0, kTopPanelHeight, kClientWidth, kClientHeight - kTopPanelHeight - kBottomPanelHeight);
    LV->SetSmallImages(&ImgFiles);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setFlow(QListView::TopToBottom);
    LV->setWrapping(true);
    LV->setResizeMode(QListView::Adjust);
    LV->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LV, &QListWidget::itemSelectionChanged, this, ui::Guarded(this, [this] { LVChange(); }));
    connect(LV, &QListWidget::itemDoubleClicked, this, ui::Guarded(this, [this] { LVDblClick(); }));
    connect(LV, &QWidget::customContextMenuRequested, this,
            ui::Guarded(this, [this](const QPoint& pos) { bridge_->PopupMenu()->popup(LV->viewport()->mapToGlobal(pos)); }));

    Panel2 = Panel(this, "Panel2", QFrame::Raised, 1);
    Panel2->setGeometry(0, kClientHeight - kBottomPanelHeight, kClientWidth, kBottomPanelHeight);
    Label1 = Named(new QLabel("File name:", Panel2), "Label1");
    Label1->setGeometry(8, 11, 84, 16);
    EFile = Named(new QLineEdit(Panel2), "EFile");
    EFile->setGeometry(96, 8, 290, 22);
    connect(EFile, &QLineEdit::textChanged, this, ui::Guarded(this, [this] { EFileChange(); }));
    Label2 = Named(new QLabel("Files of types:", Panel2), "Label2");
    Label2->setGeometry(8, 38, 84, 16);
    EMask = Named(new QLineEdit(Panel2), "EMask");
    EMask->setGeometry(96, 35, 290, 22);
    EMask->installEventFilter(this);
    BtOpen = Named(new QPushButton("Open", Panel2), "BtOpen");
    BtOpen->setGeometry(400, 7, 84, 25);
    BtOpen->setDefault(true);   // Enter in the name box or on a selected entry opens
    BtOpen->setEnabled(false);
    connect(BtOpen, &QPushButton::clicked, this, ui::Guarded(this, [this] { BtOpenClick(); }));
    btcancel = Named(new QPushButton("Cancel", Panel2), "btcancel");
    btcancel->setGeometry(400, 34, 84, 25);
    btcancel->setAutoDefault(true);   // Enter on the focused Cancel cancels
    connect(btcancel, &QPushButton::clicked, this, ui::Guarded(this, [this] { btcancelClick(); }));

    // PSearch is laid over the whole client area in FormCreate and filled with the Base colour, so
    // it hides the list while a listing runs.
    PSearch = Panel(this, "PSearch", QFrame::Sunken, 2);
    PSearch->setAutoFillBackground(true);
    QPalette palette = PSearch->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    PSearch->setPalette(palette);
    PSearch->hide();
    PAnimate = Named(new ui::TAnimate(PSearch), "PAnimate");
    PAnimate->SetFrames(0, 29);
    auto* fill = new QVBoxLayout(PSearch);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(PAnimate);
}

void TFrOpen::BuildPopupMenu()
{
    Open1 = AddItem(PopupMenu1, "Open");
    Open1->SetEnabled(false);
    N1 = AddItem(PopupMenu1, "-");
    Execute1 = AddItem(PopupMenu1, "Execute", rtl::ShortCut('E', rtl::scCtrl));
    Execute1->SetEnabled(false);
    N2 = AddItem(PopupMenu1, "-");
    Refresh1 = AddItem(PopupMenu1, "Refresh", rtl::ShortCut(rtl::vkF1 + 4, rtl::scNone));   // F5
    Open1->SetOnClick([this](ui::TMenuItem*) { BtOpenClick(); });
    Execute1->SetOnClick([this](ui::TMenuItem*) { Execute1Click(); });
    Refresh1->SetOnClick([this](ui::TMenuItem*) { Refresh1Click(); });
    // The shortcuts belong to the dialog, so they act while the covering panel is up too.
    bridge_ = std::make_unique<ui::TMenuBridge>(PopupMenu1, this);
    bridge_->Sync();
}

// Always shows and raises the covering panel; Animate only decides whether the animation inside it
// plays or the panel stays blank.
void TFrOpen::FAnimate(bool Animate)
{
    PSearch->show();
    PSearch->raise();
    if (Animate) {
        if (PAnimate->isHidden()) PAnimate->show();
        if (!PAnimate->Active()) PAnimate->SetActive(true);
    } else {
        PAnimate->hide();
        PAnimate->SetActive(false);
    }
}

void TFrOpen::Stop() { PSearch->hide(); }

void TFrOpen::FormCreate()
{
    // The root of the file system stands for the program file's drive.
    if (TUMain::Empty(FRootDir) || !rtl::DirectoryExists(FRootDir)) FRootDir = std::string(1, PathDelim);
    PSearch->setGeometry(0, 0, kClientWidth, kClientHeight);
    FShowAnimation = false;
}

void TFrOpen::FormActivate()
{
    // The panel goes up before the listing starts, and the name and FAccepted are reset so a
    // caller cannot read the result of an earlier use.
    FAnimate(FShowAnimation);
    FChosenName.clear();
    EFile->clear();
    FAccepted = false;
    // A folder kept from an opening with another root is not kept.
    if (TUMain::Empty(FCurrentDir) || !FolderInRoot(FRootDir, FCurrentDir)) FCurrentDir = FRootDir;
    if (TUMain::Empty(ui::StdStr(EMask->text()))) EMask->setText("*.*");
    CBDir->setEditText(ui::QStr(FCurrentDir));
    UpdateUp();
    FillList();
    // While a listing is still running, the panel stays up.
    if (!listing_) Stop();
}

// On a call made while a listing runs, for example from an event handled during ExtractFiles, it
// only sets listAgain_ and stops the running listing. The outer call's loop then lists again with
// the current folder and mask. Example: the user presses Up while folder A is listed, so
// FCurrentDir becomes the parent, Relist calls FillList, listAgain_ is set, and the outer loop
// repeats with the parent.
void TFrOpen::FillList()
{
    if (listing_) {
        listAgain_ = true;
        TULists::StopListing();
        return;
    }
    QPointer<TFrOpen> alive(this);
    {
        // However the listing ends, by an exception too, the dialog lists again next time and
        // the list lays itself out; a dialog closed for good inside the listing is left alone.
        struct EndListing {
            QPointer<TFrOpen> dialog;
            ~EndListing()
            {
                if (dialog) dialog->listing_ = false;
            }
        } end{alive};
        listing_ = true;
        TListUpdate update(LV);
        do {
            listAgain_ = false;
            LV->ClearEntries();
            ImgFiles.Clear();
            TUMain::ExtractFiles(FCurrentDir, ui::StdStr(EMask->text()), *LV, ImgFiles);
            // ExtractFiles may run events that destroy the dialog; then no member is touched any
            // more.
            if (!alive) return;
        } while (listAgain_);
    }
    // The list is new: what the buttons offer follows the name box and the selection.
    BtOpen->setEnabled(NameAcceptable());
    const bool selected = Selected();
    Open1->SetEnabled(selected);
    Execute1->SetEnabled(selected);
}

void TFrOpen::Relist()
{
    FAnimate(FShowAnimation);
    FillList();
    CBDir->setEditText(ui::QStr(FCurrentDir));
    UpdateUp();
    if (!listing_) Stop();
}

// Up is enabled only when the current folder is not the root and its parent still lies within the
// root.
void TFrOpen::UpdateUp()
{
    SBUp->setEnabled(FRootDir != FCurrentDir && FolderInRoot(FRootDir, TUMain::SplitDir(FCurrentDir)));
}

// With single selection only the first selected item counts. The kind is its first sub-item, or
// empty when it has none. Either output pointer may be null.
bool TFrOpen::Selected(std::string* caption, std::string* kind) const
{
    const QList<QListWidgetItem*> items = LV->selectedItems();
    if (items.isEmpty()) return false;
    const int row = LV->row(items.front());
    if (caption) *caption = LV->Caption(row);
    if (kind) {
        const std::vector<std::string> sub = LV->SubItems(row);
        *kind = sub.empty() ? std::string() : sub.front();
    }
    return true;
}

// The name must map to a non-empty relative path, must name an existing file or folder in the
// current folder, and must stay within the root. The first check that fails gives false.
bool TFrOpen::NameAcceptable() const
{
    const std::string name = ui::StdStr(EFile->text());
    const std::string relative = TypedNamePath(name);
    if (relative.empty()) return false;
    const std::string path = FCurrentDir + relative;
    if (!rtl::FileExists(path) && !rtl::DirectoryExists(path)) return false;
    return NameInRoot(FRootDir, FCurrentDir, name);
}

void TFrOpen::LVChange()
{
    std::string caption;
    const bool selected = Selected(&caption);
    if (selected) EFile->setText(ui::QStr(caption));
    else EFile->clear();
    // An entry whose name cannot be kept in a document is not offered for Open.
    const bool offered = selected && ListedNameChoosable(caption);
    BtOpen->setEnabled(offered);
    Open1->SetEnabled(offered);
    // Execute stays available for any selected entry, even one whose name Open refuses.
    Execute1->SetEnabled(selected);
}

void TFrOpen::LVDblClick()
{
    std::string caption, kind;
    if (!Selected(&caption, &kind)) return;
    if (!ListedNameChoosable(caption)) {
        TUMain::Msg("\"" + caption + "\" cannot be chosen: a name with \"\\\" would be read back as a path.", "info");
        return;
    }
    if (kind == kFileKind) {
        BtOpenClick();
        return;
    }
    // The folder path is built with a trailing PathDelim, the same form FCurrentDir has everywhere
    // else.
    const std::string folder = FCurrentDir + caption + PathDelim;
    if (!rtl::DirectoryExists(folder) || !FolderInRoot(FRootDir, folder)) return;
    FCurrentDir = folder;
    Relist();
}

// Renaming in the list is always refused.
void TFrOpen::LVEditing(int, bool& AllowEdit) { AllowEdit = false; }

void TFrOpen::BtOpenClick()
{
    // The name is checked again: the box may have been filled from the list, and what it
    // names may have changed since it was typed.
    if (!NameAcceptable()) {
        BtOpen->setEnabled(false);
        return;
    }
    const std::string name = ui::StdStr(EFile->text());
    const std::string relative = TypedNamePath(name);
    // A name that is a folder moves into it instead of accepting it.
    if (rtl::DirectoryExists(FCurrentDir + relative)) {
        FCurrentDir = JoinFolder(FCurrentDir, relative);
        Relist();
        return;
    }
    // The result fields are set before done, so they are in place when the modal call returns.
    FAccepted = true;
    FChosenName = name;
    done(QDialog::Accepted);
}

void TFrOpen::Execute1Click()
{
    std::string caption;
    if (!Selected(&caption)) return;
    TUMain::ExecuteFile(FCurrentDir, caption);
}

void TFrOpen::Refresh1Click()
{
    // Unlike FAnimate, this leaves the animation as it is. The panel is hidden afterwards unless a
    // listing is still running.
    PSearch->show();
    PSearch->raise();
    FillList();
    if (!listing_) PSearch->hide();
}

void TFrOpen::SBUpClick()
{
    const std::string parent = TUMain::SplitDir(FCurrentDir);
    // At the root, or when the parent lies outside it, only the button's state is brought up to
    // date.
    if (FCurrentDir == FRootDir || !FolderInRoot(FRootDir, parent)) {
        UpdateUp();
        return;
    }
    FCurrentDir = parent;
    if (rtl::DirectoryExists(FCurrentDir)) Relist();
}

void TFrOpen::EFileChange() { BtOpen->setEnabled(NameAcceptable()); }

void TFrOpen::EMaskKeyDown(int Key)
{
    if (Key == kEnterKey) Refresh1Click();
}

void TFrOpen::CBDirClick()
{
    std::string dir = ui::StdStr(CBDir->currentText());
    // A trailing delimiter is added so the text compares with the stored folders, so "/docs"
    // becomes "/docs/". An empty text gets none.
    if (!dir.empty() && dir.back() != PathDelim) dir += PathDelim;
    // A folder outside the root is not shown.
    if (!FolderInRoot(FRootDir, dir)) {
        CBDir->setEditText(ui::QStr(FCurrentDir));
        return;
    }
    FCurrentDir = dir;
    UpdateUp();
    Refresh1Click();
}

void TFrOpen::CBDirKeyDown(int Key)
{
    if (Key == kEnterKey) CBDirClick();
}

void TFrOpen::btcancelClick() { done(QDialog::Rejected); }

void TFrOpen::done(int result)
{
    // A listing still running ends with the dialog.
    if (listing_) {
        // Clearing listAgain_ first keeps the running listing loop from starting over once it is
        // stopped.
        listAgain_ = false;
        TULists::StopListing();
    }
    QDialog::done(result);
}

void TFrOpen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The folder is listed once the dialog is on the screen, so that the animation shows.
    if (event->spontaneous() || activatePending_) return;
    activatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        ui::Guarded(this, [this] {
            activatePending_ = false;
            // A dialog closed before the queued call runs is not listed.
            if (isVisible()) FormActivate();
        }),
        Qt::QueuedConnection);
}

void TFrOpen::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc cancels; with modifiers the key goes on to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btcancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrOpen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == EMask || watched == CBDir->lineEdit())) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = ui::VirtualKeyFromQtKey(key->key(), key->modifiers() & Qt::KeypadModifier);
        if (watched == EMask) EMaskKeyDown(vk);
        else CBDirKeyDown(vk);
        // Enter is taken here, so that it does not also reach the dialog.
        if (vk == kEnterKey) return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace maker
