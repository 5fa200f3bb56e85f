// Uninstall: carries out the uninstall log named on its command line.
#include "platform/ui/Application.h"
#include "setup/uninstall/Unit1.h"

#include <string>

int main(int argc, char** argv)
{
    ui::TApplication app(argc, argv);
    ui::InstallDialogMessageSink();
    std::string commandLine;
    for (int i = 0; i < argc; ++i) {
        if (i) commandLine += ' ';
        commandLine += argv[i];
    }
    uninstall::TForm1 Form1(commandLine);
    Form1.show();
    return app.exec();
}
