// ZTBrowser: the branded browser. It reads no command line; the document is the first
// "*.ztb" of its own program folder.
#include "browser/TFrSplash.h"
#include "browser/TMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The web engine refuses to start as root inside its sandbox.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ui::TApplication app(argc, argv);
    QCoreApplication::setApplicationName("Zentrel Browser");
    ui::InstallDialogMessageSink();

    const std::string appDir = ui::StdStr(QCoreApplication::applicationDirPath());
    browser::TMain Main(appDir);
    browser::TFrSplash FrSplash(&Main);
    Main.FrSplash = &FrSplash;
    Main.show();
    return app.exec();
}
