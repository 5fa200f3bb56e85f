/*
 * Adapts the resource pack for the installer. Extraction opens an appending uninstall log when it
 * is given a name. Password requests go to a masked input box and are remembered for
 * PasswordAsked.
 */
#include "setup/install/InstallPack.h"

#include "common/UC_UnInstall.h"
#include "platform/ui/Dialogs.h"

#include <memory>

void TInstallItemControl::ExtractAll(const std::string& DestDir, const std::string& LogFile)
{
    // Without a log name the extraction gets a null log and no file is opened.
    if (LogFile.empty()) {
        ExtractWithLog(DestDir, nullptr);
        return;
    }
    // The log lives only for this extraction and is destroyed when ExtractAll returns.
    TUInstLog log(lmAppend, LogFile);
    ExtractWithLog(DestDir, &log);
}

TInstallPack::TInstallPack(TRscPackProgressEvent OnProgress) : TRscPackCustom(std::move(OnProgress))
{
    // The item control is built with a reference back to this pack.
    SetItemControl(std::make_unique<TInstallItemControl>(*this));
}

void TInstallPack::GetPassword(bool, std::string& Password)
{
    // The flag is set before the box is shown, so a Cancel still counts as asked.
    passwordAsked_ = true;
    std::string value;
    Password = ui::Dialogs().InputQuery("Enter password", "", value, true) ? value : std::string();
}

// The password is passed through unchanged.
void TInstallPack::TransformPassword(const std::string& Password, std::string& Result) { Result = Password; }
