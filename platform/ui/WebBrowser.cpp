#include "platform/ui/WebBrowser.h"

#include "platform/ui/GuardedCall.h"
#include "platform/ui/QtText.h"

#include <QDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace ui {

// The page: every navigation request is reported and accepted; a request for a new window
// (target="_blank", window.open) is loaded in this same page.
class TWebBrowser::Page : public QWebEnginePage {
public:
    Page(TWebBrowser* owner) : QWebEnginePage(owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // The engine calls this itself, through no connection: the guard is here.
        if (type != NavigationTypeRedirect) GuardedCall(owner_, [&] { owner_->HandleNavigationRequest(url); });
        return true;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    TWebBrowser* owner_;
};

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QWebEngineView(this);
    page_ = new Page(this);
    view_->setPage(page_);
    layout->addWidget(view_);
    connect(page_, &QWebEnginePage::loadStarted, this, Guarded(this, [this] {
                if (OnDownloadBegin) OnDownloadBegin(this);
            }));
    connect(page_, &QWebEnginePage::loadProgress, this, Guarded(this, [this](int progress) {
                if (OnProgressChange) OnProgressChange(this, progress, 100);
            }));
    // Two connections for the two events of a finished load: the second runs even when the
    // first one's handler fails.
    connect(page_, &QWebEnginePage::loadFinished, this, Guarded(this, [this] {
                if (OnNavigateComplete2) OnNavigateComplete2(this, LocationURL());
            }));
    connect(page_, &QWebEnginePage::loadFinished, this, Guarded(this, [this] {
                if (OnDownloadComplete) OnDownloadComplete(this);
            }));
    connect(page_, &QWebEnginePage::titleChanged, this, Guarded(this, [this](const QString& title) {
                if (OnTitleChange) OnTitleChange(this, StdStr(title));
            }));
}

TWebBrowser::~TWebBrowser()
{
    // The page must go before the view that shows it.
    view_->setPage(nullptr);
    delete page_;
}

std::string TWebBrowser::UrlText(const QUrl& url)
{
    if (url.isLocalFile()) return StdStr(url.toLocalFile());
    return StdStr(url.toString());
}

QUrl TWebBrowser::UrlFromText(const std::string& text, const std::string& localFolder)
{
    const QString s = QStr(text);
    if (s.startsWith('/')) return QUrl::fromLocalFile(s);
    const QUrl url = QUrl::fromUserInput(s);
    if (url.isValid()) return url;
    // An invalid address would load as an empty page without a word.
    const QDir folder(localFolder.empty() ? QDir::currentPath() : QStr(localFolder));
    return QUrl::fromLocalFile(QDir::cleanPath(folder.absoluteFilePath(QString(s).replace('\\', '/'))));
}

void TWebBrowser::Navigate(const std::string& url)
{
    if (url.empty()) return;
    page_->load(UrlFromText(url, LocalFolder));
}

void TWebBrowser::Navigate(const std::string& url, int, int, int, int)
{
    Navigate(url);
}

void TWebBrowser::Stop()
{
    page_->triggerAction(QWebEnginePage::Stop);
}

std::string TWebBrowser::LocationURL() const
{
    const QUrl url = page_->url();
    return url.isEmpty() ? std::string() : UrlText(url);
}

void TWebBrowser::HandleNavigationRequest(const QUrl& url)
{
    if (OnBeforeNavigate2) OnBeforeNavigate2(this, UrlText(url));
}

} // namespace ui
