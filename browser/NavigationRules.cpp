/*
 * Keeps the browser's navigation lists apart from any window. RecordHistory moves a current index
 * through a history list that the caller owns, and CanGoBack and CanGoForward read that same pair.
 * RecordAddress keeps its own list with the newest address first.
 */
#include "browser/NavigationRules.h"

#include "platform/rtl/FolderSearch.h"

#include <algorithm>

namespace browser {

std::string RecordedUrl(const std::string& url)
{
    const auto at = url.find('@');
    // Example: "user@host/page" records "host/page"; a text without "@" is returned whole.
    return at == std::string::npos ? url : url.substr(at + 1);
}

void RecordHistory(rtl::TStringList& HistoryList, int& HistoryIndex, const std::string& CurrentUrl)
{
    // IndexOf decides what counts as a duplicate; a revisit moves only the index, so the forward
    // entries survive.
    const int found = HistoryList.IndexOf(CurrentUrl);
    if (found >= 0) {
        HistoryIndex = found;
        return;
    }
    // Example: with five entries and index 1, entries 2 to 4 go before the append, leaving index
    // 2. Index -1 or the last index cuts nothing.
    if (HistoryIndex >= 0 && HistoryIndex < HistoryList.Count() - 1)
        while (HistoryList.Count() > HistoryIndex + 1) HistoryList.Delete(HistoryList.Count() - 1);
    HistoryList.Add(CurrentUrl);
    HistoryIndex = HistoryList.Count() - 1;
}

void RecordAddress(rtl::TStringList& Addresses, const std::string& CurrentUrl)
{
    const int found = Addresses.IndexOf(CurrentUrl);
    if (found < 0) {
        Addresses.Insert(0, CurrentUrl);
    } else if (found > 0) {
        // A copy is taken before Delete so the stored spelling moves up; found 0 is already on top
        // and stays.
        const std::string item = Addresses[found];
        Addresses.Delete(found);
        Addresses.Insert(0, item);
    }
}

bool StartsNavigation(const std::string& address)
{
    // A text with any character besides these six blanks navigates; an empty text does not.
    return address.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
}

bool CanGoBack(const rtl::TStringList& HistoryList, int HistoryIndex)
{
    return HistoryList.Count() > 0 && HistoryIndex > 0;
}

bool CanGoForward(const rtl::TStringList& HistoryList, int HistoryIndex)
{
    return HistoryList.Count() > 0 && HistoryIndex < HistoryList.Count() - 1;
}

std::string CaptionFor(const std::string& TitlePrefix, const std::string& Title)
{
    return TitlePrefix + RecordedUrl(Title);
}

std::string NativeRelative(const std::string& stored)
{
    std::string s = stored;
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string InProgramFolder(const std::string& AppDir, const std::string& stored)
{
    const std::string local = AppDir + NativeRelative(stored);
    // Otherwise the stored text comes back with its separators unchanged.
    return rtl::FileExists(local) ? local : stored;
}

} // namespace browser
