// Navigation: menu, address box, tool bar, history, address list, status bar, page source.
#include "browser/NavigationRules.h"
#include "browser/TMain.h"
#include "common/UMain.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QToolButton>

namespace browser {

// The start page goes in the address box and through NavigateAddress, so it sets AddressPending
// and enters the address list like a typed address; without a start page nothing happens.
void TMain::WMOpenStart()
{
    if (StartPage.empty()) return;
    URLs->setEditText(ui::QStr(StartPage));
    NavigateAddress();
}

void TMain::NavigateAddress()
{
    const std::string address = ui::StdStr(URLs->currentText());
    // The mark belongs to the navigation this starts; with nothing to load none starts, and
    // a mark left set would put the next menu target into the address list.
    AddressPending = StartsNavigation(address);
    Web->Navigate(address, 0, 0, 0, 0);
}

// The item's Hint is the target, passed through InProgramFolder with AppDir. It navigates
// directly, not through NavigateAddress, so no mark is set and the target stays out of the address
// list. LinkUrl is kept for the HTTP source fetch in WebBeforeNavigate2.
void TMain::MenuItemClick(ui::TMenuItem* Sender)
{
    if (!Sender || Sender->Hint().empty()) return;
    LinkUrl = InProgramFolder(AppDir, Sender->Hint());
    Web->Navigate(LinkUrl);
}

void TMain::URLsKeyDown(int Key, Qt::KeyboardModifiers)
{
    // Any key but 13 is ignored.
    if (Key != 13) return;
    LinkUrl = ui::StdStr(URLs->currentText());
    NavigateAddress();
}

void TMain::URLsClick()
{
    LinkUrl = ui::StdStr(URLs->currentText());
    NavigateAddress();
}

// Navigates to the text now in the box, which can differ from CurrentUrl if the user typed without
// confirming; LinkUrl keeps its last value.
void TMain::TBRefreshClick()
{
    NavigateAddress();
}

void TMain::TBBackClick()
{
    // HistoryIndex is not moved here; the navigation reaches RecordHistory in WebBeforeNavigate2.
    // With history [a,b,c] and index 2 the box gets b; at index 0 or -1 nothing happens.
    if (HistoryIndex <= 0) return;
    URLs->setEditText(ui::QStr(HistoryList[HistoryIndex - 1]));
    NavigateAddress();
}

void TMain::TBForwardClick()
{
    // With an empty list Count() - 1 is -1 and the index -1 meets it, so nothing happens.
    if (HistoryIndex >= HistoryList.Count() - 1) return;
    URLs->setEditText(ui::QStr(HistoryList[HistoryIndex + 1]));
    NavigateAddress();
}

void TMain::BackActionUpdate()
{
    BackAction->setEnabled(CanGoBack(HistoryList, HistoryIndex));
}

void TMain::ForwardActionUpdate()
{
    ForwardAction->setEnabled(CanGoForward(HistoryList, HistoryIndex));
}

void TMain::TBStopClick()
{
    Web->Stop();
    // The bar is deactivated so FinishBar, which acts only on an active bar, leaves no "Loading.."
    // behind.
    Utils->FBar->SetActive(false);
}

void TMain::TBHomeClick()
{
    // Without a loaded document Home retries loading it instead; a loaded one with no start page
    // does nothing.
    if (!PackLoaded) {
        LoadDefaultFile();
        return;
    }
    if (!StartPage.empty()) Web->Navigate(StartPage);
}

void TMain::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // Only while the address panel is visible and with Alt alone held; 39 clicks Forward and 37
    // Back, each only when enabled.
    if (!Panel1->isVisibleTo(this) || Shift != Qt::AltModifier) return;
    if (Key == 39 && TBForward->isEnabled()) TBForward->click();
    else if (Key == 37 && TBBack->isEnabled()) TBBack->click();
}

void TMain::WebBeforeNavigate2(const std::string& URL)
{
    CreateBar();
    Utils->FBar->SetActive(true);
    SourceList.Clear();
    // Any earlier source fetch is dropped before a new one can start.
    if (WebHttp->Connected()) WebHttp->Disconnect();
    CurrentUrl = RecordedUrl(URL);

    if (rtl::FileExists(CurrentUrl)) {
        try {
            SourceList.LoadFromFile(CurrentUrl);
        } catch (const std::exception&) {
            SourceList.Clear();  // a page that cannot be read has no source to keep
        }
    } else if (!CurrentUrl.empty() && LinkUrl.find("http://") != std::string::npos) {
        WebHttp->Get(LinkUrl);
    }

    // Every navigation is recorded in the history; the address list only gets an entry when the
    // mark is set, and clearing it keeps this to one entry.
    RecordHistory(HistoryList, HistoryIndex, CurrentUrl);
    if (AddressPending) {
        AddressPending = false;
        rtl::TStringList list = AddressList();
        RecordAddress(list, CurrentUrl);
        SetAddressList(list);
    }
    SB->SetPanelText(0, CurrentUrl);
    // Back and Forward are re-evaluated after the history has changed.
    BackActionUpdate();
    ForwardActionUpdate();
}

void TMain::WebHttpSuccess()
{
    SourceList.SetText(WebHttp->Body);
}

void TMain::WebTitleChange(const std::string& Text)
{
    // TitlePrefix already ends in " - " once ApplySettings has run.
    setWindowTitle(ui::QStr(CaptionFor(TitlePrefix, Text)));
}

void TMain::SBHint()
{
    if (auto* app = ui::TApplication::Instance()) SB->SetPanelText(0, app->Hint());
}

void TMain::SBClick()
{
    Web->Navigate(AppDir + "setup.htm");
}

rtl::TStringList TMain::AddressList() const
{
    rtl::TStringList list;
    for (int i = 0; i < URLs->count(); ++i) list.Add(ui::StdStr(URLs->itemText(i)));
    return list;
}

// Replaces the items of the address box; its text stays as it is.
void TMain::SetAddressList(const rtl::TStringList& list)
{
    const QString text = URLs->currentText();
    // Blocking signals keeps the clearing and refilling from firing the box's handlers; index -1
    // then the old text leave no item selected.
    const QSignalBlocker block(URLs);
    URLs->clear();
    for (const auto& item : list.Items()) URLs->addItem(ui::QStr(item));
    URLs->setCurrentIndex(-1);
    URLs->setEditText(text);
}

} // namespace browser
