#include "maker/TFrHelp.h"

#include "maker/TFrMain.h"
#include "platform/ui/WebBrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace maker {

TFrHelp::TFrHelp(TFrMain& FrMain) : QDialog(&FrMain), FrMain(FrMain)
{
    setObjectName("FrHelp");
    setWindowTitle("Help");
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Web = new ui::TWebBrowser(this);
    Web->setObjectName("Web");
    layout->addWidget(Web);
    // Loading the page that the control still shows takes the reader back to where they left
    // it: once the opening's page is there, it is shown from its start.
    Web->OnNavigateComplete2 = [this](ui::TWebBrowser*, const std::string& url) {
        if (opening_.empty() || url != opening_) return;
        opening_.clear();
        Web->View()->page()->runJavaScript("window.scrollTo(0, 0)");
    };
}

void TFrHelp::FormActivate()
{
    opening_ = FrMain.AppDir + "help/help.htm";
    Web->Navigate(opening_);
}

void TFrHelp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

} // namespace maker
