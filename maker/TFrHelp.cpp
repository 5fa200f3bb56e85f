#include "maker/TFrHelp.h"

#include "maker/TFrMain.h"
#include "platform/ui/WebBrowser.h"

#include <QVBoxLayout>

namespace maker {

TFrHelp::TFrHelp(TFrMain& AFrMain) : QDialog(&AFrMain), FrMain(AFrMain)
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
}

void TFrHelp::FormActivate()
{
    Web->Navigate(FrMain.AppDir + "help/help.htm");
}

void TFrHelp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

} // namespace maker
