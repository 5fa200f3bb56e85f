// The installer's form of the resource pack: every folder and file it extracts is logged,
// whatever the pack's mode, and a protected archive asks for its password in a masked box.
#pragma once
#include "common/UC_RscPack.h"

#include <string>

class TInstallItemControl : public TRscPackItemControl {
public:
    using TRscPackItemControl::TRscPackItemControl;
    // With a log name the log is opened (appending) for the extraction and every folder and
    // file is recorded; without one nothing is logged and no log is touched.
    void ExtractAll(const std::string& DestDir, const std::string& LogFile) override;
};

class TInstallPack : public TRscPackCustom {
public:
    explicit TInstallPack(TRscPackProgressEvent OnProgress = {});

    // Asks for the password in the input box "Enter password" with the typing hidden; Cancel
    // gives the empty text.
    void GetPassword(bool ForWriting, std::string& Password) override;
    // The field holds the password itself.
    void TransformPassword(const std::string& Password, std::string& Result) override;

    // The user was asked for a password (a refusal has been shown by the pack then).
    bool PasswordAsked() const { return passwordAsked_; }

private:
    bool passwordAsked_ = false;
};
