// Stand-ins that keep a benchmark's windows from waiting on the user or starting programs:
// boxes answered at once, and no desktop tools started.
#pragma once
#include "platform/ui/Dialogs.h"
#include "platform/win/Launcher.h"

#include <string>
#include <vector>

namespace bench {

// Every box answered at once: OK, or Yes for a question.
class SilentDialogs : public ui::IDialogs {
public:
    int MessageBox(const std::string&, const std::string&, ui::BoxIcon, ui::BoxButtons buttons, int = 0) override
    {
        return buttons == ui::BoxButtons::OK ? ui::mrOK : ui::mrYes;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&, bool) override { return false; }
    bool OpenFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return false;
    }
    bool SaveFile(const std::string&, const std::vector<ui::FileFilter>&, const std::string&, std::string&) override
    {
        return false;
    }
    bool SelectFolder(const std::string&, std::string&) override { return false; }
    int ShowModal(QDialog&) override { return 0; }
};

// The desktop's database tools are not started from a benchmark.
class NoLauncher : public win::ILauncher {
public:
    bool Start(const std::vector<std::string>&, const std::string&) override { return true; }
    int Run(const std::vector<std::string>&, std::string*) override { return 0; }
};

} // namespace bench
