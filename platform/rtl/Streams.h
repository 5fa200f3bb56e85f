// File and memory streams after the class library's: Read/Write move what they can,
// ReadBuffer/WriteBuffer move exactly the asked count or raise.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rtl {

enum class SeekOrigin { Beginning, Current, End };

class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Beginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size) = 0;

    void ReadBuffer(void* buffer, int64_t count);         // EReadError when short
    void WriteBuffer(const void* buffer, int64_t count);  // EWriteError when short
    // Copies count bytes from source's position (count 0: all of source from its start)
    // in large blocks; returns the number copied.
    int64_t CopyFrom(TStream& source, int64_t count);

    // Little-endian integers and short strings.
    uint8_t ReadU8();
    uint16_t ReadU16();
    int32_t ReadI32();
    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteI32(int32_t v);
};

enum FileMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
    // fmCreate creates or empties the file (EFCreateError); the others open an existing file
    // (EFOpenError). noFollow refuses a path whose last component is a symbolic link.
    TFileStream(const std::string& fileName, unsigned mode, bool noFollow = false);
    // Takes over an open file descriptor (closed with the stream); fileName only names it.
    TFileStream(int handle, const std::string& fileName) : fileName_(fileName), fd_(handle) {}
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;
    const std::string& FileName() const { return fileName_; }
    int Handle() const { return fd_; }
    // Closes the file now; false when the system reports an error on closing.
    bool Close();
    // Starts writing the data to disk in the background as it is written, so that a flush at
    // the end has little left to wait for.
    void SetWriteBehind(bool on) { writeBehind_ = on; }
    // Counts count bytes written to the file by other means than Write.
    void NoteWritten(int64_t count);

private:
    std::string fileName_;
    int fd_ = -1;
    bool writeBehind_ = false;
    int64_t unflushed_ = 0;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void SetSize(int64_t size) override;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    void Clear() { data_.clear(); pos_ = 0; }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    std::vector<uint8_t>& Bytes() { return data_; }

private:
    std::vector<uint8_t> data_;
    int64_t pos_ = 0;
};

// What a replaced file is to the program that writes it.
enum TFileUse {
    fuKept,      // a file the user keeps: on disk before it takes the old one's place
    fuScratch,   // scratch of the program's private work area: never flushed to disk
};

// What a replacement does with a symbolic link at its target.
enum TLinkRule {
    lrReplaceLink,   // the link itself is replaced by the new file, never written through
    lrFollowLink,    // the file the link leads to (ResolveFileLinks) is replaced, beside
                     // itself, and the link stays: a document the user keeps behind a link
};

// A file that takes the place of another only once it is complete. It is written to a
// temporary file beside the target; Commit closes it and renames it over the target, so until
// then the target keeps its old content, and a replacement that is never committed (an error
// on the way) removes its temporary file. A symbolic link at the target is replaced or
// followed as the TLinkRule says.
class TFileReplacement {
public:
    // A rewritten regular file keeps its mode, a new one gets the mode the user's umask gives
    // (0666 & ~umask). A file the user keeps (fuKept) is written out to disk while it is
    // written and flushed by Commit before the rename; scratch (fuScratch) is left to the
    // system. EFCreateError when the temporary file cannot be made, and, following links, for
    // a link that leads nowhere or round in a loop, before anything is written.
    explicit TFileReplacement(const std::string& fileName, TFileUse use = fuKept, TLinkRule links = lrReplaceLink);
    // A new file Name in the open folder dirFd with mode (less the umask), whatever the file
    // it replaces was; no flush. shownName names it in errors.
    TFileReplacement(int dirFd, const std::string& name, const std::string& shownName, mode_t mode);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    TFileStream& Stream() { return *stream_; }
    // Puts the new file in place; EFCreateError naming the target when it cannot be completed
    // (the target keeps its old content and the temporary file is gone).
    void Commit();

private:
    void Open(mode_t mode);
    void Discard();

    int dirFd_;
    std::string name_;
    std::string shownName_;
    std::string tmpName_;
    bool sync_;
    bool committed_ = false;
    std::unique_ptr<TFileStream> stream_;
};

// The file that fileName stands for when it is written: fileName itself unless it is a
// symbolic link, else where its chain of links ends (relative links are read from the folder
// of the link). fileName names no file yet: fileName. EFCreateError naming fileName for a link
// that leads to nothing, a loop (more links than the system follows in one path), a link whose
// end is no regular file (a pipe, a device, a socket, a folder), and a link that the system
// would not follow for writing either (another user's link in a sticky folder that everybody
// may write to, such as /tmp).
std::string ResolveFileLinks(const std::string& fileName);

// Whole-file helpers.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);      // EFOpenError
void WriteFileBytes(const std::string& fileName, const void* data, size_t size);  // EFCreateError
// Replaces fileName as a TFileReplacement does, so a failure never destroys the previous
// content; EFCreateError naming fileName on any failure.
void WriteFileAtomic(const std::string& fileName, const void* data, size_t size);

} // namespace rtl
