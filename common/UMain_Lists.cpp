/*
 * Implements the list routines. ExtractFiles lists a folder through TUFiles' search helpers,
 * adding folders and then masked files with their icons. Between entries it yields to the event
 * loop, and a shared counter lets a newer listing or StopListing end it. LoadIniFileToList and
 * SaveListToIniFile share the layout Row<k> with keys Items<j>, where Items0 is the caption. The
 * text-file routines write CR LF lines: NewFile and StrToFile replace a file through an atomic
 * write, while AddToFile appends in place.
 */
#include "common/UMain_Lists.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "common/UMain_Files.h"
#include "platform/rtl/Descriptor.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/QtText.h"
#include "platform/win/ListViewQt.h"

namespace {

// Every listing takes the next number; a listing whose number is no longer the latest has
// been overtaken by one started from inside it, or stopped, and ends.
unsigned g_listing = 0;

void AddListed(const std::string& path, const std::string& name, const char* kind, win::TListView& view,
               win::TImageList& images)
{
    // Static, so one provider serves every listing.
    static QFileIconProvider provider;
    images.Add(provider.icon(QFileInfo(ui::QStr(path))));
    // The image index is view.Count(), so it points at the icon just added only while ImageList
    // holds exactly as many images as ListView holds entries. For example, with 3 entries and 3
    // icons, both the new icon and the new entry get index 3.
    TULists::AddItemToList(view, name, {kind}, view.Count(), false);
}

void WriteText(const std::string& fileName, const std::string& text)
{
    rtl::WriteFileAtomic(fileName, text.data(), text.size());
}

bool IsRowSection(const std::string& name)
{
    // Matches "Row" in any letter case followed only by one or more digits: "row12" and "ROW0"
    // match, while "Row", "Rows" and "Row1a" do not.
    if (name.size() < 4 || !(name[0] == 'R' || name[0] == 'r') || !(name[1] == 'O' || name[1] == 'o') ||
        !(name[2] == 'W' || name[2] == 'w'))
        return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

} // namespace

void TULists::ExtractFiles(const std::string& Dir, const std::string& Masks, win::TListView& ListView,
                           win::TImageList& ImageList)
{
    // Taking a new number overtakes any listing further up the stack whose processEvents call led
    // here.
    const unsigned me = ++g_listing;
    auto overtaken = [&] {
        // Events run before the check, so a click that starts another listing or calls StopListing
        // is seen before the next entry is added.
        QCoreApplication::processEvents();
        return g_listing != me;
    };
    rtl::TStringList dirs = TUFiles::SearchDirs(Dir);
    for (const auto& name : dirs.Items()) {
        if (overtaken()) return;
        if (name == "." || name == "..") continue;
        // Each name is checked again as Dir + name, so Dir must already end with its separator.
        if (rtl::DirectoryExists(Dir + name)) AddListed(Dir + name, name, "Dir", ListView, ImageList);
    }
    rtl::TStringList masks = TUFiles::ExtractMasks(Masks);
    for (const auto& mask : masks.Items()) {
        // Each mask is searched on its own, so a file matching two masks, such as "*.txt;a*", is
        // listed once per mask.
        rtl::TStringList files = TUFiles::SearchFiles(Dir, mask, TUFiles::faFilesOnly);
        for (const auto& name : files.Items()) {
            if (overtaken()) return;
            // A name that no longer exists as a file when its turn comes is left out.
            if (rtl::FileExists(Dir + name)) AddListed(Dir + name, name, "File", ListView, ImageList);
        }
    }
}

void TULists::StopListing() { ++g_listing; }

void TULists::AddItemToList(win::TListView& ListView, const std::string& Caption, const std::vector<std::string>& SubItems,
                            int ImageIndex, bool AtTop)
{
    int index = ListView.InsertEntry(AtTop ? 0 : ListView.Count(), Caption);
    // Only the first sub-item's emptiness is checked. For example, {"", "x"} adds no sub-items,
    // while {"x", ""} adds both.
    if (!SubItems.empty() && !SubItems.front().empty())
        for (const auto& s : SubItems) ListView.AddSubItem(index, s);
    if (ImageIndex != -1) ListView.SetImageIndex(index, ImageIndex);
}

void TULists::AddItemsToList(win::TListView& ListView, const std::string& Caption, const rtl::TStringList& SubItems)
{
    int index = ListView.AddEntry(Caption);
    for (const auto& s : SubItems.Items()) ListView.AddSubItem(index, s);
}

void TULists::AddToList(win::TListView& ListView, const rtl::TStringList& Lines)
{
    for (const auto& line : Lines.Items()) ListView.AddEntry(line);
}

void TULists::LoadIniFileToList(win::TListView& ListView, const std::string& FileName)
{
    // The check comes before ClearEntries, so the list keeps its entries when the file is missing.
    if (!rtl::FileExists(FileName)) return;
    rtl::TMemIniFile ini(FileName);
    ListView.ClearEntries();
    // Rows are looked up by number, starting at Row0, up to the count of all sections in the file.
    const size_t rows = ini.ReadSections().size();
    std::string caption;
    for (size_t k = 0; k < rows; ++k) {
        const std::string section = "Row" + std::to_string(k);
        const size_t keys = ini.ReadSection(section).size();
        rtl::TStringList subItems;
        for (size_t j = 0; j < keys; ++j) {
            std::string value = ini.ReadString(section, "Items" + std::to_string(j), "");
            if (j == 0) caption = value;
            else subItems.Add(value);
        }
        AddItemsToList(ListView, caption, subItems);
    }
}

void TULists::SaveListToIniFile(win::TListView& ListView, const std::string& FileName)
{
    if (ListView.Count() == 0) {
        // An empty list removes the file instead of writing an empty one. A file that is already
        // missing (ENOENT) is no error, but any other unlink failure raises.
        if (::unlink(FileName.c_str()) != 0 && errno != ENOENT) rtl::RaiseInOutError(errno);
        return;
    }
    // The existing file is opened, so its sections that are not rows survive the save.
    rtl::TMemIniFile ini(FileName);
    // Rows of an earlier list go first, so that a shorter list leaves none of them behind.
    for (const auto& section : ini.ReadSections())
        if (IsRowSection(section)) ini.EraseSection(section);
    for (int k = 0; k < ListView.Count(); ++k) {
        const std::string section = "Row" + std::to_string(k);
        ini.WriteString(section, "Items0", ListView.Caption(k));
        std::vector<std::string> subItems = ListView.SubItems(k);
        // Sub-item j is stored as Items<j+1>, after the caption in Items0. Whole Row sections were
        // erased first, so a row with fewer sub-items than before keeps no stale keys.
        for (size_t j = 0; j < subItems.size(); ++j) ini.WriteString(section, "Items" + std::to_string(j + 1), subItems[j]);
    }
    // The changes stay in memory until UpdateFile writes them.
    ini.UpdateFile();
}

void TULists::AddToFile(const std::string& FileName, const std::string& Line)
{
    // O_APPEND sends every write to the end. O_CREAT with mode 0666, less the umask, creates a
    // missing file.
    int fd = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) rtl::RaiseCreateError(FileName);
    std::string text;
    // The seek to the end gives the size; an empty or new file gets no leading line break.
    off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0) {
        // The last byte tells whether the last line has its line break.
        char last = 0;
        // A second, read-only descriptor is needed because the append descriptor is write-only and
        // cannot be read.
        int rfd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (rfd >= 0) {
            if (::pread(rfd, &last, 1, size - 1) != 1) last = 0;
            ::close(rfd);
        }
        // A file ending in CR or LF counts as finished. For example, "abc" becomes
        // "abc\r\nLine\r\n", while "abc\n" becomes "abc\nLine\r\n". An unreadable last byte stays
        // 0, so a CR LF is added first.
        if (last != '\n' && last != '\r') text += "\r\n";
    }
    text += Line + "\r\n";
    const int64_t length = static_cast<int64_t>(text.size());
    // The descriptor is closed before the error is raised, so a short write does not leak it.
    const bool written = rtl::WriteAll(fd, text.data(), length) == length;
    ::close(fd);
    if (!written) rtl::RaiseWriteError();
}

void TULists::NewFile(const std::string& FileName, const std::vector<std::string>& Lines)
{
    std::string text;
    for (const auto& line : Lines)
        if (!line.empty()) text += line + "\r\n";
    WriteText(FileName, text);
}

void TULists::StrToFile(const std::string& FileName, const std::string& Text)
{
    rtl::TStringList lines;
    // Passing Text through the string list splits it into lines and joins them again with the
    // list's own line break.
    lines.SetText(Text);
    WriteText(FileName, lines.Text());
}
