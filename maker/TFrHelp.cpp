#include "maker/TFrHelp.h"

#include "maker/TFrMain.h"
#include "platform/ui/WebBrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace maker {

TFrHelp::TFrHelp(TFrMain& AFrMain) : QDialog(&AFrMain), FrMain_(AFrMain)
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
    // Loading the page that the control still shows would take the reader back to where they
    // left it, as a reload does: the window's pages keep no scroll position.
    QWebEngineScript noRestore;
    noRestore.setName("help-scroll");
    noRestore.setInjectionPoint(QWebEngineScript::DocumentCreation);
    noRestore.setWorldId(QWebEngineScript::MainWorld);
    noRestore.setRunsOnSubFrames(false);
    noRestore.setSourceCode("history.scrollRestoration = 'manual';");
    Web->View()->page()->scripts().insert(noRestore);
}

void TFrHelp::FormActivate()
{
    Web->Navigate(FrMain_.AppDir + "help/help.htm");
}

void TFrHelp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

} // namespace maker
