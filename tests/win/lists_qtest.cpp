/*
 * Tests the TULists helpers against the Qt-backed win::TListView and TImageList: listing folder
 * contents by mask, adding rows with sub-items, saving and loading rows through INI files, and
 * writing text files with CRLF line ends. Rows flattens a view into caption, sub-items and image
 * index so a whole listing compares in one EXPECT_EQ, and operator<< prints a Row when such a
 * comparison fails.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>

#include "common/UMain_Lists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/win/ListViewQt.h"
#include "tests/support/TempDir.h"

using win::TImageList;
using win::TListView;
using Strings = std::vector<std::string>;

namespace {

struct Row {
    std::string caption;
    Strings subItems;
    int image;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    os << r.caption << " [";
    for (const auto& s : r.subItems) os << s << ",";
    return os << "] " << r.image;
}

std::vector<Row> Rows(const TListView& view)
{
    std::vector<Row> rows;
    for (int i = 0; i < view.Count(); ++i) rows.push_back({view.Caption(i), view.SubItems(i), view.ImageIndex(i)});
    return rows;
}

rtl::TStringList List(const Strings& lines)
{
    rtl::TStringList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}

// A folder with sub-folders, files of two kinds and entries that are not listed.
void MakeFixture(const zt_test::TempDir& dir)
{
    dir.MakeDir("b_dir");
    dir.MakeDir("a_dir");
    dir.MakeDir(".hidden_dir");       // a folder with another attribute bit
    dir.Write("x.htm", "x");
    dir.Write("Z.HTM", "z");
    dir.Write(".h.htm", "h");         // hidden files are listed
    dir.Write("y.txt", "y");
    // ro.txt is made read-only next and xlink.htm links to x.htm; the listings below show the link
    // is left out although it matches both masks.
    dir.Write("ro.txt", "r");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    ::symlink((dir / "x.htm").c_str(), (dir / "xlink.htm").c_str());   // no regular file
}

TEST(ExtractFiles, FoldersFirstThenFilesMaskByMask)
{
    zt_test::TempDir dir;
    MakeFixture(dir);
    TListView view;
    TImageList images;
    view.SetSmallImages(&images);

    // Each mask lists its matches in byte order, so .h.htm comes before Z.HTM and x.htm, and x.htm
    // appears again for x*; .hidden_dir is left out while .h.htm is listed.
    TULists::ExtractFiles(dir.Path() + "/", "*.htm;x*", view, images);
    EXPECT_EQ(Rows(view), (std::vector<Row>{{"a_dir", {"Dir"}, 0},
                                            {"b_dir", {"Dir"}, 1},
                                            {".h.htm", {"File"}, 2},
                                            {"Z.HTM", {"File"}, 3},
                                            {"x.htm", {"File"}, 4},
                                            {"x.htm", {"File"}, 5}}));   // matches both masks
    // One image is added for each row, so six rows give six images.
    EXPECT_EQ(images.Count(), 6);
    EXPECT_FALSE(images.Icon(0).isNull());

    // No mask lists every file; image indexes count on from the entries already there.
    TULists::ExtractFiles(dir.Path() + "/", "", view, images);
    std::vector<Row> rows = Rows(view);
    // With no mask the two folders and all five regular files follow: 6 + 2 + 5 = 13 rows, with
    // image indexes continuing from 6, so .h.htm gets 8 and y.txt 12.
    ASSERT_EQ(rows.size(), 6u + 2u + 5u);
    EXPECT_EQ(rows[8], (Row{".h.htm", {"File"}, 8}));
    EXPECT_EQ(rows[12], (Row{"y.txt", {"File"}, 12}));
    EXPECT_EQ(rows[11], (Row{"x.htm", {"File"}, 11}));
    EXPECT_EQ(rows[10], (Row{"ro.txt", {"File"}, 10}));

    // A missing folder adds nothing.
    TULists::ExtractFiles(dir.Path() + "/nothing/", "", view, images);
    // The missing folder throws nothing and the count stays at 13.
    EXPECT_EQ(view.Count(), 13);
}

TEST(ExtractFiles, AListingStartedMeanwhileEndsTheOlderOne)
{
    zt_test::TempDir big, small;
    for (int i = 0; i < 20; ++i) big.Write("f" + std::to_string(i + 10) + ".txt", "x");
    small.MakeDir("only");
    small.Write("one.txt", "1");
    TListView view;
    TImageList images;
    view.SetSmallImages(&images);

    // While the first listing processes events, a handler clears the view and lists anew.
    QTimer::singleShot(0, [&] {
        view.ClearEntries();
        images.Clear();
        TULists::ExtractFiles(small.Path() + "/", "*.txt", view, images);
    });
    // Afterwards only the nested listing's two rows and images remain, so the outer call added
    // none of its twenty files once the handler had run.
    TULists::ExtractFiles(big.Path() + "/", "*.txt", view, images);
    EXPECT_EQ(Rows(view), (std::vector<Row>{{"only", {"Dir"}, 0}, {"one.txt", {"File"}, 1}}));
    EXPECT_EQ(images.Count(), 2);
}

TEST(ListRows, AddItemToListTakesSubItemsOnlyWhenTheFirstIsNotEmpty)
{
    TListView view;
    // A row takes sub-items only when the first is non-empty, so a gets none and b keeps both, the
    // empty last one included; true puts top first.
    TULists::AddItemToList(view, "a", {"", "second"}, -1, false);
    TULists::AddItemToList(view, "b", {"first", ""}, 3, false);
    TULists::AddItemToList(view, "top", {}, -1, true);
    TULists::AddItemsToList(view, "c", List({"", "x"}));
    // AddToList adds each line as its own caption-only row, the empty line included.
    TULists::AddToList(view, List({"d", ""}));
    EXPECT_EQ(Rows(view), (std::vector<Row>{{"top", {}, -1},
                                            {"a", {}, -1},
                                            {"b", {"first", ""}, 3},
                                            {"c", {"", "x"}, -1},
                                            {"d", {}, -1},
                                            {"", {}, -1}}));
}

TEST(ListIni, SaveAndLoadRoundTrip)
{
    zt_test::TempDir dir;
    const std::string ini = dir / "list.ini";
    TListView view;
    TULists::AddItemsToList(view, "Home page", List({"http://a/?x=1", "", "third"}));
    TULists::AddItemsToList(view, "no subs", List({}));
    TULists::AddItemsToList(view, "caf\xC3\xA9", List({"=equal"}));
    TULists::SaveListToIniFile(view, ini);
    // Each row becomes a [RowN] section with Items0 as caption and Items1 onward as sub-items,
    // written with CRLF line ends.
    EXPECT_EQ(dir.Read("list.ini").substr(0, 42), "[Row0]\r\nItems0=Home page\r\nItems1=http://a/");

    TListView back;
    TULists::AddToList(back, List({"old"}));
    // The view ends equal to the saved one, so loading replaces the old row instead of appending
    // to it.
    TULists::LoadIniFileToList(back, ini);
    EXPECT_EQ(Rows(back), Rows(view));

    // A missing file leaves the entries alone; an empty list deletes the file.
    TULists::LoadIniFileToList(back, dir / "missing.ini");
    EXPECT_EQ(back.Count(), 3);
    TListView empty;
    TULists::SaveListToIniFile(empty, ini);
    EXPECT_FALSE(rtl::FileExists(ini));
}

TEST(ListIni, SavingOverALongerListLeavesNoStaleRows)
{
    zt_test::TempDir dir;
    const std::string ini = dir / "list.ini";
    TListView five, three;
    for (int i = 0; i < 5; ++i) TULists::AddItemsToList(five, "r" + std::to_string(i), List({"a", "b", "c"}));
    for (int i = 0; i < 3; ++i) TULists::AddItemsToList(three, "s" + std::to_string(i), List({"x"}));
    TULists::SaveListToIniFile(five, ini);
    // The second save must not leave Row3, Row4 or the Items2 and Items3 keys of the longer list.
    TULists::SaveListToIniFile(three, ini);
    std::string text = dir.Read("list.ini");
    EXPECT_EQ(text.find("Row3"), std::string::npos) << text;
    EXPECT_EQ(text.find("Items2"), std::string::npos) << text;

    TListView back;
    TULists::LoadIniFileToList(back, ini);
    EXPECT_EQ(Rows(back), Rows(three));
}

TEST(ListIni, MissingRowsRepeatTheCaptionBefore)
{
    zt_test::TempDir dir;
    // Row1 is missing; Row0 has two keys, the second not Items1; Row2 is not read because
    // there are only two sections.
    dir.Write("rows.ini", "[Row0]\nItems0=first\nItems2=skipped\n[Row2]\nItems0=third\n");
    TListView view;
    TULists::LoadIniFileToList(view, dir / "rows.ini");
    // Row0 has two keys, so one sub-item is read from Items1, which is missing and gives an empty
    // string; the missing Row1 repeats the caption before it with no sub-items.
    EXPECT_EQ(Rows(view), (std::vector<Row>{{"first", {""}, -1}, {"first", {}, -1}}));
}

TEST(TextFiles, WritersEndEveryLineWithCrLf)
{
    zt_test::TempDir dir;
    const struct {
        const char* name;
        std::string text;
        std::string file;
    } cases[] = {
        {"crlf", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"lf", "one\ntwo", "one\r\ntwo\r\n"},
        {"cr and final break", "one\rtwo\r\n", "one\r\ntwo\r\n"},
        {"empty", "", ""},
        {"nul", std::string("one\0two", 7), "one\r\n"},
    };
    for (const auto& c : cases) {
        // CRLF, LF and bare CR all become CRLF with a final break added, empty text writes
        // nothing, and writing stops at a NUL.
        TULists::StrToFile(dir / "s.txt", c.text);
        EXPECT_EQ(dir.Read("s.txt"), c.file) << c.name;
    }

    // Empty lines are skipped, so a list holding only empty strings leaves an empty file.
    TULists::NewFile(dir / "n.txt", {"a", "", "b"});
    EXPECT_EQ(dir.Read("n.txt"), "a\r\nb\r\n");
    TULists::NewFile(dir / "n.txt", {"", ""});
    EXPECT_EQ(dir.Read("n.txt"), "");

    try {
        TULists::NewFile(dir / "no/such/folder.txt", {"a"});
        FAIL();
    } catch (const rtl::EFCreateError& e) {
        // The missing folder is not created; the error message names the file.
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + (dir / "no/such/folder.txt"));
    }
}

TEST(TextFiles, AddToFileAppendsWithoutRewriting)
{
    zt_test::TempDir dir;
    // A missing file is created, and each call adds one line ending in CRLF.
    TULists::AddToFile(dir / "new.log", "first");
    TULists::AddToFile(dir / "new.log", "second");
    EXPECT_EQ(dir.Read("new.log"), "first\r\nsecond\r\n");

    // A NUL in the file and a last line without its break: all of it stays.
    dir.Write("old.log", std::string("a\nb\0c", 5));
    TULists::AddToFile(dir / "old.log", "d");
    // The existing bytes stay as they are, NUL and LF included; a CRLF is first added after the
    // unterminated last line c, giving ten bytes.
    EXPECT_EQ(dir.Read("old.log"), std::string("a\nb\0c\r\nd\r\n", 10));

    // A missing folder makes AddToFile throw EFCreateError rather than create it.
    EXPECT_THROW(TULists::AddToFile(dir / "no/such.log", "x"), rtl::EFCreateError);
}

} // namespace
