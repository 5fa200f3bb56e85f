// The uninstall log "uinst.log": one entry a line, a tag and the entry's text, each line
// ended by CR LF. TUInstLog opens the log in one of three modes and writes entries; the
// reading and carrying out of a log live in their own source file.
#pragma once
#include "platform/rtl/Streams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum TLogMode : uint8_t { lmRewrite = 0, lmAppend = 1, lmRead = 2 };

enum TLogEntryKind : uint8_t {
    leDelFile = 0,
    leDelDir = 1,
    leDelKey = 2,
    leDelValue = 3,
    leConfirmText = 4,
    leDoneText = 5,
};

// The tag of each kind, without the "%" that follows it on a line.
inline constexpr std::array<const char*, 6> LogEntryTags = {
    "[DelFile]", "[DelDir]", "[DelKey]", "[DelValue]", "[UImes 1]", "[UImes 2]",
};
inline constexpr char LogFieldDelim = '%';
inline constexpr const char* LogLineBreak = "\r\n";

class TUInstLog {
public:
    // lmRewrite creates (or empties) FileName for writing and lmAppend writes after its
    // existing lines (creating it when missing); both create its folder first. lmRead opens
    // an existing log; something else in its place (a folder, a pipe, a device) raises
    // EFOpenError. An empty name, a missing log in lmRead or another mode leaves the log
    // closed, and nothing is touched.
    TUInstLog(TLogMode Mode, const std::string& FileName);
    ~TUInstLog();
    TUInstLog(const TUInstLog&) = delete;
    TUInstLog& operator=(const TUInstLog&) = delete;

    // Appends the kind's tag, "%", Text and CR LF when the log is open for writing and Kind
    // is one of the six kinds; otherwise does nothing. Text holding CR, LF or NUL would
    // break the line format and is refused with ELogError.
    void WriteEntry(TLogEntryKind Kind, const std::string& Text);

    // The installer's shorthands, one entry each: "root%key%value", "root%key", a file, a
    // folder (defined with the installer's routines).
    void LogDelValue(const std::string& RootName, const std::string& Key, const std::string& ValueName);
    void LogDelKey(const std::string& RootName, const std::string& Key);
    void LogDelFile(const std::string& FileName);
    void LogDelDir(const std::string& DirName);

    // The uninstaller: reads the whole log opened in lmRead, closes it, and carries it out
    // within what an installation of ours can have made (UC_UnInstall_Execute.h). Does
    // nothing when the log is not open for reading. OnProgress gets each entry and the
    // fraction done before it.
    void Execute(const std::function<void(const std::string& Text, double Fraction)>& OnProgress);

    TLogMode Mode() const { return mode_; }
    bool IsOpen() const { return LogFile != nullptr; }
    const std::string& FileName() const { return fileName_; }

protected:
    std::unique_ptr<rtl::TFileStream> LogFile;   // the open log, none while closed

private:
    TLogMode mode_;
    std::string fileName_;
};
