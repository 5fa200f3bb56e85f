/*
 * Byte streams over files and memory, whole-file helpers, and replacing a file through a temporary
 * one. TStream builds exact-count reads and writes, little-endian integers and copying on the
 * virtual Read, Write and Seek that TFileStream and TMemoryStream supply. TFileReplacement writes
 * into a fresh temporary file beside the target and renames it over the target in Commit; without
 * Commit its destructor removes the temporary file. When links are followed, ResolveFileLinks
 * first decides which file is replaced.
 */
#include "Streams.h"

#include "Descriptor.h"
#include "Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

int64_t TStream::Size()
{
    // The position is restored afterwards, so asking for the size does not move the stream.
    int64_t pos = Seek(0, SeekOrigin::Current);
    int64_t size = Seek(0, SeekOrigin::End);
    Seek(pos, SeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // A short read raises instead of returning a partial count; a count of 0 never calls Read.
    if (count != 0 && Read(buffer, count) != count) RaiseReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count) RaiseWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // A count of 0 means the whole source from its start, so the source is rewound first.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int64_t kBlock = 1 << 20;
    int64_t left = count;
    // Between two files the kernel copies without a trip through our memory; file systems
    // that cannot do so fall back to the block loop below.
    auto* src = dynamic_cast<TFileStream*>(&source);
    auto* dst = dynamic_cast<TFileStream*>(this);
    // Null offsets make the kernel use and advance both file positions, so the block loop below
    // resumes where the kernel copy stopped.
    if (src && dst) {
        while (left > 0) {
            // Each call asks for at most 64 MiB.
            ssize_t n = ::copy_file_range(src->Handle(), nullptr, dst->Handle(), nullptr,
                                          static_cast<size_t>(std::min(left, kBlock * 64)), 0);
            if (n < 0 && errno == EINTR) continue;
            // Any other error leaves the rest to the block loop.
            if (n < 0) break;
            // Zero bytes while some are still due means the source ended early.
            if (n == 0) RaiseReadError();
            // The kernel copy bypasses Write, so the write-behind count is fed here.
            dst->NoteWritten(n);
            left -= n;
        }
    }
    if (left <= 0) return count;
    // The buffer holds at most 1 MiB, less when less is left.
    std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<size_t>(std::min(left, kBlock))]);
    while (left > 0) {
        int64_t n = std::min(left, kBlock);
        source.ReadBuffer(buf.get(), n);
        WriteBuffer(buf.get(), n);
        left -= n;
    }
    return count;
}

uint8_t TStream::ReadU8() { uint8_t b; ReadBuffer(&b, 1); return b; }
uint16_t TStream::ReadU16()
{
    uint8_t b[2];
    ReadBuffer(b, 2);
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
int32_t TStream::ReadI32()
{
    uint8_t b[4];
    ReadBuffer(b, 4);
    // Built unsigned and then cast, so the bytes FF FF FF FF read as -1.
    return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}
void TStream::WriteU8(uint8_t v) { WriteBuffer(&v, 1); }
void TStream::WriteU16(uint16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBuffer(b, 2);
}
void TStream::WriteI32(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    WriteBuffer(b, 4);
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& fileName, unsigned mode, bool noFollow) : fileName_(fileName)
{
    int extra = O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    if (mode == fmCreate) {
        // fmCreate truncates an existing file; a new one gets 0644 less the umask.
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | extra, 0644);
        if (fd_ < 0) RaiseCreateError(fileName);
    } else {
        // Only the low two bits of mode choose the access.
        int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
        fd_ = ::open(fileName.c_str(), flags | extra);
        if (fd_ < 0) RaiseOpenError(fileName);
        struct stat st {};
        // Opening a folder read-only succeeds on POSIX, so a folder is refused explicitly.
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            RaiseOpenError(fileName);
        }
    }
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0) ::close(fd_);
}

bool TFileStream::Close()
{
    int fd = fd_;
    fd_ = -1;
    // fd_ is cleared first so the destructor cannot close it again; a stream already closed
    // reports success.
    return fd < 0 || ::close(fd) == 0;
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    const int64_t n = count > 0 ? ReadUpTo(fd_, buffer, count) : 0;
    // A failed read counts as 0 bytes, which ReadBuffer turns into a read error.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    const int64_t done = count > 0 ? WriteAll(fd_, buffer, count) : 0;
    NoteWritten(done);
    return done;
}

void TFileStream::NoteWritten(int64_t count)
{
    if (!writeBehind_) return;
    // Every 8 MiB: start the write-out of what is dirty, without waiting for it.
    unflushed_ += count;
    // Example: three writes of 3 MiB start a write-out after the third, at 9 MiB, and the count
    // starts again from 0.
    if (unflushed_ >= (int64_t(8) << 20)) {
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        unflushed_ = 0;
    }
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin)
{
    int whence = origin == SeekOrigin::Beginning ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    // A failed seek is reported as a read error, whichever way the stream is used.
    if (r < 0) RaiseReadError();
    return r;
}

void TFileStream::SetSize(int64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) RaiseWriteError();
}

// ---- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // avail is negative when pos_ lies past the end after a Seek; n is then 0.
    int64_t avail = static_cast<int64_t>(data_.size()) - pos_;
    int64_t n = std::max<int64_t>(0, std::min(avail, count));
    if (n > 0) std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0) return 0;
    // Writing past the end grows the buffer to cover the gap up to pos_.
    if (pos_ + count > static_cast<int64_t>(data_.size())) data_.resize(static_cast<size_t>(pos_ + count));
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin)
{
    int64_t base = origin == SeekOrigin::Beginning ? 0 : origin == SeekOrigin::Current ? pos_ : static_cast<int64_t>(data_.size());
    int64_t p = base + offset;
    // Seeking before the start raises; seeking past the end is allowed, and only a later Write
    // grows the data.
    if (p < 0) RaiseReadError();
    pos_ = p;
    return pos_;
}

void TMemoryStream::SetSize(int64_t size)
{
    data_.resize(static_cast<size_t>(size));
    // Shrinking below the position pulls the position back to the new end.
    if (pos_ > size) pos_ = size;
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    data_ = ReadFileBytes(fileName);
    pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName)
{
    WriteFileBytes(fileName, data_.data(), data_.size());
}

// ---- whole files

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    TFileStream f(fileName, fmOpenRead);
    // The size is taken once after opening; ReadBuffer raises if fewer bytes arrive.
    std::vector<uint8_t> bytes(static_cast<size_t>(f.Size()));
    f.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const void* data, size_t size)
{
    TFileStream f(fileName, fmCreate);
    f.WriteBuffer(data, static_cast<int64_t>(size));
}

// ---- replacing a file

namespace {

// A name for a temporary file beside name: the same folder and name (cut so the result stays
// a valid file name), then ".tmp-" and six random characters.
std::string TemporaryName(const std::string& name)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 rng(std::random_device {}());
    const size_t slash = name.rfind('/');
    const size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the base name is cut, to 200 characters, so the suffix still fits in a file name.
    // Example: "dir/a.ini" gives "dir/a.ini.tmp-" plus six characters.
    std::string tmp = name.substr(0, baseStart + std::min<size_t>(name.size() - baseStart, 200)) + ".tmp-";
    // sizeof counts the closing NUL, so one is subtracted to keep to the 62 listed characters.
    for (int i = 0; i < 6; ++i) tmp += kChars[rng() % (sizeof kChars - 1)];
    return tmp;
}

// A symbolic link is followed only where the system itself would follow it when the file is
// opened for writing: in a folder that everybody may write to and that keeps its entries to
// their owners (sticky, as /tmp), only a link of the folder's owner or of the user.
bool MayFollow(const std::string& link, const struct stat& linkStat)
{
    const size_t slash = link.rfind('/');
    // The folder part of the link path: "x" alone means the current folder, "/x" the root.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    // A folder is shared only when it is both sticky and writable by everybody.
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid;
}

} // namespace

std::string ResolveFileLinks(const std::string& fileName)
{
    // As many links as the system follows in one path.
    constexpr int kMaxLinks = 40;
    std::string path = fileName;
    // Each turn examines path with lstat and either stops there or replaces path with the link's
    // target.
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // Nothing there: a new file, unless a link led here.
            if (hops == 0) return path;
            // When the name itself is missing, the file is simply new; past a link, a missing
            // target is refused, and any other lstat error raises a create error.
            if (errno != ENOENT && errno != ENOTDIR) RaiseCreateError(fileName);
            throw EFCreateError("Cannot create file " + fileName + ": it is a symbolic link to " + path +
                                ", which does not exist");
        }
        if (!S_ISLNK(st.st_mode)) {
            // Replacing what a link leads to is saving a file there: a pipe, a device, a socket
            // or a folder at the end is no file to save.
            if (hops > 0 && !S_ISREG(st.st_mode))
                throw EFCreateError("Cannot create file " + fileName + ": it is a symbolic link to " + path +
                                    ", which is not a regular file");
            return path;
        }
        // hops counts the links already followed, so the 41st link in a row stops the walk.
        if (hops == kMaxLinks)
            throw EFCreateError("Cannot create file " + fileName + ": its symbolic links lead round in a loop");
        if (!MayFollow(path, st))
            throw EFCreateError("Cannot create file " + fileName + ": it is a symbolic link of another user in a shared folder");
        // st_size is the length of the link text; one byte more tells a complete read from a cut
        // one, which is checked below.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) RaiseCreateError(fileName);
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/') {
            // Relative to the folder that holds the link, as the system reads it.
            const size_t slash = path.rfind('/');
            // Example: the link "/a/b/link" holding "x" leads to "/a/b/x".
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
}

// With lrFollowLink, name_ is the link's final target and that file is replaced; shownName_ keeps
// the caller's name for messages. sync_ is set only for fuKept and turns on both write-behind and
// the fsync in Commit.
TFileReplacement::TFileReplacement(const std::string& fileName, TFileUse use, TLinkRule links)
    : dirFd_(AT_FDCWD), name_(links == lrFollowLink ? ResolveFileLinks(fileName) : fileName), shownName_(fileName),
      sync_(use == fuKept)
{
    Open(0666);
    stream_->SetWriteBehind(sync_);
    // A rewritten file keeps its mode; a new one has what the umask left of 0666.
    struct stat st {};
    // Only a regular file's mode is copied, and only its permission and special bits.
    if (::stat(name_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(stream_->Handle(), st.st_mode & 07777);
}

// This form names the file relative to dirFd, with the given mode, and uses neither fsync nor
// write-behind.
TFileReplacement::TFileReplacement(int dirFd, const std::string& name, const std::string& shownName, mode_t mode)
    : dirFd_(dirFd), name_(name), shownName_(shownName), sync_(false)
{
    Open(mode);
}

void TFileReplacement::Open(mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmp = TemporaryName(name_);
        // O_EXCL never opens a file that already exists: a name clash retries with a new name, up
        // to 100 times, and any other error stops at once. The temporary file lies in the target's
        // folder because rename cannot cross file systems.
        int fd = ::openat(dirFd_, tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            tmpName_ = tmp;
            stream_ = std::make_unique<TFileStream>(fd, shownName_);
            return;
        }
        if (errno != EEXIST) break;
    }
    RaiseCreateError(shownName_);
}

TFileReplacement::~TFileReplacement()
{
    if (!committed_) Discard();
}

void TFileReplacement::Discard()
{
    stream_.reset();
    ::unlinkat(dirFd_, tmpName_.c_str(), 0);
}

void TFileReplacement::Commit()
{
    if (committed_) return;
    // The result of close counts too, since a delayed write error may only show there.
    bool ok = !sync_ || ::fsync(stream_->Handle()) == 0;
    ok = stream_->Close() && ok;
    if (!ok || ::renameat(dirFd_, tmpName_.c_str(), dirFd_, name_.c_str()) != 0) {
        Discard();
        // Set before raising, so the destructor does not discard a second time.
        committed_ = true;   // nothing left to remove
        RaiseCreateError(shownName_);
    }
    committed_ = true;
}

void WriteFileAtomic(const std::string& fileName, const void* data, size_t size)
{
    TFileReplacement file(fileName);
    // On a short write the raise leaves the replacement uncommitted, so its destructor removes the
    // temporary file and the target stays as it was.
    if (file.Stream().Write(data, static_cast<int64_t>(size)) != static_cast<int64_t>(size)) RaiseCreateError(fileName);
    file.Commit();
}

} // namespace rtl
