// The authoring program's documents: Save, Save As, New and Open through the window's
// handlers and the scripted dialogs; the save question; and what a failing Save or a bad
// document leaves behind (nothing).
#include "common/UC_RscPack.h"
#include "common/UMain_Files_ReplaceFolder.h"
#include "common/UMain_Scrambler.h"
#include "tests/maker/MakerFixture.h"
#include "tests/support/PackTestUtil.h"
#include "tests/support/RawPack.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/WithoutFileOverride.h"
#include "tools/DocumentWriter.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zt_test;
using maker::TFrMain;

namespace {

// What the work folder holds besides its mark.
std::vector<std::string> WorkTree(const TFrMain& m)
{
    std::vector<std::string> tree = ListTree(m.WorkFolder()->Root());
    std::erase(tree, std::string(TWorkFolder::MarkerName));
    return tree;
}

// The state of a document in the window: tree, preview, settings, name and work folder.
struct Snapshot {
    std::vector<maker::TTreeLine> tree;
    std::vector<int> kinds;
    std::string preview;
    std::vector<std::string> settings;
    std::string fileName;
    std::string caption;
    bool saved = false;
    std::map<std::string, std::string> work;

    explicit Snapshot(TFrMain& m)
        : tree(m.TreeLines()), preview(Preview(m)), settings(m.Utils->RecList.Items()), fileName(m.FFileName),
          caption(Caption(m)), saved(m.FSaved), work(Files(m.TempDir))
    {
        QTreeWidgetItemIterator it(m.TreeMain);
        for (; *it; ++it) kinds.push_back(TFrMain::NodeKind(*it));
    }
    bool operator==(const Snapshot&) const = default;
};

std::string FilterText(const std::vector<ui::FileFilter>& filters)
{
    std::string s;
    for (const auto& f : filters) s += (s.empty() ? "" : "|") + f.description + "|" + f.patterns;
    return s;
}

// A menu with every kind of entry, every setting and three pictures.
void BuildDocument(TFrMain& m)
{
    QTreeWidgetItem* group = AddEntry(m, nullptr, ikMenuGroup, "&Search");
    AddEntry(m, group, ikHyperlink, "Web", "http://www.example.com/", "Ctrl+S");
    AddEntry(m, group, ikHyperlink, "Secure", "https://secure.example.com/a?b=1", "Shift+Ctrl+F12");
    AddEntry(m, group, ikLine, "-");
    QTreeWidgetItem* sub = AddEntry(m, group, ikMenuGroup, "  Spaced group");
    AddEntry(m, sub, ikLocalFile, "Local", "pages\\local.htm", "F5");
    AddEntry(m, sub, ikLocalFile, "Caf\xe9", "pages\\caf\xe9.htm");
    AddEntry(m, nullptr, ikLocalFile, "  Home", "index.htm");
    AddEntry(m, nullptr, ikHyperlink, "Site", "HTTP://EXAMPLE.ORG/");
    for (const char* line : {"Logo=logo.jpg", "Splash=splash.jpg", "Icon=icon.ico", "Start=pages\\local.htm",
                             "Width=800", "Height=600", "Title=My browser", "Navigation", "AddressBar"})
        m.Utils->RecList.Add(line);
    WriteFile(m.TempDir + "logo.jpg", std::string(3000, '\x11') + "logo");
    WriteFile(m.TempDir + "splash.jpg", std::string(5000, '\x22') + "splash");
    WriteFile(m.TempDir + "icon.ico", std::string(700, '\0') + "icon");
    m.UpdateSaveState();
}

// Saves the window's document under its name or, untitled, under file (answering the dialog).
void SaveAs(MakerSetup& s, TFrMain& m, const std::string& file)
{
    s.dialogs.SaveFile(true, file).Box(ui::mrOK);
    m.TBSaveAsClick();
}

// The document doc.ztb in the documents' folder, saved with the group "Old", and the window
// changed since (the group "New" added): the document and the bytes it was saved with.
struct SavedThenChanged {
    std::string doc, bytes;
};
SavedThenChanged SaveThenChange(MakerSetup& s, TFrMain& m)
{
    AddEntry(m, nullptr, ikMenuGroup, "Old");
    const std::string doc = s.Docs() + "/doc.ztb";
    SaveAs(s, m, doc);
    SavedThenChanged saved {doc, ReadFile(doc)};
    AddEntry(m, nullptr, ikMenuGroup, "New");
    return saved;
}

} // namespace

TEST(MakerDocument, SaveNewAndOpenGiveBackTheSameTreePreviewSettingsAndPictures)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    BuildDocument(m);
    m.RefreshMenuStyle();
    const Snapshot built(m);
    ASSERT_EQ(built.kinds, (std::vector<int>{0, 1, 1, 3, 0, 2, 2, 2, 1}));

    const std::string doc = s.Docs() + "/menu.ztb";
    WriteFile(doc + "_", "the user's own file");   // never used as a scratch copy
    s.dialogs.SaveFile(true, s.Docs() + "/menu").Box(ui::mrOK);   // ".ztb" is appended
    m.TBSaveClick();
    ASSERT_EQ(s.dialogs.Asked().size(), 2u);
    EXPECT_EQ(FilterText(s.dialogs.Asked()[0].filters), "Zentrel Broweser files (*.ztb)|*.ztb");
    EXPECT_EQ(s.dialogs.Asked()[0].initialDir, s.App() + "/");
    EXPECT_EQ(s.dialogs.Asked()[1].text, "menu.ztb saved successfully");
    EXPECT_EQ(s.dialogs.Asked()[1].icon, ui::BoxIcon::Information);
    EXPECT_EQ(m.FFileName, doc);
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - menu.ztb");
    EXPECT_TRUE(m.FSaved);
    // Only the document is written beside it; the scratch files are gone.
    EXPECT_EQ(ListTree(s.Docs()), (std::vector<std::string>{"menu.ztb", "menu.ztb_"}));
    EXPECT_EQ(WorkTree(m),
              (std::vector<std::string>{"files/", "files/commands.dat", "files/icon.ico", "files/logo.jpg",
                                        "files/menu.dat", "files/splash.jpg"}));

    // New keeps the settings and the pictures, and empties tree and preview.
    m.TBNewClick();
    EXPECT_EQ(m.TreeMain->topLevelItemCount(), 0);
    EXPECT_EQ(Preview(m), "Add+");
    EXPECT_EQ(m.FFileName, "Untitled");
    EXPECT_FALSE(m.TBSave->isEnabled());
    EXPECT_FALSE(m.TBSaveAs->isEnabled());
    m.Utils->RecList.Clear();
    std::filesystem::remove(m.TempDir + "logo.jpg");

    s.dialogs.OpenFile(true, doc);
    m.TBOpenClick();
    EXPECT_EQ(FilterText(s.dialogs.Asked().back().filters), "Zentrel Browser files (*.ztb)|*.ztb");
    Snapshot opened(m);
    EXPECT_EQ(opened.tree, built.tree);
    EXPECT_EQ(opened.kinds, built.kinds);
    EXPECT_EQ(opened.preview, built.preview);
    EXPECT_EQ(opened.settings, built.settings);
    for (const char* picture : {"logo.jpg", "splash.jpg", "icon.ico"})
        EXPECT_EQ(opened.work.at(picture), built.work.at(picture)) << picture;
    EXPECT_TRUE(m.FSaved);
    EXPECT_TRUE(m.TBSaveAs->isEnabled());
    EXPECT_EQ(m.TreeMain->currentItem(), nullptr);
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - menu.ztb");
    EXPECT_EQ(ReadFile(doc + "_"), "the user's own file");
}

TEST(MakerDocument, TheDocumentHoldsThePacksAndScramblingOfTheDocumentRoad)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    AddEntry(m, nullptr, ikLocalFile, "Home", "index.htm");
    m.Utils->RecList.Add("Title=T");
    SaveAs(s, m, s.Docs() + "/d.ztb");

    // Unscrambled once: a pack of mode 3 holding the work folder; its two files scrambled again.
    TempDir t;
    TUScrambler::Encoding(s.Docs() + "/d.ztb", t / "d.pack", false);
    auto pack = TRscPackCustom::CreateFromFile(t / "d.pack");
    ASSERT_EQ(pack->Mode(), rpmOpenLogged);
    EXPECT_EQ(pack->ItemControl().Dirs().Count(), 1);
    pack->ExtractTo(t / "out", "");
    pack.reset();
    for (const std::string name : {"menu.dat", "commands.dat"}) TUScrambler::Encoding(t / ("out/" + name), t / ("out/" + name), false);
    EXPECT_EQ(t.Read("out/menu.dat"), "Home\x01(index.htm)\r\n");
    EXPECT_EQ(t.Read("out/commands.dat"), "Title=T\r\n");
}

TEST(MakerDocument, OnlyTheSavedDocumentIsFlushedAndItHasTheBytesOfTheDocumentRoad)
{
    FixedClock clock(1797258605);
    MakerSetup s;
    TFrMain& m = s.Start();
    BuildDocument(m);
    const std::string doc = s.Docs() + "/d.ztb";
    TakeSyncedFiles();
    SaveAs(s, m, doc);

    // One flush: the whole document under its temporary name beside it, before the rename.
    // The work folder's files are ZTMaker's scratch and are never flushed.
    const std::string bytes = ReadFile(doc);
    const std::vector<SyncedFile> synced = TakeSyncedFiles();
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(std::filesystem::path(synced[0].path).parent_path(), std::filesystem::canonical(s.Docs()));
    EXPECT_NE(std::filesystem::path(synced[0].path), std::filesystem::canonical(doc));
    EXPECT_EQ(synced[0].size, int64_t(bytes.size()));

    // The bytes are those of the road step by step: the work folder (its two files scrambled)
    // packed into a file, and that file scrambled.
    TempDir t;
    PackFolders({m.TempDir}, t / "pack");
    TUScrambler::Encoding(t / "pack", t / "want.ztb", true);
    EXPECT_TRUE(bytes == t.Read("want.ztb"));

    // Open writes only scratch: nothing is flushed.
    TakeSyncedFiles();
    m.OpenFile(doc);
    EXPECT_EQ(m.TreeMain->topLevelItemCount(), 3);
    EXPECT_TRUE(TakeSyncedFiles().empty());
}

TEST(MakerDocument, SavingAgainWritesNothingUntilSomethingChanges)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    AddEntry(m, nullptr, ikMenuGroup, "G");
    const std::string doc = s.Docs() + "/G.ZTB";   // ends in ".ztb" in capitals: nothing appended
    SaveAs(s, m, doc);
    ASSERT_EQ(m.FFileName, doc);
    const auto inode = std::filesystem::hard_link_count(doc);
    struct stat before {};
    ::stat(doc.c_str(), &before);

    m.TBSaveClick();   // no dialog, no message, no write
    struct stat after {};
    ::stat(doc.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::filesystem::hard_link_count(doc), inode);
    EXPECT_EQ(s.dialogs.Asked().size(), 2u);

    AddEntry(m, nullptr, ikMenuGroup, "H");
    s.dialogs.Box(ui::mrOK);   // replaced without a question
    m.TBSaveClick();
    ::stat(doc.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(s.dialogs.Asked().back().text, "G.ZTB saved successfully");
}

TEST(MakerDocument, ASaveAsThatWritesNothingKeepsTheFormerNameAndWhetherThereAreChanges)
{
    enum TEnd { Cancelled, Failing, NoThenCancelled };
    struct Case {
        const char* name;
        bool changed;   // the document has changes to save when Save As is chosen
        TEnd end;
    } cases[] = {
        {"saved, cancelled", false, Cancelled},
        {"saved, failing", false, Failing},
        {"saved, No to replacing, then cancelled", false, NoThenCancelled},
        {"changed, cancelled", true, Cancelled},
        {"changed, failing", true, Failing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        AddEntry(m, nullptr, ikMenuGroup, "G");
        const std::string doc = s.Docs() + "/a.ztb";
        SaveAs(s, m, doc);
        if (c.changed) AddEntry(m, nullptr, ikMenuGroup, "H");

        if (c.end == Cancelled) {
            s.dialogs.SaveFile(false);
            m.TBSaveAsClick();
        } else if (c.end == NoThenCancelled) {
            s.dialogs.SaveFile(true, doc).Box(ui::mrNo).SaveFile(false);
            m.TBSaveAsClick();
        } else {
            // Into a folder that does not exist.
            s.dialogs.SaveFile(true, s.Docs() + "/missing/b.ztb");
            EXPECT_THROW(m.TBSaveAsClick(), rtl::Exception);
        }
        EXPECT_EQ(m.FFileName, doc);
        EXPECT_EQ(m.FSaved, !c.changed);
        EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - a.ztb");

        // Open asks about changes only where there are some.
        if (c.changed) s.dialogs.Box(ui::mrCancel);
        else s.dialogs.OpenFile(false);
        const size_t asked = s.dialogs.Asked().size();
        m.TBOpenClick();
        ASSERT_EQ(s.dialogs.Asked().size(), asked + 1);
        EXPECT_EQ(s.dialogs.Asked().back().text, c.changed ? "Do you want to save changes?" : "");
        EXPECT_EQ(m.TreeMain->topLevelItemCount(), c.changed ? 2 : 1);
    }
}

TEST(MakerDocument, APlainSaveOfAnUntitledDocumentCancelledStaysUntitledAndChanged)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    AddEntry(m, nullptr, ikMenuGroup, "G");
    s.dialogs.SaveFile(false);
    m.TBSaveClick();
    EXPECT_EQ(m.FFileName, "Untitled");
    EXPECT_FALSE(m.FSaved);
}

TEST(MakerDocument, ASaveAsOntoAnExistingFileAsksAndOnlyYesReplacesIt)
{
    enum TRoad { SaveAsButton, UntitledSave, NewsSaveQuestion };
    enum TAnswer { No, Enter, Yes };
    struct Case {
        const char* name;
        TRoad road;
        const char* typed;     // in the dialog; ".ztb" is appended where it is missing
        TAnswer answer;        // to the replace question
        const char* instead;   // after No: the name chosen in the dialog that comes back, or none
    } cases[] = {
        {"typed in full, No", SaveAsButton, "Riverside.ztb", No, nullptr},
        {"typed without its extension, Enter", SaveAsButton, "Riverside", Enter, nullptr},
        {"typed without its extension, Yes", SaveAsButton, "Riverside", Yes, nullptr},
        {"typed in full, No, then another name", SaveAsButton, "Riverside.ztb", No, "Elsewhere"},
        {"untitled, typed in full, Enter", UntitledSave, "Riverside.ztb", Enter, nullptr},
        {"untitled, typed in full, Yes", UntitledSave, "Riverside.ztb", Yes, nullptr},
        {"the save question of New, No", NewsSaveQuestion, "Riverside", No, nullptr},
        {"the save question of New, No, then another name", NewsSaveQuestion, "Riverside", No, "Elsewhere.ztb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        const std::string riverside = s.Docs() + "/Riverside.ztb";
        const std::string elsewhere = s.Docs() + "/Elsewhere.ztb";
        AddEntry(m, nullptr, ikMenuGroup, "River");
        SaveAs(s, m, riverside);
        const std::string before = ReadFile(riverside);

        // Another document in the window: the one saved before it, or an untitled one.
        std::string current = "Untitled";
        if (c.road == SaveAsButton) {
            current = s.Docs() + "/other.ztb";
            m.TBNewClick();
            AddEntry(m, nullptr, ikMenuGroup, "Other");
            SaveAs(s, m, current);
        } else {
            m.TBNewClick();
        }
        AddEntry(m, nullptr, ikMenuGroup, "Work");
        const std::vector<maker::TTreeLine> work = m.TreeLines();
        const size_t asked = s.dialogs.Asked().size();

        if (c.road == NewsSaveQuestion) s.dialogs.Box(ui::mrYes);
        s.dialogs.SaveFile(true, s.Docs() + "/" + c.typed);
        if (c.answer == Enter) s.dialogs.Enter();
        else s.dialogs.Box(c.answer == Yes ? ui::mrYes : ui::mrNo);
        if (c.answer != Yes) s.dialogs.SaveFile(c.instead != nullptr, c.instead ? s.Docs() + "/" + c.instead : "");
        const bool written = c.answer == Yes || c.instead;
        if (written) s.dialogs.Box(ui::mrOK);
        if (c.road == SaveAsButton) m.TBSaveAs->click();
        else if (c.road == UntitledSave) m.TBSave->click();
        else m.TBNewClick();

        const auto& boxes = s.dialogs.Asked();
        const size_t question = asked + (c.road == NewsSaveQuestion ? 2 : 1);
        ASSERT_GT(boxes.size(), question);
        EXPECT_EQ(boxes[question].text, riverside + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(boxes[question].buttons, ui::BoxButtons::YesNo);
        EXPECT_EQ(boxes[question].icon, ui::BoxIcon::Question);
        EXPECT_EQ(boxes[question].defaultButton, ui::mrNo);
        if (c.answer != Yes) {
            // The dialog comes back with the name, to choose another.
            ASSERT_GT(boxes.size(), question + 1);
            EXPECT_EQ(boxes[question + 1].kind, DialogKind::SaveFile);
            EXPECT_EQ(boxes[question + 1].value, riverside);
            EXPECT_EQ(ReadFile(riverside), before);
        }
        const std::string saved = c.answer == Yes ? riverside : elsewhere;
        if (written) {
            EXPECT_EQ(boxes.back().text, std::filesystem::path(saved).filename().string() + " saved successfully");
            if (c.road == NewsSaveQuestion) {
                EXPECT_EQ(m.TreeMain->topLevelItemCount(), 0);   // New went on
            } else {
                EXPECT_EQ(m.FFileName, saved);
                EXPECT_TRUE(m.FSaved);
            }
            m.OpenFile(saved);
            EXPECT_EQ(m.TreeLines(), work);
        } else {
            // Nothing written; the document keeps its name and stays modified, and New is
            // abandoned, as when the dialog is cancelled.
            EXPECT_EQ(boxes.size(), question + 2);
            EXPECT_EQ(ListTree(s.Docs()), c.road == SaveAsButton ? (std::vector<std::string>{"Riverside.ztb", "other.ztb"})
                                                                 : std::vector<std::string>{"Riverside.ztb"});
            EXPECT_EQ(m.FFileName, current);
            EXPECT_FALSE(m.FSaved);
            EXPECT_EQ(m.TreeLines(), work);
        }
    }
}

// A document opened under a name without ".ztb" is saved under that name with ".ztb" on it:
// another document standing there is asked about, as a name chosen in the dialog is, on every
// road to a Save.
TEST(MakerDocument, APlainSaveOntoAnotherDocumentAsksAndOnlyYesReplacesIt)
{
    enum TRoad { SaveButton, SaveQuestionOfNew, SaveQuestionOfClose };
    struct Case {
        const char* name;
        TRoad road;
        int answer;   // to the replace question; 0: Enter
        bool link;    // "brand" is a link to "brand.ztb": the document's own file
    } cases[] = {
        {"Save, No", SaveButton, ui::mrNo, false},
        {"Save, Enter", SaveButton, 0, false},
        {"Save, Yes", SaveButton, ui::mrYes, false},
        {"the save question of New, No", SaveQuestionOfNew, ui::mrNo, false},
        {"the save question of closing, Enter", SaveQuestionOfClose, 0, false},
        {"the save question of closing, Yes", SaveQuestionOfClose, ui::mrYes, false},
        {"opened through a link to brand.ztb", SaveButton, ui::mrYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        std::filesystem::create_directories(s.Docs());
        const std::string brand = s.Docs() + "/brand";
        const std::string ztb = brand + ".ztb";
        TempDir src;
        src.Write("other/menu.dat", "Group\r\n\tLink\x01(a.htm)\r\n");
        ztdoc::WriteDocument(src / "other", ztb);
        if (c.link) std::filesystem::create_symlink("brand.ztb", brand);
        else {
            src.Write("brand/menu.dat", "Alpha\r\n");
            ztdoc::WriteDocument(src / "brand", brand);
        }
        const std::string before = ReadFile(ztb);
        const std::string brandBefore = ReadFile(brand);
        m.OpenFile(brand);
        AddEntry(m, nullptr, ikMenuGroup, "Added");
        const std::vector<maker::TTreeLine> work = m.TreeLines();
        const size_t asked = s.dialogs.Asked().size();

        if (c.road != SaveButton) s.dialogs.Box(ui::mrYes);
        if (!c.link) {
            if (c.answer) s.dialogs.Box(c.answer);
            else s.dialogs.Enter();
        }
        const bool written = c.answer == ui::mrYes;
        if (written) s.dialogs.Box(ui::mrOK);
        bool wentOn = false;
        if (c.road == SaveButton) m.TBSaveClick();
        else if (c.road == SaveQuestionOfNew) {
            m.TBNewClick();
            wentOn = m.TreeMain->topLevelItemCount() == 0;
        } else {
            wentOn = m.close();
        }

        const auto& boxes = s.dialogs.Asked();
        if (!c.link) {
            const size_t question = asked + (c.road == SaveButton ? 0 : 1);
            ASSERT_GT(boxes.size(), question);
            EXPECT_EQ(boxes[question].text, ztb + " already exists.\nDo you want to replace it?");
            EXPECT_EQ(boxes[question].defaultButton, ui::mrNo);
        }
        EXPECT_EQ(ReadFile(brand), c.link && written ? ReadFile(ztb) : brandBefore);
        if (written) {
            EXPECT_EQ(boxes.back().text, "brand.ztb saved successfully");
            EXPECT_EQ(m.FFileName, ztb);
            EXPECT_EQ(wentOn, c.road != SaveButton);
            TFrMain& again = c.road == SaveQuestionOfClose ? s.Start() : m;
            again.OpenFile(ztb);
            EXPECT_EQ(again.TreeLines(), work);
        } else {
            // Nothing written, both documents kept, the command abandoned.
            EXPECT_EQ(ReadFile(ztb), before);
            EXPECT_EQ(ListTree(s.Docs()), (std::vector<std::string>{"brand", "brand.ztb"}));
            EXPECT_EQ(m.FFileName, brand);
            EXPECT_FALSE(m.FSaved);
            EXPECT_FALSE(wentOn);
            EXPECT_EQ(m.TreeLines(), work);
        }
    }
}

TEST(MakerDocument, TheSaveQuestionOfNewOpenAndClosing)
{
    enum Command { New, Open, Close };
    struct Case {
        const char* name;
        Command command;
        int answer;
        bool saveDialogChosen;   // for Yes: the save dialog chooses a file
        bool goesOn;
        bool written;
    } cases[] = {
        {"New, Yes", New, ui::mrYes, true, true, true},
        {"New, No", New, ui::mrNo, false, true, false},
        {"New, Cancel", New, ui::mrCancel, false, false, false},
        {"New, Yes, save dialog cancelled", New, ui::mrYes, false, false, false},
        {"close, Yes", Close, ui::mrYes, true, true, true},
        {"close, No", Close, ui::mrNo, false, true, false},
        {"close, Cancel", Close, ui::mrCancel, false, false, false},
        {"close, Yes, save dialog cancelled", Close, ui::mrYes, false, false, false},
        {"Open, Yes", Open, ui::mrYes, true, true, true},
        {"Open, No", Open, ui::mrNo, false, true, false},
        {"Open, Cancel", Open, ui::mrCancel, false, false, false},
        {"Open, Yes, save dialog cancelled", Open, ui::mrYes, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        AddEntry(m, nullptr, ikMenuGroup, "Work");
        const std::string doc = s.Docs() + "/work.ztb";
        std::filesystem::create_directories(s.Docs());
        const std::string other = s.Docs() + "/other.ztb";
        if (c.command == Open) {
            TempDir src;
            src.Write("other/menu.dat", "Other\r\n");
            ztdoc::WriteDocument(src / "other", other);
        }
        s.dialogs.Box(c.answer);
        if (c.answer == ui::mrYes) s.dialogs.SaveFile(c.saveDialogChosen, doc);
        if (c.written) s.dialogs.Box(ui::mrOK);
        if (c.command == Open && c.goesOn) s.dialogs.OpenFile(true, other);
        const std::string work = m.WorkFolder()->Root();

        bool wentOn = false;
        if (c.command == New) {
            m.TBNewClick();
            wentOn = m.TreeMain->topLevelItemCount() == 0;
        } else if (c.command == Open) {
            m.TBOpenClick();
            wentOn = m.TreeLines() == std::vector<maker::TTreeLine>{{0, "Other"}};
            if (c.goesOn) {
                EXPECT_EQ(m.FFileName, other);
            }
        } else {
            wentOn = m.close();
        }
        ASSERT_GE(s.dialogs.Asked().size(), 1u);
        EXPECT_EQ(s.dialogs.Asked()[0].text, "Do you want to save changes?");
        EXPECT_EQ(s.dialogs.Asked()[0].buttons, ui::BoxButtons::YesNoCancel);
        EXPECT_EQ(s.dialogs.Asked()[0].icon, ui::BoxIcon::Question);
        EXPECT_EQ(s.dialogs.Asked()[0].defaultButton, ui::mrYes);
        EXPECT_EQ(wentOn, c.goesOn);
        EXPECT_EQ(std::filesystem::exists(doc), c.written);
        if (c.command == Close) {
            EXPECT_EQ(std::filesystem::exists(work), !c.goesOn);
        }
        if (!c.goesOn) {
            EXPECT_FALSE(m.FSaved);
            EXPECT_EQ(m.TreeMain->topLevelItemCount(), 1);
        }
    }
}

TEST(MakerDocument, YesThenAFailingSaveKeepsTheWindowOpenAndShowsTheError)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    AddEntry(m, nullptr, ikMenuGroup, "Work");
    s.dialogs.Box(ui::mrYes).SaveFile(true, s.Docs() + "/no such folder/work.ztb").Box(ui::mrOK);
    EXPECT_FALSE(m.close());
    ASSERT_EQ(s.dialogs.Asked().size(), 3u);
    EXPECT_EQ(s.dialogs.Asked()[2].icon, ui::BoxIcon::Error);
    EXPECT_NE(s.dialogs.Asked()[2].text.find("work.ztb"), std::string::npos) << s.dialogs.Asked()[2].text;
    EXPECT_FALSE(m.FSaved);
    EXPECT_TRUE(std::filesystem::exists(m.TempDir));
}

TEST(MakerDocument, AFailingSaveLeavesTheOldDocumentByteForByteAndNoOtherFile)
{
    struct Case {
        const char* name;
        std::function<void(MakerSetup&, TFrMain&)> breakIt;
        std::function<void()> restore;
    };
    rlimit oldLimit {};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    Case cases[] = {
        {"the folder is read-only",
         [](MakerSetup& s, TFrMain&) { std::filesystem::permissions(s.Docs(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec); },
         [] {}},
        {"the pack writer refuses a file",
         [](MakerSetup& s, TFrMain& m) {
             WriteFile(m.TempDir + std::string(90, 'n') + ".jpg", "x");
             s.dialogs.Box(ui::mrOK);   // "file name to long"
         },
         [] {}},
        {"the disk fills up midway",
         [&](MakerSetup&, TFrMain& m) {
             WriteFile(m.TempDir + "big.jpg", std::string(200000, 'b'));
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = oldLimit;
             small.rlim_cur = 100000;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { ::setrlimit(RLIMIT_FSIZE, &oldLimit); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        const auto [doc, oldBytes] = SaveThenChange(s, m);
        {
            WithoutFileOverride asUser;
            c.breakIt(s, m);
            EXPECT_THROW(m.TBSaveClick(), rtl::Exception);
            c.restore();
        }
        std::filesystem::permissions(s.Docs(), std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile(doc), oldBytes);
        EXPECT_EQ(ListTree(s.Docs()), std::vector<std::string>{"doc.ztb"});
        EXPECT_EQ(WorkTree(m)[0], "files/");   // no scratch pack left
        for (const std::string& entry : WorkTree(m)) EXPECT_EQ(entry.rfind("files/", 0), 0u) << entry;
        EXPECT_FALSE(m.FSaved);
        EXPECT_EQ(m.FFileName, doc);
    }
}

// A Save past the user's file-size limit, in a process of its own that starts as the programs
// start (the application object) with SIGXFSZ at its default: the program is not ended, the
// error is shown, and the old document and its folder are as they were.
TEST(MakerDocument, ASaveOverTheFileSizeLimitIsReportedAndTheProgramGoesOn)
{
    const char* const kChild = "ZT_SAVE_UNDER_LIMIT";
    if (!std::getenv(kChild)) {
        const std::string filter =
            std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
            "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::vector<std::string> env {std::string(kChild) + "=1"};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp, argv {const_cast<char*>("maker_child"), const_cast<char*>(filter.c_str()), nullptr};
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_DFL);   // whatever this test program's start did
            ::execve("/proc/self/exe", argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save under the limit failed its checks (output above)";
        return;
    }

    MakerSetup s;
    TFrMain& m = s.Start();
    const auto [doc, oldBytes] = SaveThenChange(s, m);
    WriteFile(m.TempDir + "big.jpg", std::string(200000, 'b'));
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    s.dialogs.Box(ui::mrOK);
    m.TBSave->click();   // as the user clicks it: the error reaches the box
    ASSERT_EQ(s.dialogs.Asked().size(), 3u);
    EXPECT_EQ(s.dialogs.Asked()[2].icon, ui::BoxIcon::Error);
    EXPECT_NE(s.dialogs.Asked()[2].text.find("doc.ztb"), std::string::npos) << s.dialogs.Asked()[2].text;
    EXPECT_EQ(ReadFile(doc), oldBytes);
    EXPECT_EQ(ListTree(s.Docs()), std::vector<std::string>{"doc.ztb"});
    EXPECT_FALSE(m.FSaved);
}

// A document that is a symbolic link (to a document kept elsewhere) is saved where the link
// leads, and the link stays; a link that leads nowhere, round in a loop or to something that is
// no file (a named pipe) is refused with the reason, and neither the links, what they lead to
// nor the work in the window are lost.
TEST(MakerDocument, SavingOverALinkWritesItsTargetAndADanglingLinkOrALoopIsRefused)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;   // in the documents' folder
        const char* says;                                          // the refusal; none: saved
        bool pipe = false;                                         // real/doc.ztb is a named pipe
    } cases[] = {
        {"link to a document elsewhere", {{"doc.ztb", "../real/doc.ztb"}}, nullptr},
        {"link to a link", {{"doc.ztb", "mid.ztb"}, {"mid.ztb", "../real/doc.ztb"}}, nullptr},
        {"dangling link", {{"doc.ztb", "../real/gone.ztb"}}, "which does not exist"},
        {"loop of links", {{"doc.ztb", "loop.ztb"}, {"loop.ztb", "doc.ztb"}}, "round in a loop"},
        {"link to a named pipe", {{"doc.ztb", "../real/doc.ztb"}}, "not a regular file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        AddEntry(m, nullptr, ikMenuGroup, "Work");
        const std::string real = s.env.Dir() / "real";
        if (c.pipe) {
            std::filesystem::create_directories(real);
            ASSERT_EQ(::mkfifo((real + "/doc.ztb").c_str(), 0600), 0);
        } else {
            WriteFile(real + "/doc.ztb", "the document before");
        }
        for (const auto& [link, target] : c.links)
            std::filesystem::create_symlink(target, s.Docs() + "/" + link);
        const auto docsBefore = ListTree(s.Docs());
        const std::string doc = s.Docs() + "/doc.ztb";
        // A link that ends in a file is asked about as the file is.
        const bool asked = !c.says || c.pipe;
        s.dialogs.SaveFile(true, doc);
        if (asked) s.dialogs.Box(ui::mrYes);
        s.dialogs.Box(ui::mrOK);
        m.TBSaveAs->click();   // as the user clicks it: a refusal reaches the box

        ASSERT_EQ(s.dialogs.Asked().size(), asked ? 3u : 2u);
        if (asked) {
            EXPECT_EQ(s.dialogs.Asked()[1].text, doc + " already exists.\nDo you want to replace it?");
        }
        const auto& box = s.dialogs.Asked().back();
        EXPECT_EQ(ListTree(s.Docs()), docsBefore);   // the links stay, nothing beside them
        for (const auto& [link, target] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(s.Docs() + "/" + link)) << link;
        EXPECT_EQ(ListTree(real), std::vector<std::string>{"doc.ztb"});   // no temporary file left
        if (!c.says) {
            EXPECT_EQ(box.text, "doc.ztb saved successfully");
            EXPECT_TRUE(m.FSaved);
            m.TBNewClick();
            m.OpenFile(real + "/doc.ztb");
            EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{{0, "Work"}}));
        } else {
            EXPECT_EQ(box.icon, ui::BoxIcon::Error);
            EXPECT_NE(box.text.find(doc), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(c.says), std::string::npos) << box.text;
            if (c.pipe) EXPECT_TRUE(std::filesystem::is_fifo(real + "/doc.ztb"));
            else EXPECT_EQ(ReadFile(real + "/doc.ztb"), "the document before");
            EXPECT_FALSE(m.FSaved);
            EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{{0, "Work"}}));
        }
    }
}

TEST(MakerDocument, OpenRefusesABadDocumentBeforeAnythingChanges)
{
    TempDir raw;
    // A good pack to patch: its item name "zzzzzz" becomes "../bad".
    raw.Write("src/menu.dat", "");
    raw.Write("src/zzzzzz", "payload");
    ztdoc::WritePack(raw / "src", raw / "good.pack");
    std::string climbing = raw.Read("good.pack");
    climbing.replace(climbing.find("zzzzzz"), 6, "../bad");
    // A pack whose second folder lies outside the destination.
    RawPack outside;
    outside.dirs = {{"4", "/src"}, {"4", "/src\\..\\..\\outside"}};
    outside.items.emplace_back("evil.htm", 1, "evil");

    // A document whose "menu.dat" the tree refuses; its other files must not arrive either.
    const auto withMenu = [](const std::string& menu) {
        return std::map<std::string, std::string>{
            {"menu.dat", menu}, {"commands.dat", "Title=Bad\r\n"}, {"logo.jpg", "would replace"}};
    };
    struct Case {
        const char* name;
        std::string document;   // the file's bytes; "@" scrambles a pack, "&" writes a document from
                                // files, "#" makes a sparse file of 1 GiB
        std::map<std::string, std::string> files;
        const char* says;       // what the refusal names
    } cases[] = {
        {"not a document", "Hello, I am a text file.\r\n", {}, "bad.ztb"},
        {"empty file", "", {}, "bad.ztb"},
        {"damaged pack", "@" + raw.Read("good.pack").substr(0, 90), {}, "bad.ztb"},
        {"pack with a name that climbs out", "@" + climbing, {}, "bad.ztb"},
        {"pack with a folder outside", "@" + outside.Bytes(), {}, "bad.ztb"},
        {"a sparse file of 1 GiB", "#", {}, "bad.ztb is not a Zentrel Browser document."},
        {"menu two levels deep", "&", withMenu("G\r\n\t\tx\x01(x.htm)\r\n"), "Invalid level (2)"},
        // Lines the preview's model would read otherwise than the tree.
        {"menu with an empty line", "&", withMenu("G\r\n\r\n\tx\x01(x.htm)\r\n"), "Menu line 2 has no text."},
        {"menu with a line of TABs", "&", withMenu("G\r\n\t\r\n\tx\x01(x.htm)\r\n"), "Menu line 2 has no text."},
        {"menu with a TAB inside a text", "&", withMenu("G\r\n\tx\ty\x01(x.htm)\r\n"), "Menu line 2 (\"x\ty\")"},
        {"menu with a four-field link", "&", withMenu("G\r\n\tl\x01(a.htm)\x01(F2)\x01(more)\r\n\tm\x01(m.htm)\r\n"),
         "Menu line 2 (\"l\") has more than three fields."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        BuildDocument(m);
        const std::string good = s.Docs() + "/good.ztb";
        SaveAs(s, m, good);
        AddEntry(m, nullptr, ikMenuGroup, "Unsaved");   // what is in the window stays as it is

        // A large file lies outside the world whose every file the test compares.
        TempDir elsewhere;
        const std::string bad = (c.document == "#" ? elsewhere.Path() : s.Docs()) + "/bad.ztb";
        if (c.document == "&") {
            TempDir src;
            for (const auto& [name, content] : c.files) src.Write("doc/" + name, content);
            ztdoc::WriteDocument(src / "doc", bad);
        } else if (c.document == "#") {
            WriteFile(bad, "");
            std::filesystem::resize_file(bad, uint64_t(1) << 30);
        } else if (!c.document.empty() && c.document[0] == '@') {
            WriteFile(s.Docs() + "/plain", c.document.substr(1));
            TUScrambler::Encoding(s.Docs() + "/plain", bad, true);
            std::filesystem::remove(s.Docs() + "/plain");
        } else {
            WriteFile(bad, c.document);
        }
        const Snapshot before(m);
        const auto world = Files(s.env.Dir().Path());

        try {
            // A copy of a whole large file would be past this limit: it is refused before.
            FileSizeLimit limit(1 << 20);
            m.OpenFile(bad);
            ADD_FAILURE() << "opened";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("bad.ztb_"), std::string::npos) << e.what();   // never the copy
        }
        EXPECT_TRUE(Snapshot(m) == before);
        // Nothing was written anywhere: the staging folder and the copy are gone again.
        EXPECT_EQ(Files(s.env.Dir().Path()), world);
        for (const std::string& entry : WorkTree(m)) EXPECT_EQ(entry.rfind("files/", 0), 0u) << entry;
    }
}

// Once the opened document's files have taken the work folder's place, the Open completes:
// the files of the document before it are cleared away as far as they can be, and what cannot
// be (a read-only sub-folder) stays aside in the work folder without a word. The window and
// the work folder agree, the next Save writes the opened document with its own files, and
// what is left aside does not stop the next Open.
TEST(MakerDocument, AnOpenWhoseClearingUpFailsShowsTheOpenedDocumentWithItsOwnFiles)
{
    MakerSetup s;
    TempDir src;
    src.Write("a/menu.dat", "A\r\n");
    src.Write("a/a.txt", "a");
    src.Write("a/sub/pic.txt", "a's picture");
    src.Write("b/menu.dat", "B\r\n");
    src.Write("b/commands.dat", "Title=B\r\n");
    src.Write("b/b.txt", "b");
    const std::string a = s.Docs() + "/a.ztb", b = s.Docs() + "/b.ztb";
    ztdoc::WriteDocument(src / "a", a);
    ztdoc::WriteDocument(src / "b", b);
    const std::string aBytes = ReadFile(a);
    const auto aFiles = DocumentFiles(a);

    TFrMain& m = s.Start();
    m.OpenFile(a);
    std::filesystem::permissions(m.TempDir + "sub", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        WithoutFileOverride asUser;
        m.OpenFile(b);
        EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - b.ztb");
        EXPECT_EQ(m.FFileName, b);
        EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{{0, "B"}}));
        EXPECT_EQ(m.Utils->RecList.Items(), std::vector<std::string>{"Title=B"});
        EXPECT_EQ(ListTree(m.TempDir), (std::vector<std::string>{"b.txt", "commands.dat", "menu.dat"}));

        AddEntry(m, nullptr, ikMenuGroup, "More");
        s.dialogs.Box(ui::mrOK);
        m.TBSaveClick();
        // Neither the leftover aside nor a staging folder left by an earlier Open (one that
        // cannot be emptied either) stops the next Open.
        WriteFile(m.WorkFolder()->Scratch("open/sub/pic.txt"), "left");
        std::filesystem::permissions(m.WorkFolder()->Scratch("open/sub"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        m.OpenFile(a);
        EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{{0, "A"}}));
        EXPECT_EQ(ListTree(m.TempDir), (std::vector<std::string>{"a.txt", "menu.dat", "sub/", "sub/pic.txt"}));
    }
    ASSERT_EQ(s.dialogs.Asked().size(), 1u);
    EXPECT_EQ(s.dialogs.Asked()[0].text, "b.ztb saved successfully");
    const auto bFiles = DocumentFiles(b);
    EXPECT_EQ(bFiles.at("menu.dat"), "B\r\nMore\r\n");
    EXPECT_EQ(bFiles.at("b.txt"), "b");
    EXPECT_EQ(bFiles.size(), 3u);
    EXPECT_EQ(ReadFile(a), aBytes);
    EXPECT_EQ(DocumentFiles(a), aFiles);
    // What could not be removed went with the work folder's scratch, never into the files.
    for (const std::string& entry : WorkTree(m))
        EXPECT_TRUE(entry.rfind("files/", 0) == 0 || entry.rfind("before-open", 0) == 0 || entry.rfind("open/", 0) == 0)
            << entry;
    EXPECT_EQ(ReadFile(m.TempDir + "sub/pic.txt"), "a's picture");
    for (const std::string& entry : WorkTree(m))
        if (entry.size() > 4 && entry.substr(entry.size() - 4) == "sub/")
            std::filesystem::permissions(m.WorkFolder()->Root() + entry, std::filesystem::perms::owner_all);
}

// When the opened document's files cannot take the work folder's place, the Open fails with a
// box that names the document, and the window and the work folder keep the document before it.
// When the work folder's files cannot come back either, the box says where they are kept, and
// they stay there.
TEST(MakerDocument, AnOpenWhoseFilesCannotTakeThePlaceKeepsTheDocumentBeforeIt)
{
    struct Case {
        const char* name;
        TReplaceFolderHook inBetween;   // what comes in once the work folder's files are aside
        bool keptAside;
    } cases[] = {
        {"the opened files are gone",
         [](const std::string& from, const std::string&, const std::string&) { std::filesystem::remove_all(from); }, false},
        {"something took the place",
         [](const std::string&, const std::string& to, const std::string&) { WriteFile(to + "/in-between", "x"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerSetup s;
        TFrMain& m = s.Start();
        BuildDocument(m);
        SaveAs(s, m, s.Docs() + "/a.ztb");
        TempDir src;
        src.Write("b/menu.dat", "B\r\n");
        ztdoc::WriteDocument(src / "b", s.Docs() + "/b.ztb");
        const Snapshot before(m);
        std::string aside;
        {
            const zt_test::ScopedHook hook(SetReplaceFolderHook,
                                           [&](const std::string& from, const std::string& to, const std::string& a) {
                                               aside = a;
                                               c.inBetween(from, to, a);
                                           });
            try {
                m.OpenFile(s.Docs() + "/b.ztb");
                ADD_FAILURE() << "opened";
            } catch (const rtl::Exception& e) {
                const std::string said = e.what();
                EXPECT_EQ(said.rfind("The document " + s.Docs() + "/b.ztb cannot be opened: ", 0), 0u) << said;
                EXPECT_EQ(said.find(m.WorkFolder()->Scratch("open")), std::string::npos) << said;
                EXPECT_EQ(said.find(aside) != std::string::npos, c.keptAside) << said;
            }
        }
        if (c.keptAside) {
            EXPECT_TRUE(Files(aside) == before.work) << "the kept files differ";
        } else {
            EXPECT_TRUE(Snapshot(m) == before);
            EXPECT_FALSE(std::filesystem::exists(aside));
        }
        EXPECT_EQ(m.FFileName, s.Docs() + "/a.ztb");
        EXPECT_EQ(m.TreeLines(), before.tree);
    }
}

TEST(MakerDocument, TheTreeAndTheSettingsComeOnlyFromTheOpenedDocument)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    BuildDocument(m);
    SaveAs(s, m, s.Docs() + "/full.ztb");

    TempDir src;
    src.Write("settings-only/commands.dat", "Title=Only settings\r\n");
    src.Write("menu-only/menu.dat", "Only a menu\r\n");
    src.Write("menu-only/extra.jpg", "extra");
    ztdoc::WriteDocument(src / "settings-only", s.Docs() + "/settings-only.ztb");
    ztdoc::WriteDocument(src / "menu-only", s.Docs() + "/menu-only.ztb");

    m.OpenFile(s.Docs() + "/settings-only.ztb");
    EXPECT_EQ(m.TreeMain->topLevelItemCount(), 0);
    EXPECT_EQ(Preview(m), "Add+");
    EXPECT_EQ(m.Utils->RecList.Items(), std::vector<std::string>{"Title=Only settings"});
    EXPECT_FALSE(std::filesystem::exists(m.FMenuFile));

    m.OpenFile(s.Docs() + "/menu-only.ztb");
    EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{{0, "Only a menu"}}));
    EXPECT_EQ(m.Utils->RecList.Count(), 0);
    // The files too: the pictures of the document before are gone, so its next Save packs
    // this document's own files only.
    EXPECT_EQ(ListTree(m.TempDir), (std::vector<std::string>{"extra.jpg", "menu.dat"}));
    AddEntry(m, nullptr, ikMenuGroup, "More");
    s.dialogs.Box(ui::mrOK);
    m.TBSaveClick();
    TempDir t;
    TUScrambler::Encoding(s.Docs() + "/menu-only.ztb", t / "pack", false);
    auto pack = TRscPackCustom::CreateFromFile(t / "pack");
    std::vector<std::string> packed;
    for (const auto& item : pack->ItemControl().Items()) packed.push_back(item.Name.Text());
    std::sort(packed.begin(), packed.end());
    EXPECT_EQ(packed, (std::vector<std::string>{"commands.dat", "extra.jpg", "menu.dat"}));

    // New keeps the settings and pictures of the document before it.
    m.OpenFile(s.Docs() + "/full.ztb");
    m.TBNewClick();
    EXPECT_EQ(m.Utils->RecList.Count(), 9);
    for (const char* picture : {"logo.jpg", "splash.jpg", "icon.ico"}) EXPECT_TRUE(std::filesystem::exists(m.TempDir + picture)) << picture;
}

// A document stretched far beyond its pack (truncate -s 1G on a saved one) opens as the
// document it is: only the pack's own bytes are copied, under a file-size limit a copy of the
// whole file would pass.
TEST(MakerDocument, AStretchedDocumentOpensCopyingOnlyItsPack)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    BuildDocument(m);
    TempDir elsewhere;   // a large file lies outside the folders the fixture compares
    const std::string doc = elsewhere / "doc.ztb";
    SaveAs(s, m, doc);
    const Snapshot saved(m);
    m.TBNewClick();
    std::filesystem::resize_file(doc, uint64_t(1) << 30);
    {
        FileSizeLimit limit(1 << 20);
        m.OpenFile(doc);
    }
    const Snapshot opened(m);
    EXPECT_EQ(opened.tree, saved.tree);
    EXPECT_EQ(opened.preview, saved.preview);
    EXPECT_EQ(opened.settings, saved.settings);
    for (const char* picture : {"logo.jpg", "splash.jpg", "icon.ico"})
        EXPECT_EQ(ReadFile(m.TempDir + picture), saved.work.at(picture)) << picture;
    EXPECT_EQ(opened.caption, "Zentrel Browser 1.0 - doc.ztb");
    for (const std::string& entry : WorkTree(m)) EXPECT_EQ(entry.rfind("files/", 0), 0u) << entry;
}

TEST(MakerDocument, ADocumentInAReadOnlyFolderOpens)
{
    MakerSetup s;
    TFrMain& m = s.Start();
    BuildDocument(m);
    const std::string doc = s.Docs() + "/doc.ztb";
    SaveAs(s, m, doc);
    m.TBNewClick();
    const auto before = Files(s.Docs());
    {
        WithoutFileOverride asUser;
        std::filesystem::permissions(s.Docs(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        m.OpenFile(doc);
        std::filesystem::permissions(s.Docs(), std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(m.TreeMain->topLevelItemCount(), 3);
    EXPECT_EQ(Files(s.Docs()), before);
}

TEST(MakerDocument, ADocumentOfTheDocumentToolOpensInZTMaker)
{
    MakerSetup s;
    TempDir src;
    src.Write("doc/menu.dat", "Group\r\n\tPage\x01(pages\\p.htm)\x01(Ctrl+1)\r\n\t-\r\nWeb\x01(http://example.com/)\r\n");
    src.Write("doc/commands.dat", "Title=Tool\r\nNavigation\r\n");
    src.Write("doc/logo.jpg", "logo bytes");
    src.Write("doc/img/inner.jpg", "sub-folder bytes");
    ztdoc::WriteDocument(src / "doc", s.Docs() + "/tool.ztb");

    TFrMain& m = s.Start();
    m.OpenFile(s.Docs() + "/tool.ztb");
    EXPECT_EQ(m.TreeLines(), (std::vector<maker::TTreeLine>{
                                 {0, "Group"}, {1, "Page\x01(pages\\p.htm)\x01(Ctrl+1)"}, {1, "-"}, {0, "Web\x01(http://example.com/)"}}));
    EXPECT_EQ(Snapshot(m).kinds, (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(Preview(m), "Group#0{Page#2<pages\\p.htm>[Ctrl+1],-#3,Add+<Group>},Web#1<http://example.com/>,Add+");
    EXPECT_EQ(m.Utils->RecList.Items(), (std::vector<std::string>{"Title=Tool", "Navigation"}));
    EXPECT_EQ(ReadFile(m.TempDir + "logo.jpg"), "logo bytes");
    EXPECT_EQ(ReadFile(m.TempDir + "img/inner.jpg"), "sub-folder bytes");
    EXPECT_EQ(Caption(m), "Zentrel Browser 1.0 - tool.ztb");
}
