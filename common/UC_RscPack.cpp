#include "UC_RscPack.h"

#include "UC_ShellWrap.h"
#include "UC_UnInstall.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderChain.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/MessageSink.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- little-endian fields

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutI32(uint8_t* p, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// ---- names and folders a pack may carry

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// One component of a path inside a pack: not empty, not "." or "..", no separator and no
// control character.
bool IsSafeName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || IsSeparator(static_cast<char>(c))) return false;
    return true;
}

// The components of a relative folder ("" for the root, else one optional leading separator
// and names joined by single separators); false when it is not of that form.
bool SplitRelFolder(std::string_view rel, std::vector<std::string>& parts)
{
    parts.clear();
    if (rel.empty()) return true;
    if (IsSeparator(rel.front())) rel.remove_prefix(1);
    size_t start = 0;
    for (size_t i = 0; i <= rel.size(); ++i) {
        if (i == rel.size() || IsSeparator(rel[i])) {
            std::string_view part = rel.substr(start, i - start);
            if (!IsSafeName(part)) return false;
            parts.emplace_back(part);
            start = i + 1;
        }
    }
    return true;
}

std::string NativeRelFolder(std::string rel)
{
    for (char& c : rel)
        if (c == RscPackStoredDelim) c = PathDelim;
    return rel;
}

// A directory-table Key: decimal digits only, short enough to hold a position.
bool ParseKey(const std::string& key, size_t& value)
{
    if (key.empty() || key.size() > 9) return false;
    value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + size_t(c - '0');
    }
    return true;
}

size_t KeyOf(const TItemsHashEntry& e)
{
    size_t k = 0;
    if (!ParseKey(e.Key, k)) rtl::RaiseConvertError(e.Key);
    return k;
}

[[noreturn]] void Damaged(const std::string& fileName, const std::string& why)
{
    throw rtl::EPackError("The resource pack " + fileName + " is damaged: " + why);
}

// ---- descriptors for extraction

[[noreturn]] void ThroughLink(const std::string& target, const std::string& link)
{
    throw rtl::EPathError("Cannot create " + target + ": the path leads through the symbolic link " + link);
}

// Opens the folder parts below the folder baseFd, creating missing ones when create is set.
// An existing symbolic link on the way raises EPathError; other failures give an invalid
// descriptor.
rtl::TFd OpenDestFolder(int baseFd, const std::string& basePath, const std::vector<std::string>& parts, bool create,
                        const std::string& target)
{
    rtl::TFolderChainStop stop;
    rtl::TFd folder = rtl::OpenFolderChain(baseFd, parts, create ? unsigned(rtl::fcCreate) : 0u, &stop);
    if (!folder.Valid() && stop.Link) {
        std::string shown = basePath;
        for (size_t i = 0; i <= stop.Index && i < parts.size(); ++i) shown = JoinPath(shown, parts[i]);
        ThroughLink(target, shown);
    }
    return folder;
}

} // namespace

// ---- records

std::array<uint8_t, TRscPackHeader::SizeOf> TRscPackHeader::ToBytes() const
{
    std::array<uint8_t, SizeOf> b {};
    PutU16(&b[0], Sign);
    b[2] = Mode;
    Date.Put(&b[3]);
    Password.Put(&b[14]);
    Time.Put(&b[45]);
    b[54] = Spare[0];
    b[55] = Spare[1];
    PutI32(&b[56], DirPos);
    PutI32(&b[60], CountPos);
    PutI32(&b[64], DataPos);
    return b;
}

TRscPackHeader TRscPackHeader::FromBytes(const uint8_t* p)
{
    TRscPackHeader h;
    h.Sign = GetU16(p);
    h.Mode = p[2];
    h.Date.Get(p + 3);
    h.Password.Get(p + 14);
    h.Time.Get(p + 45);
    h.Spare = {p[54], p[55]};
    h.DirPos = GetI32(p + 56);
    h.CountPos = GetI32(p + 60);
    h.DataPos = GetI32(p + 64);
    return h;
}

void TRscPackItem::ToBytes(uint8_t* p) const
{
    Name.Put(p);
    std::memcpy(p + 85, Spare.data(), 3);
    PutI32(p + 88, DirIndex);
    PutI32(p + 92, Number);
    PutI32(p + 96, Size);
    PutI32(p + 100, Offset);
}

TRscPackItem TRscPackItem::FromBytes(const uint8_t* p)
{
    TRscPackItem it;
    it.Name.Get(p);
    std::memcpy(it.Spare.data(), p + 85, 3);
    it.DirIndex = GetI32(p + 88);
    it.Number = GetI32(p + 92);
    it.Size = GetI32(p + 96);
    it.Offset = GetI32(p + 100);
    return it;
}

// ---- TRscPackCustom

TRscPackCustom::TRscPackCustom(TRscPackProgressEvent OnProgress)
    : itemControl_(std::make_unique<TRscPackItemControl>(*this)), onProgress_(std::move(OnProgress))
{
}

TRscPackCustom::~TRscPackCustom() { Clear(); }

void TRscPackCustom::SetItemControl(std::unique_ptr<TRscPackItemControl> ItemControl)
{
    itemControl_ = std::move(ItemControl);
}

void TRscPackCustom::GetPassword(bool, std::string&) {}
void TRscPackCustom::TransformPassword(const std::string&, std::string&) {}

void TRscPackCustom::DoProgress(const std::string& FileName, double Fraction)
{
    if (onProgress_) onProgress_(FileName, Fraction);
}

void TRscPackCustom::Clear()
{
    itemControl_->Clear();
    mode_ = rpmIdle;
    header_ = TRscPackHeader();
    stream_.reset();
}

void TRscPackCustom::SaveToFile(const std::string& FileName)
{
    if (mode_ != rpmBuildLogged && mode_ != rpmBuild) return;
    // Everything that could make the file unfaithful is refused before it is touched.
    const std::string check = StorableCheckText("Cannot write " + FileName);

    // The pack is written beside FileName and takes its place only when it is complete, so a
    // write that fails on the way keeps an old file as it was.
    {
        rtl::TFileReplacement replacement(FileName);
        WritePack(replacement.Stream(), check);
        replacement.Commit();
    }
    Clear();
}

void TRscPackCustom::SaveToStream(rtl::TStream& Stream)
{
    if (mode_ != rpmBuildLogged && mode_ != rpmBuild) return;
    const std::string check = StorableCheckText("Cannot write the pack");
    WritePack(Stream, check);
    Clear();
}

std::string TRscPackCustom::StorableCheckText(const std::string& Refusal)
{
    std::string password, check;
    GetPassword(true, password);
    TransformPassword(password, check);
    if (check.size() > RscPackPasswordWidth) throw rtl::EPackError(Refusal + ": the password is longer than 30 bytes");
    itemControl_->CheckStorable();
    return check;
}

void TRscPackCustom::WritePack(rtl::TStream& Stream, const std::string& Check)
{
    time_t now = rtl::Now();
    header_.Sign = RscPackSign;
    header_.Date.Assign(rtl::ShortDateText(now));
    header_.Password.Assign(Check);
    header_.Time.Assign(rtl::LongTimeText(now));
    Stream.SetPosition(TRscPackHeader::SizeOf);
    itemControl_->SaveToStream(Stream);
    Stream.SetPosition(0);
    header_.Mode = mode_ == rpmBuildLogged ? rpmOpenLogged : rpmOpen;
    auto bytes = header_.ToBytes();
    Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TRscPackCustom::LoadFromFile(const std::string& FileName)
{
    if (!rtl::FileExists(FileName)) return;
    Clear();
    stream_ = std::make_unique<rtl::TFileStream>(FileName, rtl::fmOpenRead);
    std::array<uint8_t, TRscPackHeader::SizeOf> raw {};
    int64_t got = stream_->Read(raw.data(), static_cast<int64_t>(raw.size()));
    header_ = TRscPackHeader::FromBytes(raw.data());

    // The password test comes before the sign test, as the format has it.
    if (header_.Password.Length != 0) {
        std::string password, check;
        GetPassword(false, password);
        TransformPassword(password, check);
        if (header_.Password.Text() != check) {
            rtl::ShowMessageBox("Password wrong");
            Clear();
            return;
        }
    }
    // Not a pack at all: passed over without a word.
    if (got < 2 || header_.Sign != RscPackSign) {
        Clear();
        return;
    }
    // A pack with a valid sign must hold together before anything can be extracted.
    try {
        if (got < static_cast<int64_t>(TRscPackHeader::SizeOf)) Damaged(FileName, "it ends inside the header");
        if (!header_.Date.Valid() || !header_.Password.Valid() || !header_.Time.Valid())
            Damaged(FileName, "a header text is longer than its field");
        itemControl_->LoadFromStream(*stream_);
        itemControl_->Validate(stream_->Size());
    } catch (const rtl::EPackError&) {
        Clear();
        throw;
    } catch (const rtl::EReadError&) {
        Clear();
        Damaged(FileName, "it ends before its directory table is complete");
    }
    mode_ = header_.Mode;
}

void TRscPackCustom::ExtractTo(const std::string& DestDir, const std::string& LogFile)
{
    if (mode_ == rpmOpenLogged || mode_ == rpmOpen) itemControl_->ExtractAll(DestDir, LogFile);
}

// ---- TRscPackItemControl

TRscPackItemControl::TRscPackItemControl(TRscPackCustom& Owner) : owner_(Owner) {}

TRscPackItemControl::~TRscPackItemControl() = default;

void TRscPackItemControl::Clear()
{
    items_.clear();
    counter_ = 0;
    dirs_.Clear();
    unstorable_.clear();
}

std::string TRscPackItemControl::RelativeFolder(int Index) const
{
    TItemsHashEntry e = dirs_.GetItem(Index);
    size_t k = KeyOf(e);
    return k >= e.Value.size() ? std::string() : e.Value.substr(k, RscPackMaxRelDir);
}

std::string TRscPackItemControl::DestFolder(const std::string& DestDir, int Index) const
{
    return JoinPath(DestDir, NativeRelFolder(RelativeFolder(Index)));
}

std::string TRscPackItemControl::SourceFolder(int Index) const
{
    TItemsHashEntry e = dirs_.GetItem(Index);
    size_t k = std::min(KeyOf(e), e.Value.size());
    return e.Value.substr(0, k) + NativeRelFolder(e.Value.substr(k));
}

void TRscPackItemControl::AddDir(const std::string& Dir, bool Recursive)
{
    TRscPackMode mode = owner_.Mode();
    if ((mode != rpmBuildLogged && mode != rpmBuild) || Dir.empty()) return;
    const std::string keyText = std::to_string(Dir.size());
    const int first = dirs_.Count();
    if (Recursive) AddDirTree(Dir, dirs_);
    else dirs_.Add(std::to_string(dirs_.Count()), Dir);

    for (int b = first; b < dirs_.Count(); ++b) {
        const std::string folder = dirs_.GetItem(b).Value;
        // Below the root the folder is stored with '\' between names; a name that holds '\'
        // or a control character cannot be carried and makes the save fail.
        const size_t cut = std::min(Dir.size(), folder.size());
        std::string rel = folder.substr(cut);
        size_t start = 0;
        for (size_t i = 0; i <= rel.size(); ++i) {
            if (i == rel.size() || rel[i] == PathDelim) {
                if (i > start && !IsSafeName(std::string_view(rel).substr(start, i - start)))
                    unstorable_.push_back("the folder " + folder + " has a name that cannot be stored in a pack");
                start = i + 1;
            }
        }
        // A reader keeps only the first 300 bytes of a relative folder: a deeper folder
        // would come back somewhere else, or not at all.
        if (rel.size() > RscPackMaxRelDir)
            unstorable_.push_back("the folder " + folder + " lies more than 300 bytes below " + Dir);
        for (char& c : rel)
            if (c == PathDelim) c = RscPackStoredDelim;
        dirs_.SetItem(b, {keyText, folder.substr(0, cut) + rel});

        for (const auto& r : rtl::FindAll(JoinPath(folder, "*.*"), rtl::faAnyFile)) {
            if (r.Name == "." || r.Name == "..") continue;
            if (r.Attr & rtl::faDirectory) continue;
            const std::string path = JoinPath(folder, r.Name);
            // Only regular files (or links to them) are packed: a pipe or device would block
            // or never end, and a link to a folder is not a file.
            if (!rtl::FileExists(path)) continue;
            TRscPackItem item;
            item.Name.Assign(r.Name);
            if (r.Name.size() > RscPackNameWidth) {
                rtl::ShowMessageBox("file name to long");
                unstorable_.push_back("the file name " + path + " is longer than 84 bytes");
            } else if (!IsSafeName(r.Name)) {
                unstorable_.push_back("the file name " + path + " cannot be stored in a pack");
            }
            item.Number = NextNumber();
            item.DirIndex = b;
            AppendItem(item);
        }
    }
}

void TRscPackItemControl::CheckStorable() const
{
    if (!unstorable_.empty()) throw rtl::EPackError("Cannot write the pack: " + unstorable_.front());
    // The table's stream form counts and lengths are 16-bit.
    if (dirs_.Count() > 0xFFFF) rtl::RaiseRangeError();
    for (const auto& e : dirs_.Items)
        if (e.Key.size() > 0xFFFF || e.Value.size() > 0xFFFF) rtl::RaiseRangeError();
    // Every position is a signed 32-bit number.
    int64_t total = TRscPackHeader::SizeOf + dirs_.StreamSize() + 4 + int64_t(TRscPackItem::SizeOf) * int64_t(items_.size());
    for (size_t i = 0; i < items_.size() && total <= INT32_MAX; ++i) {
        struct stat st {};
        std::string src = JoinPath(SourceFolder(items_[i].DirIndex), items_[i].Name.Text());
        if (::stat(src.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
    }
    if (total > INT32_MAX) throw rtl::EPackError("Cannot write the pack: it would be larger than 2 GiB");
}

void TRscPackItemControl::SaveToStream(rtl::TStream& Stream)
{
    TRscPackHeader& h = owner_.Header();
    const int n = static_cast<int>(items_.size());
    h.DirPos = static_cast<int32_t>(Stream.Position());
    dirs_.SaveToStream(Stream);
    h.CountPos = static_cast<int32_t>(Stream.Position());
    Stream.SetPosition(int64_t(h.CountPos) + 4 + int64_t(TRscPackItem::SizeOf) * n);
    h.DataPos = static_cast<int32_t>(Stream.Position());
    if (n > 0) items_[0].Offset = h.DataPos;
    for (int i = 0; i < n; ++i) {
        if (i > 0) items_[i].Offset = items_[i - 1].Offset + items_[i - 1].Size;
        PackItem(i, Stream);
        owner_.DoProgress(items_[i].Name.Text(), double(i) / double(n));
    }
    Stream.SetPosition(h.CountPos);
    std::vector<uint8_t> records(4 + TRscPackItem::SizeOf * size_t(n));
    PutI32(records.data(), n);
    for (int i = 0; i < n; ++i) items_[i].ToBytes(records.data() + 4 + TRscPackItem::SizeOf * size_t(i));
    Stream.WriteBuffer(records.data(), static_cast<int64_t>(records.size()));
}

void TRscPackItemControl::PackItem(int Index, rtl::TStream& Stream)
{
    TRscPackItem& item = items_[static_cast<size_t>(Index)];
    const std::string src = JoinPath(SourceFolder(item.DirIndex), item.Name.Text());
    item.Size = 0;
    if (!rtl::FileExists(src)) return;
    rtl::TFileStream in(src, rtl::fmOpenRead);
    int64_t size = in.Size();
    // A file that grew since the check must not push a position past 2 GiB.
    if (int64_t(item.Offset) + size > INT32_MAX) throw rtl::EPackError("Cannot write the pack: it would be larger than 2 GiB");
    item.Size = static_cast<int32_t>(size);
    if (size > 0) Stream.CopyFrom(in, size);
}

void TRscPackItemControl::LoadFromStream(rtl::TFileStream& Stream)
{
    const std::string& name = Stream.FileName();
    const int64_t fileSize = Stream.Size();
    dirs_.LoadFromStream(Stream);
    const TRscPackHeader& h = owner_.Header();
    if (h.CountPos < 0 || int64_t(h.CountPos) + 4 > fileSize) Damaged(name, "the item count lies outside the file");
    Stream.SetPosition(h.CountPos);
    int32_t n = Stream.ReadI32();
    if (n < 0 || int64_t(h.CountPos) + 4 + int64_t(TRscPackItem::SizeOf) * n > fileSize)
        Damaged(name, "the item count does not fit the file");
    std::vector<uint8_t> records(TRscPackItem::SizeOf * size_t(n));
    Stream.ReadBuffer(records.data(), static_cast<int64_t>(records.size()));
    items_.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) items_[size_t(i)] = TRscPackItem::FromBytes(records.data() + TRscPackItem::SizeOf * size_t(i));
}

void TRscPackItemControl::Validate(int64_t FileSize) const
{
    const std::string name = owner_.Stream() ? owner_.Stream()->FileName() : std::string();
    std::vector<std::string> parts;
    for (int b = 0; b < dirs_.Count(); ++b) {
        const TItemsHashEntry& e = dirs_.Items[size_t(b)];
        size_t k = 0;
        if (!ParseKey(e.Key, k) || k > e.Value.size())
            Damaged(name, "folder entry " + std::to_string(b) + " has an invalid key");
        if (!SplitRelFolder(RelativeFolder(b), parts))
            Damaged(name, "folder entry " + std::to_string(b) + " names a folder outside the destination or an invalid name");
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const TRscPackItem& it = items_[i];
        const std::string which = "item " + std::to_string(i);
        if (!it.Name.Valid()) Damaged(name, which + " has a name longer than its field");
        if (!IsSafeName(it.Name.Text())) Damaged(name, which + " has an invalid name");
        if (it.DirIndex < 0 || it.DirIndex >= dirs_.Count()) Damaged(name, which + " names a folder that is not in the table");
        if (it.Size < 0 || it.Offset < 0 || int64_t(it.Offset) + it.Size > FileSize)
            Damaged(name, which + " has data outside the file");
    }
    // Items whose data overlap would let a small file write without end; the writer puts
    // them back to back, in item order, right after the records.
    int64_t next = int64_t(owner_.Header().CountPos) + 4 + int64_t(TRscPackItem::SizeOf) * int64_t(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Offset != next)
            Damaged(name, "the data of item " + std::to_string(i) + " does not follow the data before it");
        next += items_[i].Size;
    }
}

void TRscPackItemControl::ExtractAll(const std::string& DestDir, const std::string& LogFile)
{
    TUInstLog log(lmAppend, LogFile);
    ExtractWithLog(DestDir, owner_.Mode() == rpmOpenLogged ? &log : nullptr);
}

void TRscPackItemControl::ExtractWithLog(const std::string& DestDir, TUInstLog* Log)
{
    // A pack without folders creates nothing, not even DestDir.
    if (dirs_.Count() == 0) return;
    const std::string base = DestDir.empty() ? std::string(".") : DestDir;
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    rtl::TFd baseFd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    std::vector<std::string> parts;
    for (int b = 0; b < dirs_.Count(); ++b) {
        const std::string folder = DestFolder(DestDir, b);
        // A folder that cannot be made is not reported here; its first file fails.
        if (baseFd.Valid() && SplitRelFolder(RelativeFolder(b), parts))
            OpenDestFolder(baseFd.Get(), DestDir, parts, true, folder);
        if (Log) Log->WriteEntry(leDelDir, folder);
    }

    const size_t n = items_.size();
    int openIndex = -1;
    rtl::TFd dirFd;
    for (size_t i = 0; i < n; ++i) {
        const TRscPackItem& item = items_[i];
        const std::string name = item.Name.Text();
        const std::string fileName = JoinPath(DestFolder(DestDir, item.DirIndex), name);
        if (item.DirIndex != openIndex) {
            dirFd.Reset();
            openIndex = item.DirIndex;
            if (baseFd.Valid() && SplitRelFolder(RelativeFolder(item.DirIndex), parts))
                dirFd = OpenDestFolder(baseFd.Get(), DestDir, parts, false, fileName);
        }
        if (!dirFd.Valid() || !IsSafeName(name)) rtl::RaiseCreateError(fileName);
        // What lies at the file's place already is never written into: a regular file (a hard
        // link to another file included) is replaced by a new file, a symbolic link or
        // anything else is refused.
        struct stat st {};
        if (::fstatat(dirFd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) ThroughLink(fileName, fileName);
            if (!S_ISREG(st.st_mode)) rtl::RaiseCreateError(fileName);
        }
        {   // the new file takes its place only when complete, and before it is logged and
            // reported; a file whose data fails midway is removed
            rtl::TFileReplacement out(dirFd.Get(), name, fileName, 0666);
            if (item.Size != 0) ExtractItem(static_cast<int>(i), &out.Stream());
            out.Commit();
        }
        if (Log) Log->WriteEntry(leDelFile, fileName);
        owner_.DoProgress(name, double(i) / double(n));
    }
}

void TRscPackItemControl::ExtractItem(int Index, rtl::TStream* Dest)
{
    if (Index < 0 || size_t(Index) >= items_.size() || !Dest || !owner_.Stream()) return;
    const TRscPackItem& item = items_[size_t(Index)];
    if (item.Size <= 0) return;
    owner_.Stream()->SetPosition(item.Offset);
    Dest->CopyFrom(*owner_.Stream(), item.Size);
}

bool HasRscPackSign(const std::string& FileName)
{
    std::FILE* f = std::fopen(FileName.c_str(), "rb");
    if (!f) return false;
    unsigned char sign[2] = {0, 0};
    const bool read = std::fread(sign, 1, 2, f) == 2;
    std::fclose(f);
    return read && sign[0] + 256 * sign[1] == RscPackSign;
}
