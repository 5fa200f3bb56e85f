// ZTMaker: the authoring program. Its one optional argument is the document to open (the
// desktop passes a document's path this way).
#include "maker/TFrAbout.h"
#include "maker/TFrHelp.h"
#include "maker/TFrMain.h"
#include "maker/TFrMenu.h"
#include "maker/TFrOpen.h"
#include "maker/TFrSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The web engine of the help window refuses to start as root inside its sandbox.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ui::TApplication app(argc, argv);
    QCoreApplication::setApplicationName("Zentrel Maker");
    ui::InstallDialogMessageSink();

    maker::TFrMain FrMain(ui::StdStr(QCoreApplication::applicationFilePath()));
    for (int i = 1; i < argc; ++i) FrMain.CmdLineArgs.push_back(argv[i]);
    maker::TFrMenu FrMenu(FrMain);
    FrMain.FrMenu = &FrMenu;
    maker::TFrHelp FrHelp(FrMain);
    FrMain.FrHelp = &FrHelp;
    maker::TFrAbout FrAbout(FrMain);
    FrMain.FrAbout = &FrAbout;
    maker::TFrOpen FrOpen(&FrMain);
    FrMain.FrOpen = &FrOpen;
    maker::TFrSettings FrSettings(FrMain, &FrMain);
    FrMain.FrSettings = &FrSettings;
    FrMain.show();
    return app.exec();
}
