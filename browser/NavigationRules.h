// The bookkeeping rules of the browser's navigation, free of any window: the address that a
// navigation records, the visit history and the list of typed addresses.
#pragma once
#include "platform/rtl/StringList.h"

#include <string>

namespace browser {

// The address a navigation records: the control's URL with everything up to and including
// its first "@" removed when it holds one.
std::string RecordedUrl(const std::string& url);

// Records a visit. An address already in the history (ignoring ASCII case) becomes current
// and the list stays as it is. A new address first cuts every entry after the current one,
// then is appended and becomes current.
void RecordHistory(rtl::TStringList& HistoryList, int& HistoryIndex, const std::string& CurrentUrl);

// Puts an address at the top of the address list (most recent first, each once ignoring
// ASCII case): inserted when absent, moved up when present.
void RecordAddress(rtl::TStringList& Addresses, const std::string& CurrentUrl);

// Whether the address box's text starts a navigation: a text of blanks alone names nothing
// to load, and the control starts none for it.
bool StartsNavigation(const std::string& address);

// Whether Back and Forward have an entry to go to.
bool CanGoBack(const rtl::TStringList& HistoryList, int HistoryIndex);
bool CanGoForward(const rtl::TStringList& HistoryList, int HistoryIndex);

// The caption for a page title: the title after its first "@" when it holds one.
std::string CaptionFor(const std::string& TitlePrefix, const std::string& Title);

// A relative path as stored in a document ('\' or '/' between folders) in native form.
std::string NativeRelative(const std::string& stored);

// A page named relative to the program folder (menu targets, the start page): AppDir + the
// path when such a file exists there, else the stored text unchanged.
std::string InProgramFolder(const std::string& AppDir, const std::string& stored);

} // namespace browser
