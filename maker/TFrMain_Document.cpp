// The document commands New, Open, Save and Save As, and the road of a document: the tree and
// the settings list become "menu.dat" and "commands.dat" in the work folder, both scrambled;
// the work folder is packed and the pack scrambled into the document.
//
// Only the open document's files live in TempDir (what is packed): Open puts the opened
// document's files in the place of the earlier ones, New keeps them. The unscrambled copy of a
// document and the staging folder of Open are scratch files beside it in the private work
// folder, so nothing is ever written beside the user's document but the document itself.
// Save scrambles the pack on its way into a temporary file beside the document, which
// replaces the document in one step once it is complete and on disk; no plain pack is
// written anywhere. The work folder is ZTMaker's own scratch and is never flushed to disk.
// Open checks the whole document before anything of the open document changes.
#include "maker/TFrMain.h"

#include "common/UC_RscPack.h"
#include "common/UC_RscPack_Document.h"
#include "common/UMain.h"
#include "common/UMain_Files_ReplaceFolder.h"
#include "common/UMain_WorkFolder.h"
#include "maker/DocumentRules.h"
#include "menu/dinamic_menu.h"
#include "platform/rtl/FolderRemoval.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Dialogs.h"

#include <QToolButton>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace maker {

namespace {

const char* const kSaveQuestion = "Do you want to save changes?";
const char* const kReplaceQuestion = " already exists.\nDo you want to replace it?";

// Removes a scratch file or folder when the step that uses it ends, however it ends; a mount
// point in it stays, with everything in it.
class TScratch {
public:
    explicit TScratch(std::string path) : path_(std::move(path)) { Remove(); }
    ~TScratch() { Remove(); }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const std::string& Path() const { return path_; }
    void Remove() const { rtl::RemoveTree(path_); }

private:
    std::string path_;
};

// Whether two names lead to one file: the same name, or one file by two roads (a link, another
// spelling of its folder).
bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

} // namespace

// ---- the file dialogs ----

bool TFileDialog::Execute()
{
    std::vector<ui::FileFilter> filters;
    const rtl::TStringList parts = TDinamicMenu::SplitText(Filter, '|');
    for (int i = 0; i + 1 < parts.Count(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    // Every showing starts without the name of an earlier choice: an open picker with no name,
    // a save picker with the one its caller suggests for this showing. FileName is used up.
    std::string name = ForSaving ? FileName : std::string();
    FileName.clear();
    const bool chosen = ForSaving ? ui::Dialogs().SaveFile("Save As", filters, InitialDir, name)
                                  : ui::Dialogs().OpenFile("Open", filters, InitialDir, name);
    if (chosen) FileName = name;
    return chosen;
}

bool TFileDialog::MayReplace(const std::string& FileName)
{
    // A file, or a link to one; a folder is no file to replace, and a dangling link has
    // nothing to lose: the save itself refuses both.
    std::error_code ec;
    const fs::file_status there = fs::status(FileName, ec);
    if (!fs::exists(there) || fs::is_directory(there)) return true;
    return TUMain::MsgYesNo(FileName + kReplaceQuestion, "Conf", ui::mrNo) == ui::mrYes;
}

bool TFileDialog::ExecuteSave(const std::function<std::string(const std::string&)>& Settle)
{
    for (;;) {
        if (!Execute()) return false;
        if (Settle) FileName = Settle(FileName);
        if (MayReplace(FileName)) return true;
    }
}

std::string TFrMain::NotADocument(const std::string& FileName)
{
    return NotADocumentText(FileName);
}

// ---- New ----

void TFrMain::TBNewClick()
{
    if (!FSaved && !SaveQuestion()) return;
    TBSaveAs->setEnabled(false);
    TBSave->setEnabled(false);
    TreeMain->clear();
    FMenu->Clear();
    RefreshMenuStyle();
    FFileName = UntitledName;
    UpdateCaption(FFileName);
    FSaved = true;
    TreeMainChange(TreeMain->currentItem());
}

bool TFrMain::SaveQuestion()
{
    switch (TUMain::MsgYesNoCancel(kSaveQuestion, "Confi")) {
    case ui::mrNo:
        return true;
    case ui::mrYes:
        // Work the author asked to save is never dropped: a Save that was cancelled or
        // failed ends the command.
        try {
            return Save();
        } catch (const std::exception& e) {
            HandleError(e);
            return false;
        }
    default:
        return false;
    }
}

// ---- Save and Save As ----

void TFrMain::TBSaveClick()
{
    Save();
}

void TFrMain::TBSaveAsClick()
{
    // A Save As that writes nothing leaves the document as it was: its name, and whether it
    // has changes to save.
    const bool wasSaved = FSaved;
    FSaved = false;
    FOldFileName = FFileName;
    FFileName = UntitledName;
    bool saved = false;
    try {
        saved = Save();
    } catch (...) {
        FFileName = FOldFileName;
        FSaved = wasSaved;
        throw;
    }
    if (!saved) {
        FFileName = FOldFileName;
        FSaved = wasSaved;
    }
}

bool TFrMain::Save()
{
    std::string name;
    if (FFileName == UntitledName) {
        // An untitled document has no name to suggest; an earlier Save's is another choice.
        // A name chosen in the dialog is asked about once ".ztb" is on it.
        SaveDlg.FileName.clear();
        if (!SaveDlg.ExecuteSave(DocumentFileName)) return false;
        name = SaveDlg.FileName;
        if (FSaved) return true;
    } else {
        name = DocumentFileName(FFileName);
        if (FSaved) return true;
        // The document's own file is its to replace; another file that the name with ".ztb"
        // on it leads to (a document opened as "brand" beside "brand.ztb") is not.
        if (!IsSameFile(name, FFileName) && !TFileDialog::MayReplace(name)) return false;
    }
    WriteDocument(name);
    FFileName = name;
    UpdateCaption(FFileName);
    TUMain::Msg(fs::path(name).filename().string() + " saved successfully", "info");
    FSaved = true;
    return true;
}

void TFrMain::WriteDocument(const std::string& Document)
{
    RequireWorkFolder();
    SaveTreeToFile(FMenuFile);
    Utils->RecList.SaveToFile(FCommandsFile);
    TUMain::Encoding(FMenuFile, FMenuFile, true, rtl::fuScratch);
    TUMain::Encoding(FCommandsFile, FCommandsFile, true, rtl::fuScratch);
    // A document kept behind a symbolic link is saved where the link leads; the link stays.
    TUMain::EncodeToFile(Document, [&](rtl::TStream& pack) { PackFolder(pack, TempDir); }, rtl::fuKept, rtl::lrFollowLink);
}

void TFrMain::PackFolder(rtl::TStream& Pack, const std::string& Folder)
{
    struct Free {
        std::unique_ptr<TRscPackCustom>& pack;
        ~Free() { pack.reset(); }
    } free {FPack};
    FPack = std::make_unique<TRscPackCustom>();
    FPack->SetMode(rpmBuildLogged);
    if (!rtl::DirectoryExists(Folder)) TUMain::CreateDirPath(Folder);
    FPack->ItemControl().AddDir(Folder, true);
    FPack->SaveToStream(Pack);
}

// ---- Open ----

void TFrMain::TBOpenClick()
{
    // Unsaved changes are asked about first, as New and closing ask.
    if (!FSaved && !SaveQuestion()) return;
    if (OpenDlg.Execute()) OpenFile(OpenDlg.FileName);
}

void TFrMain::UnpackFile(const std::string& PackFile, const std::string& Folder)
{
    struct Free {
        std::unique_ptr<TRscPackCustom>& pack;
        ~Free() { pack.reset(); }
    } free {FPack};
    FPack = TRscPackCustom::CreateFromFile(PackFile);
    if (FPack->Mode() != rpmOpenLogged && FPack->Mode() != rpmOpen) throw rtl::EPackError(NotADocument(PackFile));
    if (!rtl::DirectoryExists(Folder)) TUMain::CreateDirPath(Folder);
    FPack->ExtractTo(Folder, "");
}

void TFrMain::OpenFile(const std::string& FileName)
{
    RequireWorkFolder();
    if (!rtl::FileExists(FileName)) rtl::RaiseOpenError(FileName);

    // 1. The document is unscrambled and unpacked into a fresh staging folder and checked
    //    there; until that has succeeded nothing of the open document changes.
    const TScratch stage(FreePath(WorkFolder()->Scratch("open/")));
    {
        const TScratch copy(WorkFolder()->PackCopy(FileName));
        // A file whose head is no document's is refused before any of it is copied, and of
        // a document only its pack is copied, however long the file.
        CopyDocumentPack(FileName, copy.Path());
        if (!HasRscPackSign(copy.Path())) throw rtl::EPackError(NotADocument(FileName));
        // The pack reader names the scratch copy; the author knows the document.
        ReadDocumentCopy(FileName, copy.Path(), [&] { UnpackFile(copy.Path(), stage.Path()); });
    }
    const std::string menuFile = stage.Path() + "menu.dat";
    const std::string commandsFile = stage.Path() + "commands.dat";
    TUMain::Encoding(menuFile, menuFile, false, rtl::fuScratch);
    TUMain::Encoding(commandsFile, commandsFile, false, rtl::fuScratch);
    std::vector<TTreeLine> tree;
    if (rtl::FileExists(menuFile)) tree = ReadTreeFile(menuFile);
    TUSettings settings;
    settings.LoadRec(commandsFile);

    // 2. The staged files take the work folder's place: the opened document holds its own
    //    files only, nothing of the document before it. Once they have, the Open completes;
    //    what cannot be cleared away of the files before stays aside in the work folder.
    try {
        ReplaceFolder(stage.Path(), TempDir, FreePath(WorkFolder()->Scratch("before-open/")));
    } catch (const EReplaceFolderError& e) {
        std::string text = "The document " + FileName +
                           " cannot be opened: its files cannot take the place of those in the work folder (" + e.Reason + ").";
        if (!e.KeptIn.empty())
            text += " The files of the document before it cannot be put back either: they are kept in " + e.KeptIn + ".";
        throw rtl::EPathError(text);
    }

    // 3. The window shows the document.
    Utils->RecList = std::move(settings.RecList);
    FillTree(tree);
    FMenu->LoadFromFile(FMenuFile, '\t');
    RefreshMenuStyle();
    FFileName = FileName;
    UpdateCaption(FFileName);
    FSaved = true;
    TBSaveAs->setEnabled(true);
    TreeMain->setCurrentItem(nullptr);
}

void TFrMain::LoadTree(const std::string& FileName)
{
    if (!rtl::FileExists(FileName)) return;
    FillTree(ReadTreeFile(FileName));
}

} // namespace maker
