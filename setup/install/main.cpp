// Install: installs the product from the archive "data.arh" beside it.
#include "platform/ui/Application.h"
#include "setup/install/UF_Main.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    ui::TApplication app(argc, argv);
    ui::InstallDialogMessageSink();
    install::TForm1 Form1(QCoreApplication::applicationDirPath().toStdString() + "/");
    Form1.show();
    return app.exec();
}
