// The utility object's folder listing, list-view, INI and text-file routines.
#pragma once
#include <string>
#include <vector>

#include "platform/rtl/StringList.h"

namespace win {
class TListView;
class TImageList;
} // namespace win

// Class-level routines: they use no field of the utility object and work without one.
struct TULists {
    // Appends Dir's sub-folders (caption, sub-item "Dir") and then, mask by mask, its files
    // that match Masks (";"-separated, empty: "*.*"; sub-item "File") to ListView, each with
    // its icon added to ImageList just before it and the number of entries before it as image
    // index. Dir ends with the separator. Pending events are processed before every entry; a
    // listing started meanwhile ends this one.
    static void ExtractFiles(const std::string& Dir, const std::string& Masks, win::TListView& ListView,
                             win::TImageList& ImageList);
    // Ends the running listing before its next entry (nothing when none runs).
    static void StopListing();
    // A new entry at the top or the end. SubItems are added only when the first is not
    // empty; ImageIndex -1 keeps the default.
    static void AddItemToList(win::TListView& ListView, const std::string& Caption, const std::vector<std::string>& SubItems,
                              int ImageIndex, bool AtTop);
    // A new entry at the end with every line of SubItems as a sub-item.
    static void AddItemsToList(win::TListView& ListView, const std::string& Caption, const rtl::TStringList& SubItems);
    // A new entry per line, the line as its caption.
    static void AddToList(win::TListView& ListView, const rtl::TStringList& Lines);
    // Replaces the entries with the rows of an INI file (sections Row0, Row1, ... with the
    // keys Items0 = caption, Items1... = sub-items); a missing file changes nothing.
    static void LoadIniFileToList(win::TListView& ListView, const std::string& FileName);
    // Stores the entries as rows in the INI file; rows and keys of an earlier, longer list are
    // removed. An empty list deletes the file.
    static void SaveListToIniFile(win::TListView& ListView, const std::string& FileName);
    // Appends Line and CR LF to the file (created when missing), leaving what it holds as it
    // is; a last line without a line break gets one first.
    static void AddToFile(const std::string& FileName, const std::string& Line);
    // A new file with the non-empty strings of Lines, each followed by CR LF.
    static void NewFile(const std::string& FileName, const std::vector<std::string>& Lines);
    // A new file with Text (up to its first NUL) whose lines each end with CR LF.
    static void StrToFile(const std::string& FileName, const std::string& Text);
};
