// The resource pack: one file holding folder trees. Layout, all integers little-endian:
//   0        68-byte header (TRscPackHeader)
//   68       directory table, a THash in its stream form; one entry per packed folder, Key =
//            the length of the packed root's path as decimal text, Value = the folder's path
//            when packed; the part of Value after Key characters is the folder relative to
//            the root and uses '\' between folders
//   CountPos 32-bit item count n, then n records of 104 bytes (TRscPackItem)
//   DataPos  the items' data back to back, in item order
// TRscPackCustom is the pack as a whole (header, mode, the open file, progress and the two
// password hooks); TRscPackItemControl holds the table and the records and does the work.
#pragma once
#include "UC_Classes.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TUInstLog;
class TRscPackItemControl;

// Pack mode: 0 idle, 1 or 2 building (the file gets 3 or 4), 3 or 4 opened from a file whose
// header holds that value (3: extraction logs what it creates).
using TRscPackMode = uint8_t;
inline constexpr TRscPackMode rpmIdle = 0;
inline constexpr TRscPackMode rpmBuildLogged = 1;
inline constexpr TRscPackMode rpmBuild = 2;
inline constexpr TRscPackMode rpmOpenLogged = 3;
inline constexpr TRscPackMode rpmOpen = 4;

inline constexpr uint16_t RscPackSign = 101;
inline constexpr size_t RscPackNameWidth = 84;
inline constexpr size_t RscPackPasswordWidth = 30;
inline constexpr size_t RscPackMaxRelDir = 300;   // a relative folder is read cut to this
inline constexpr char RscPackStoredDelim = '\\';

// Whether a file begins with a resource pack's sign (a document once unscrambled); False for a
// file that is missing, unreadable or shorter than the sign.
bool HasRscPackSign(const std::string& FileName);

// A fixed-width short string: a length byte, then Width bytes of characters. The length byte
// is kept as read, so a reader can tell a damaged field.
template <size_t Width>
struct TShortString {
    static constexpr size_t SizeOf = Width + 1;
    uint8_t Length = 0;
    std::array<char, Width> Chars {};

    std::string Text() const { return std::string(Chars.data(), std::min<size_t>(Length, Width)); }
    bool Valid() const { return Length <= Width; }
    // Stores s cut to Width characters; the bytes after the last one are zero.
    void Assign(const std::string& s)
    {
        Chars.fill(0);
        Length = static_cast<uint8_t>(std::min(s.size(), Width));
        std::memcpy(Chars.data(), s.data(), Length);
    }
    void Put(uint8_t* p) const
    {
        p[0] = Length;
        std::memcpy(p + 1, Chars.data(), Width);
    }
    void Get(const uint8_t* p)
    {
        Length = p[0];
        std::memcpy(Chars.data(), p + 1, Width);
    }
};

struct TRscPackHeader {
    static constexpr size_t SizeOf = 68;
    uint16_t Sign = 0;
    uint8_t Mode = 0;
    TShortString<10> Date;
    TShortString<RscPackPasswordWidth> Password;
    TShortString<8> Time;
    std::array<uint8_t, 2> Spare {};
    int32_t DirPos = 0;
    int32_t CountPos = 0;
    int32_t DataPos = 0;

    std::array<uint8_t, SizeOf> ToBytes() const;
    static TRscPackHeader FromBytes(const uint8_t* p);
};

struct TRscPackItem {
    static constexpr size_t SizeOf = 104;
    TShortString<RscPackNameWidth> Name;
    std::array<uint8_t, 3> Spare {};
    int32_t DirIndex = 0;
    int32_t Number = 0;
    int32_t Size = 0;
    int32_t Offset = 0;

    void ToBytes(uint8_t* p) const;
    static TRscPackItem FromBytes(const uint8_t* p);
};

// Progress: the item's name and its index divided by the number of items.
using TRscPackProgressEvent = std::function<void(const std::string& FileName, double Fraction)>;

class TRscPackCustom {
public:
    explicit TRscPackCustom(TRscPackProgressEvent OnProgress = {});
    virtual ~TRscPackCustom();
    TRscPackCustom(const TRscPackCustom&) = delete;
    TRscPackCustom& operator=(const TRscPackCustom&) = delete;

    // A new pack of class TPack, opened from FileName.
    template <class TPack = TRscPackCustom>
    static std::unique_ptr<TPack> CreateFromFile(const std::string& FileName, TRscPackProgressEvent OnProgress = {})
    {
        auto pack = std::make_unique<TPack>(std::move(OnProgress));
        pack->LoadFromFile(FileName);
        return pack;
    }

    // The password hooks: empty here, so every pack written has an empty password field and
    // a pack whose field is set is refused.
    virtual void GetPassword(bool ForWriting, std::string& Password);
    virtual void TransformPassword(const std::string& Password, std::string& Result);

    void SetMode(TRscPackMode Mode) { mode_ = Mode; }
    TRscPackMode Mode() const { return mode_; }
    void DoProgress(const std::string& FileName, double Fraction);

    // Writes the pack built in mode 1 or 2, then clears the object. Before anything is
    // written it refuses (EPackError, or ERangeError for the table's 16-bit limits) a pack it
    // cannot store faithfully: a name cut to 84 bytes, a name or folder that the format
    // cannot carry, a folder more than 300 bytes below its root, a file past 2 GiB, a
    // password check text longer than 30 bytes. The file is replaced only once it is
    // complete and flushed to disk, so a failed write keeps an old file as it was; a new
    // file gets the mode the umask gives, a rewritten one keeps its mode.
    void SaveToFile(const std::string& FileName);
    // The same pack written into Stream instead, from its first byte (the positions in a pack
    // count from there), with the same refusals before anything is written; the caller puts
    // the stream's file in place. Then clears the object. Nothing in modes 0, 3 and 4.
    void SaveToStream(rtl::TStream& Stream);

    // Opens a pack; afterwards Mode() is the header's mode, or 0 when the file was refused.
    // A missing file changes nothing. A password field that does not match shows "Password
    // wrong"; a file without the pack's sign is passed over silently. A file with the sign
    // that fails any check of its structure raises EPackError; in every refusal the object is
    // idle and nothing has been written.
    void LoadFromFile(const std::string& FileName);

    // In modes 3 and 4 writes every folder and file under DestDir; otherwise nothing.
    void ExtractTo(const std::string& DestDir, const std::string& LogFile);

    // Back to idle: no items, no folders, mode 0, header zero, the file closed.
    void Clear();

    TRscPackHeader& Header() { return header_; }
    const TRscPackHeader& Header() const { return header_; }
    TRscPackItemControl& ItemControl() { return *itemControl_; }
    rtl::TFileStream* Stream() { return stream_.get(); }

protected:
    // For a build whose item part extracts in its own way; call from the constructor.
    void SetItemControl(std::unique_ptr<TRscPackItemControl> ItemControl);

private:
    // The password check text to store, after every refusal of CheckStorable; a refusal's
    // message begins with Refusal.
    std::string StorableCheckText(const std::string& Refusal);
    // Header, table, records and data into Stream from its first byte; the header last.
    void WritePack(rtl::TStream& Stream, const std::string& Check);

    TRscPackHeader header_;
    TRscPackMode mode_ = rpmIdle;
    std::unique_ptr<TRscPackItemControl> itemControl_;
    std::unique_ptr<rtl::TFileStream> stream_;
    TRscPackProgressEvent onProgress_;
};

class TRscPackItemControl {
public:
    explicit TRscPackItemControl(TRscPackCustom& Owner);
    virtual ~TRscPackItemControl();
    TRscPackItemControl(const TRscPackItemControl&) = delete;
    TRscPackItemControl& operator=(const TRscPackItemControl&) = delete;

    int NextNumber() { return ++counter_; }
    void AppendItem(const TRscPackItem& Item) { items_.push_back(Item); }

    // Building (modes 1 and 2): adds Dir (with Recursive its whole tree) and the files in it.
    // A name longer than 84 bytes shows "file name to long" and is kept cut; the save
    // then fails. Entries that are neither regular files nor links to them are passed over.
    void AddDir(const std::string& Dir, bool Recursive);
    // Writes table, room for count and records, the data, then count and records, and sets
    // the owner's header positions.
    void SaveToStream(rtl::TStream& Stream);
    // Copies the data of item Index to Stream at its position and sets the item's Size.
    void PackItem(int Index, rtl::TStream& Stream);

    // Reading: the table from the stream's position, then the count and the records at the
    // owner's CountPos. Values that cannot fit the file raise EPackError.
    void LoadFromStream(rtl::TFileStream& Stream);
    // Extracts every folder and file under DestDir, logging them (mode 3) to LogFile.
    virtual void ExtractAll(const std::string& DestDir, const std::string& LogFile);
    // Folders in table order, then files in item order; each written folder and file is
    // recorded in Log when one is given. Never writes into what is already there: an
    // existing file is replaced by a new one, an existing symbolic link raises EPathError.
    // Every file written is a new one with the mode the umask leaves of 0666.
    // A file whose data cannot be written completely leaves nothing behind (a file that was
    // there keeps its content) and is not recorded.
    void ExtractWithLog(const std::string& DestDir, TUInstLog* Log);
    // Copies item Index's data from the owner's open file into Dest at Dest's position.
    void ExtractItem(int Index, rtl::TStream* Dest);
    void Clear();

    // The relative folder of table entry Index as stored (cut to 300 bytes).
    std::string RelativeFolder(int Index) const;
    // Where entry Index is placed under DestDir: JoinPath with the folder made native.
    std::string DestFolder(const std::string& DestDir, int Index) const;
    // The folder that entry Index was packed from (while building).
    std::string SourceFolder(int Index) const;

    TRscPackCustom& Owner() { return owner_; }
    const std::vector<TRscPackItem>& Items() const { return items_; }
    std::vector<TRscPackItem>& Items() { return items_; }
    THash& Dirs() { return dirs_; }
    const THash& Dirs() const { return dirs_; }
    int Counter() const { return counter_; }

    // Why the pack being built cannot be written (empty when it can).
    const std::vector<std::string>& Unstorable() const { return unstorable_; }
    // Checks the table and records just read against a file of FileSize bytes. The items'
    // data must lie as the writer lays it out: the first right after the records, each next
    // one right after the one before, so no byte of the file is extracted twice.
    void Validate(int64_t FileSize) const;
    // Checks, before anything is written, that the pack being built can be stored.
    void CheckStorable() const;

private:
    TRscPackCustom& owner_;
    std::vector<TRscPackItem> items_;
    THash dirs_ {false};
    int counter_ = 0;
    std::vector<std::string> unstorable_;
};
