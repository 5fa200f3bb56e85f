/*
 * Opens the uninstall log in one of three modes and writes tagged entry lines. Writing modes
 * create the log's folder, then create or append; read mode opens a raw descriptor, checks it is a
 * regular file and hands it to the stream.
 */
#include "UC_UnInstall.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
void CreateParentFolders(const std::string& fileName)
{
    std::filesystem::path parent = std::filesystem::path(fileName).parent_path();
    std::error_code ec;
    // A folder that cannot be made shows up as the file's creation error.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}
} // namespace

TUInstLog::TUInstLog(TLogMode Mode, const std::string& FileName) : mode_(Mode), fileName_(FileName)
{
    switch (Mode) {
    case lmRewrite:
        if (FileName.empty()) return;
        CreateParentFolders(FileName);
        LogFile = std::make_unique<rtl::TFileStream>(FileName, rtl::fmCreate);
        break;
    case lmAppend:
        if (FileName.empty()) return;
        CreateParentFolders(FileName);
        if (rtl::FileExists(FileName)) {
            LogFile = std::make_unique<rtl::TFileStream>(FileName, rtl::fmOpenWrite);
            // Seeking to the end makes new entries follow the existing lines instead of
            // overwriting them.
            LogFile->Seek(0, rtl::SeekOrigin::End);
        } else {
            LogFile = std::make_unique<rtl::TFileStream>(FileName, rtl::fmCreate);
        }
        break;
    case lmRead: {
        // O_NONBLOCK: a named pipe in place of the log must not make the reader wait.
        int fd = FileName.empty() ? -1 : ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // A missing file or path counts as no log; any other failure, such as denied access,
            // raises.
            if (FileName.empty() || errno == ENOENT || errno == ENOTDIR) return;   // no log
            rtl::RaiseOpenError(FileName);
        }
        struct stat st {};
        // Checks the opened descriptor, so the test covers the very file opened, not what the name
        // points at later.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw rtl::EFOpenError("Cannot open file " + FileName + ": it is not a regular file");
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        LogFile = std::make_unique<rtl::TFileStream>(fd, FileName);
        break;
    }
    default:
        break;
    }
}

TUInstLog::~TUInstLog() = default;

void TUInstLog::WriteEntry(TLogEntryKind Kind, const std::string& Text)
{
    if (!LogFile || (mode_ != lmRewrite && mode_ != lmAppend)) return;
    if (Kind >= LogEntryTags.size()) return;
    // The explicit length 3 keeps the zero byte in the set; the literal alone would end at it.
    if (Text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw rtl::ELogError("Uninstall log entry refused: the text holds a line break or a zero byte");
    std::string line = LogEntryTags[Kind];
    line += LogFieldDelim;
    line += Text;
    // Example: leDelDir with "/opt/x" gives "[DelDir]%/opt/x\r\n".
    line += LogLineBreak;
    LogFile->WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
}
