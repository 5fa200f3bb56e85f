// ZTMaker's main window: the tool bar, the tree of menu entries, the live preview of the menu
// in the menu bar, the tree's popup menu and the status bar. The program's state that all of
// its windows share lives here as public members under the names the program has always used
// (Utils, AppDir, TempDir, FMenu, ...); the other windows take this window by reference.
//
// The window's work is split by job: TFrMain.cpp (controls, start-up, show, activation,
// close, caption, save state, menu style, hints, the plain tool buttons), TFrMain_Document.cpp
// (New, Open, Save, Save As and the document road), TFrMain_Tree.cpp (the tree editor's
// handlers and the tree's nodes), TFrMain_Drag.cpp (dragging nodes within the tree),
// TFrMain_Icons.cpp (the pictures).
#pragma once
#include "maker/DocumentRules.h"
#include "maker/EditorRules.h"
#include "platform/ui/Menus.h"

#include <QMainWindow>
#include <QTreeWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QToolButton;
class TDinamicMenu;
class TFlatMenu;
class TRscPackCustom;
class TUMain;
class TWorkFolder;

namespace rtl {
class TStream;
}
namespace ui {
class TMenuBridge;
class TStatusBar;
}

namespace maker {

class TFrMenu;
class TFrHelp;
class TFrAbout;
class TFrOpen;
class TFrSettings;
class TFrMain;

// What a drag does over a control.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// What closing the window does: caNone keeps it open.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A file dialog as the form designs it: a filter in the class library's form ("Text|*.txt"),
// an initial folder and the chosen file; shown through the dialogs interface.
struct TFileDialog {
    std::string Filter;
    std::string InitialDir;
    std::string FileName;
    bool ForSaving = false;
    // True when a file was chosen (then in FileName).
    bool Execute();
    // Whether a save may write FileName, the name it settled on: true when no file stands
    // there, or when the author, asked, agreed to replace the one that does. The question's
    // default is No: Enter and Escape keep the file.
    static bool MayReplace(const std::string& FileName);
    // The save dialog, shown until the author chooses a name that may be written (MayReplace)
    // once Settle, where given, has made it the name the save writes; after No the dialog comes
    // back with that name. True with the name in FileName; false when the dialog is cancelled.
    bool ExecuteSave(const std::function<std::string(const std::string&)>& Settle = {});
};

// The tree of menu entries. Qt's own editing and moving of items is left out: an edit asks
// TreeMainEditing first, and drags and drops go to TreeMainDragOver and TreeMainDragDrop.
class TTreeMain : public QTreeWidget {
public:
    TTreeMain(TFrMain& owner, QWidget* parent);

    // The width of a node's picture and text from where its row's item area begins.
    int ContentWidth(QTreeWidgetItem* item) const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DragOver(QDragMoveEvent* event, TDragState state);
    TFrMain& owner_;
};

class TFrMain : public QMainWindow {
    Q_OBJECT
public:
    // The version shown in the caption.
    static constexpr const char* Version = "1.0";

    // AProgramFile: the program's full path; its folder is AppDir. The window's creation runs
    // FormCreate; an error in it is reported and the window still opens.
    explicit TFrMain(const std::string& AProgramFile, QWidget* parent = nullptr);
    ~TFrMain() override;

    // ---- controls ----
    QFrame* CoolBar1;
    QWidget* ToolBar1;
    QToolButton* TBNew;
    QToolButton* TBOpen;
    QToolButton* TBSave;
    QToolButton* TBSaveAs;
    QToolButton* TBSett;
    QToolButton* TBMenuGroup;
    QToolButton* TBLine;
    QToolButton* TBHyperlink;
    QToolButton* TBLocalfile;
    QToolButton* TBEdit;
    QToolButton* TBInsert;
    QToolButton* TBDelete;
    QToolButton* TBUp;
    QToolButton* TBDown;
    QToolButton* TBHelp;
    QToolButton* TBAbout;
    TTreeMain* TreeMain;
    ui::TStatusBar* SB;
    // The pictures: tool bar and popup in the states normal, hot and disabled; the four kinds.
    ui::TImageList ImList1, ImList2, ImList3, ImgList1;
    // The preview menu (its entries are made by FMenu) and the tree's popup menu.
    ui::TMainMenu MainMenu {"MainMenu", "FrMain"};
    ui::TPopupMenu PopMenu {"PopMenu", "FrMain"};
    ui::TMenuItem* Add2;
    ui::TMenuItem* MNMenugroup;
    ui::TMenuItem* MNLine;
    ui::TMenuItem* MNHyperlink;
    ui::TMenuItem* MNLocalfile;
    ui::TMenuItem* N7;
    ui::TMenuItem* MNInsertAbove;
    ui::TMenuItem* MNMenugroup2;
    ui::TMenuItem* MNLine2;
    ui::TMenuItem* MNHyperlink2;
    ui::TMenuItem* MNLocalfile2;
    ui::TMenuItem* MNInsertBelow;
    ui::TMenuItem* MNMenugroup3;
    ui::TMenuItem* MNLine3;
    ui::TMenuItem* MNHyperlink3;
    ui::TMenuItem* MNLocalfile3;
    ui::TMenuItem* N11;
    ui::TMenuItem* MNUp;
    ui::TMenuItem* MNDown;
    ui::TMenuItem* N2;
    ui::TMenuItem* MNEdit;
    ui::TMenuItem* N8;
    ui::TMenuItem* MNDelete;
    std::unique_ptr<TFlatMenu> FlatMenu;
    std::unique_ptr<TFlatMenu> FlatPopup;
    TFileDialog OpenDlg;
    TFileDialog SaveDlg;

    // ---- the program's state, shared by its windows ----
    std::unique_ptr<TUMain> Utils;
    std::string AppDir;        // the program's folder, with a trailing separator
    std::string TempDir;       // the work folder: the open document's files, trailing separator
    std::string ProgramFile;   // the program's full path
    std::vector<std::string> CmdLineArgs;  // the arguments after the program

    // ---- fields ----
    std::string FVersion;
    std::string FCmdLineFile;
    std::unique_ptr<TDinamicMenu> FMenu;
    bool FSaved = false;
    std::string FFileName;
    std::string FOldFileName;
    std::string FMenuFile;
    std::string FCommandsFile;
    std::unique_ptr<TRscPackCustom> FPack;

    // ---- the other windows, set by the main block once they exist ----
    TFrMenu* FrMenu = nullptr;
    TFrHelp* FrHelp = nullptr;
    TFrAbout* FrAbout = nullptr;
    TFrOpen* FrOpen = nullptr;
    TFrSettings* FrSettings = nullptr;

    // ---- start-up, showing, closing (TFrMain.cpp) ----
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose(TCloseAction& Action);
    void FormDestroy();
    void UpdateCaption(const std::string& FileName);
    // Save buttons and the modified state from the tree; the preview's style refreshed.
    void UpdateSaveState();
    // Hooks the flat painter onto the preview's entries and repaints them.
    void RefreshMenuStyle();
    void SBHint();
    void TBSettClick();
    void TBHelpClick();
    void TBAboutClick();

    // ---- documents (TFrMain_Document.cpp) ----
    void TBNewClick();
    void TBOpenClick();
    void TBSaveClick();
    void TBSaveAsClick();
    void OpenFile(const std::string& FileName);
    // A resource pack of the folder tree Folder, written into Pack from its first byte (the
    // document's scrambler).
    void PackFolder(rtl::TStream& Pack, const std::string& Folder);
    void UnpackFile(const std::string& PackFile, const std::string& Folder);
    // Open reads the tree before anything changes (ReadTreeFile, FillTree); this stays as the
    // window's own reading of a menu file into the tree.
    void LoadTree(const std::string& FileName);

    // ---- the tree editor's handlers (TFrMain_Tree.cpp) ----
    void TBMenuGroupClick();
    void TBLineClick();
    void TBHyperlinkClick();
    void TBLocalfileClick();
    void TBInsertClick();
    void MNMenugroup2Click();
    void MNLine2Click();
    void MNHyperlink2Click();
    void MNLocalfile2Click();
    void MNMenugroup3Click();
    void MNLine3Click();
    void MNHyperlink3Click();
    void MNLocalfile3Click();
    void TBEditClick();
    void TBDeleteClick();
    void TBUpClick();
    void TBDownClick();
    void TreeMainChange(QTreeWidgetItem* Node);
    void TreeMainEditing(QTreeWidgetItem* Node, bool& AllowEdit);
    // X, Y: the pointer in the tree's viewport. Accept comes in True.
    void TreeMainDragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept);
    void TreeMainDragDrop(QObject* Source, int X, int Y);
    void PreviewMenuClick(ui::TMenuItem* Sender);

    // ---- the tree editor's methods (TFrMain_Tree.cpp) ----
    // Each command works on the selected node, and does nothing when its control would be
    // disabled for that selection (TreeMainChange). Every change is made to the tree and to
    // the preview, whose group is the entry at the same place as the node's parent (so the two
    // never differ where captions collide), and ends with UpdateSaveState.
    void AddToSelected(int Kind);
    bool InsertBeforeSelected(int Index, int Kind);
    bool EditSelected(int Index, int Kind, const std::string& Text);
    void SetSelectedText(int Kind, const std::string& Caption, const std::string& Url, const std::string& ShortCut);
    void DeleteSelected(int Index);
    void MoveSelected(int Index, int Kind, bool Up);
    void NewNode(int Kind, const std::string& Caption, const std::string& Url, const std::string& ShortCut,
                 bool Insert);
    // Group: the preview group whose "Add" entry was clicked (the menu's root item for the top
    // level). The entry goes into that group and into the group node at its place in the tree.
    void AddToGroup(ui::TMenuItem* Group);
    // Selects Group (none: clears the selection) and adds the node as its last child.
    void AddNodeToGroup(QTreeWidgetItem* Group, int Kind, const std::string& Caption, const std::string& Url,
                        const std::string& ShortCut);
    static bool HasNextSibling(const QTreeWidgetItem* Node);
    static bool HasPrevSibling(const QTreeWidgetItem* Node);

    // The selected node, nullptr when none.
    QTreeWidgetItem* Selected() const;
    // A node's index among its siblings; -1 for none.
    static int NodeIndex(const QTreeWidgetItem* Node);
    // The preview entry at a node's place (the menu's root item for none); the node at a
    // preview entry's place (nullptr for the root item), False when the tree has none there.
    ui::TMenuItem* PreviewEntryOf(const QTreeWidgetItem* Node);
    bool NodeOfPreviewEntry(const ui::TMenuItem* Entry, QTreeWidgetItem*& Node) const;
    // Where a point of the tree's viewport lies, with the node of its row.
    THitArea HitTest(int X, int Y, QTreeWidgetItem*& Node) const;

    // ---- the tree's nodes (TFrMain_Tree.cpp) ----
    // The entry's item text that a node stands for, its kind and its depth (0: top level).
    static std::string NodeText(const QTreeWidgetItem* Node);
    static int NodeKind(const QTreeWidgetItem* Node);
    static int NodeDepth(const QTreeWidgetItem* Node);
    // A new node with the entry's item text and kind, not yet in the tree.
    QTreeWidgetItem* NewTreeNode(const std::string& Text, int Kind) const;
    // Gives a node another item text (its kind and picture stay).
    void SetNodeText(QTreeWidgetItem* Node, const std::string& Text) const;
    // The tree as menu tree lines, in pre-order; the tree filled from such lines.
    std::vector<TTreeLine> TreeLines() const;
    void FillTree(const std::vector<TTreeLine>& Lines);
    // Writes the tree to a menu tree file ("menu.dat"): depth TABs, item text, CR LF.
    void SaveTreeToFile(const std::string& FileName) const;

    // The Qt side of the two menus (the preview's menu bar, the popup menu).
    ui::TMenuBridge& PreviewBridge() const { return *previewBridge_; }
    ui::TMenuBridge& PopupBridge() const { return *popupBridge_; }
    // The private work folder whose Files() is TempDir; nullptr when it could not be made.
    TWorkFolder* WorkFolder() const { return work_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateToolBar();
    void CreatePopupMenu();
    void CreateFlatMenus();
    void RegisterDocumentType();
    void HandleError(const std::exception& e);
    // The save question; True when the command goes on (No, or Yes and the document saved).
    bool SaveQuestion();
    // Save; True when nothing unsaved is left (also when there was nothing to save).
    bool Save();
    void WriteDocument(const std::string& Document);
    void RequireWorkFolder() const;
    static std::string NotADocument(const std::string& FileName);

    // The tree editor's helpers.
    TCommandStates CommandStatesOf(const QTreeWidgetItem* Node) const;
    void AddCommand(int Kind);
    void InsertCommand(int Kind, bool Below);
    bool ShowEntryDialog();
    void TreeChanged();
    // Moves a node with its subtree to Index of Parent (nullptr: the top level; -1: last),
    // keeping the subtree's expanded nodes expanded and the node selected when it was.
    void MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent, int Index);
    TDropAction DropActionAt(int X, int Y, QTreeWidgetItem*& Target) const;

    std::unique_ptr<TWorkFolder> work_;
    std::unique_ptr<ui::TMenuBridge> previewBridge_;
    std::unique_ptr<ui::TMenuBridge> popupBridge_;
    bool shown_ = false;
    bool splashDone_ = false;
    bool activated_ = false;
};

} // namespace maker
