// The web browser control: an adapter over QWebEngineView with the operations and events the
// programs rely on (Navigate, Stop, the location URL; BeforeNavigate2, NavigateComplete2,
// DownloadBegin, DownloadComplete, ProgressChange, TitleChange).
//
// Addresses cross this boundary as 8-bit text. A local file's URL is handed on as its file
// path, so "a file of that name exists" checks hold on the receiving side; a path handed to
// Navigate is loaded as that local file.
#pragma once
#include <QWidget>

#include <functional>
#include <string>

class QWebEngineView;
class QWebEnginePage;
class QUrl;

namespace ui {

class TWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);
    ~TWebBrowser() override;

    // Navigates to an address: a web address ("http://host/page", "host.example"), a local
    // file path or a file URL. An empty address does nothing.
    void Navigate(const std::string& url);
    // The form with the further arguments Flags, TargetFrameName, PostData and Headers; only 0
    // is passed for each of them, which means "none".
    void Navigate(const std::string& url, int flags, int targetFrameName, int postData, int headers);
    void Stop();
    // The address shown: a local file as its path, empty before the first navigation.
    std::string LocationURL() const;

    QWebEngineView* View() const { return view_; }

    // Events. Sender is this control.
    // Every navigation the engine starts, of the main frame and of frames; server redirects
    // are not reported. The navigation always goes on.
    std::function<void(TWebBrowser* sender, const std::string& url)> OnBeforeNavigate2;
    // The main frame's navigation has finished (successfully or not).
    std::function<void(TWebBrowser* sender, const std::string& url)> OnNavigateComplete2;
    std::function<void(TWebBrowser* sender)> OnDownloadBegin;
    std::function<void(TWebBrowser* sender)> OnDownloadComplete;
    std::function<void(TWebBrowser* sender, int progress, int progressMax)> OnProgressChange;
    std::function<void(TWebBrowser* sender, const std::string& text)> OnTitleChange;

    // Conversions at this boundary, exposed for the programs and their tests.
    static std::string UrlText(const QUrl& url);       // file URL -> path, else the URL
    // Path or address -> URL. A text that makes no address (a relative path in the stored
    // form, "pages\\page.htm") names a local file below localFolder, or below the current
    // folder when that is empty; when the file is missing the engine shows its own page for it.
    static QUrl UrlFromText(const std::string& text, const std::string& localFolder = {});

    // The folder that relative local paths handed to Navigate are named from (the program
    // folder); empty: the current folder.
    std::string LocalFolder;

private:
    class Page;
    void HandleNavigationRequest(const QUrl& url);

    QWebEngineView* view_ = nullptr;
    Page* page_ = nullptr;
};

} // namespace ui
