// Install's window: the install sequence behind "Install", its launchers and the uninstaller.
#include "setup/install/UF_Main.h"

#include "common/UC_ShellWrap.h"
#include "common/UC_UnInstall.h"
#include "common/UC_UnInstall_Execute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Pump.h"
#include "setup/install/ArchiveClash.h"
#include "setup/install/InstallLock.h"
#include "setup/install/InstallPack.h"
#include "setup/install/LetterCase.h"
#include "setup/install/OwnFiles.h"
#include "setup/install/UC_Install.h"

#include <QCheckBox>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

namespace {

// The menu groups each launcher is shown in.
constexpr const char* MakerCategories = "Development;WebDevelopment;";
constexpr const char* BrowserCategories = "Network;WebBrowser;";
constexpr const char* UninstallCategories = "Utility;";

void LogFolders(TUInstLog& Log, const std::vector<std::string>& Folders)
{
    for (const std::string& f : Folders) Log.LogDelDir(f);
}

} // namespace

void TForm1::Button5Click()
{
    // A click that arrives while the installation runs (in its message pass) does nothing.
    if (running_) return;
    ui::TReentryGuard guard(running_);
    EnableControls(false);
    ui::ProcessMessages();
    bool completed = false;
    std::string notes;
    try {
        completed = Install(notes);
    } catch (...) {
        EnableControls(true);
        throw;
    }
    // However the sequence ended, the choosing state returns.
    EnableControls(true);
    if (!completed) return;
    ShowMessage("Install completed." + notes);
    close();
}

bool TForm1::Install(std::string& Notes)
{
    const std::string archive = JoinPath(SourceDir, ArchiveName);
    if (!rtl::FileExists(archive)) {
        ShowMessage("Resource file not found");
        close();
        return false;
    }
    StepProgress(1);

    // The archive is opened (and its password asked) and checked before anything is written:
    // a refused password, a file that is no archive, an archive holding a file that Install
    // writes itself or one holding a file and a folder at one place installs nothing.
    auto pack = TRscPackCustom::CreateFromFile<TInstallPack>(
        archive, [this](const std::string& name, double f) { PackProgress(name, f); });
    if (pack->Mode() != rpmOpenLogged && pack->Mode() != rpmOpen) {
        // A refused password has been told already.
        if (!pack->PasswordAsked()) ShowMessage("Resource file is not a valid archive");
        return false;
    }
    if (!CheckInstallPath(InstallDir, false)) {
        ShowMessage("Cannot install to this path.\n\rPlease choose another one.");
        return false;
    }
    const std::string log = JoinPath(InstallDir, LogName);
    const std::string uninstaller = JoinPath(ReadShellFolder(1), UninstallProgram);
    // Both checks compare names as the target's file system will.
    const bool ignoreCase = TargetIgnoresCase(InstallDir);
    const std::string clash = ArchiveEntryOnOwnFile(pack->ItemControl(), InstallDir, {log, uninstaller}, ignoreCase);
    if (!clash.empty()) {
        ShowMessage("Resource file cannot be installed: it holds " + clash +
                    ", a file that Install writes itself.");
        return false;
    }
    const std::string fileOnFolder = ArchiveFileOnFolder(pack->ItemControl(), InstallDir, ignoreCase);
    if (!fileOnFolder.empty()) {
        ShowMessage("Resource file cannot be installed: it holds " + fileOnFolder + " both as a file and as a folder.");
        return false;
    }

    std::vector<std::string> made = madeDirs_;
    if (!CheckInstallPath(InstallDir, true, &made)) {
        ShowMessage("Cannot install to this path.\n\rPlease choose another one.");
        return false;
    }
    // From here to the end the folder is ours: a second Install into it stops.
    TInstallLock lock(InstallDir);
    if (!lock.Locked()) {
        ShowMessage("Another installation into " + InstallDir + " is running.");
        return false;
    }
    // The parents of the installation folder that Install made are its own; the folder itself
    // is logged by the archive's table when it holds its root.
    std::vector<std::string> parents;
    for (const std::string& f : made)
        if (f != InstallDir && std::find(parents.begin(), parents.end(), f) == parents.end()) parents.push_back(f);

    if (rtl::FileExists(log) || rtl::IsSymLink(log)) unlink(log.c_str());
    {
        TUInstLog first(lmAppend, log);
        first.LogDelFile(log);
        LogFolders(first, parents);
    }
    StepProgress(1);

    pack->ExtractTo(InstallDir, log);
    pack.reset();
    MakeProgramsExecutable();
    StepProgress(1);

    {
        TUInstLog Log(lmAppend, log);
        Log.WriteEntry(leConfirmText, "Do you really want to uninstall Zentrel Browser ?");
        StepProgress(1);
        Log.WriteEntry(leDoneText, "Uninstall completed.");
        StepProgress(1);
        MakeLaunchers(Log, Notes);
    }
    CopyUninstaller();
    StepProgress(1);

    RegisterUninstall(win::HKEY_LOCAL_MACHINE, ProductUninstallKey, ProductName,
                      UninstallCommand(uninstaller, log), log);
    StepProgress(1);
    return true;
}

void TForm1::MakeLaunchers(TUInstLog& Log, std::string& Notes)
{
    const std::string icon = JoinPath(InstallDir, IconName);
    struct TLink {
        std::string Target, Arguments, Name;
        const char* Categories;
    };
    const TLink makerLink{JoinPath(InstallDir, MakerProgram), "", "ZTMaker ShortCut", MakerCategories};
    const TLink browserLink{JoinPath(InstallDir, BrowserProgram), "", "ZTBrowser ShortCut", BrowserCategories};
    const TLink uninstallLink{JoinPath(ReadShellFolder(1), UninstallProgram),
                              "#uninstall \"" + JoinPath(InstallDir, LogName) + "\"", "Uninstall", UninstallCategories};

    // One place: its folder is made when missing, then each launcher is written and logged.
    // The folders made for the desktop and Quick Launch are Install's own and logged when they
    // lie below the home folder or the data home (Uninstall removes no such folder elsewhere,
    // nor the home folder or the data home themselves); the programs
    // folder, and any folder made on the way to it, is the desktop's menu folder, which stays
    // after an uninstall, so it is not logged. A launcher that cannot be written
    // leaves no log line, and the closing message names its place. In a group the group
    // folder is logged, with its trailing separator, after the first launcher written in it.
    auto Place = [&](int ShellFolder, TShortcutPlace place, const std::string& group, const char* placeName,
                     const std::vector<TLink>& links) {
        std::vector<std::string> made;
        const bool ready = ForceFolder(ReadShellFolder(ShellFolder), made);
        if (place != spProgramsGroup)
            for (const std::string& f : made)
                if (TUninstallScope::BelowHomeOrDataHome(f)) Log.LogDelDir(f);
        size_t written = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            const TLink& l = links[i];
            // Menus show a launcher's picture only when the file is there.
            const TLauncherExtras extras{rtl::FileExists(icon) ? icon : std::string(), l.Categories, InstallDir};
            const std::string file =
                ready ? CreateShortcut(l.Target, l.Arguments, InstallDir, l.Name, group, place, extras) : "";
            if (!file.empty()) {
                Log.LogDelFile(file);
                if (!group.empty() && written == 0) Log.LogDelDir(file.substr(0, file.rfind('/') + 1));
                ++written;
            }
            StepProgress(1);
            if (!group.empty() && i == 0) StepProgress(1);
        }
        if (written == links.size()) return;
        Notes += std::string(written == 0 ? "\n\nNo " : "\n\nNot every ") + placeName + " shortcut was made.";
    };

    // Always in this order: desktop, Quick Launch, start menu.
    if (CB3->isChecked()) Place(2, spDesktop, "", "desktop", {makerLink, browserLink});
    if (CB2->isChecked()) Place(3, spQuickLaunch, "", "Quick Launch", {makerLink, browserLink});
    if (CB1->isChecked()) Place(4, spProgramsGroup, ProductName, "start menu", {makerLink, browserLink, uninstallLink});
}

void TForm1::CopyUninstaller()
{
    const std::string source = JoinPath(SourceDir, UninstallProgram);
    const std::string folder = ReadShellFolder(1);
    if (folder.empty()) rtl::RaiseCreateError(UninstallProgram);
    const std::string dest = JoinPath(folder, UninstallProgram);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) && std::filesystem::create_directories(folder, ec))
        chmod(folder.c_str(), 0700);
    std::vector<uint8_t> bytes = rtl::ReadFileBytes(source);
    // A new file renamed over the old one: a running uninstaller is not disturbed, and a
    // symbolic link in its place is replaced, not written through.
    rtl::WriteFileAtomic(dest, bytes.data(), bytes.size());
    if (chmod(dest.c_str(), 0755) != 0) rtl::RaiseCreateError(dest);
}

void TForm1::MakeProgramsExecutable()
{
    for (const char* name : {MakerProgram, BrowserProgram}) {
        const std::string path = JoinPath(InstallDir, name);
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, 0755);
        ::close(fd);
    }
}

} // namespace install
