// Install's two archive checks under the target's letter-case rule, and the rule itself.
#include "setup/install/ArchiveClash.h"
#include "setup/install/LetterCase.h"
#include "setup/install/OwnFiles.h"

#include "common/UC_RscPack.h"
#include "tests/support/RawPack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zt_test::RawItem;
using zt_test::TempDir;

namespace {

// A pack whose packed root is "C:\src" (Key 6), with the folders after it and the items, opened.
std::unique_ptr<TRscPackCustom> OpenPack(const TempDir& tmp, const std::vector<std::string>& folders,
                                         const std::vector<RawItem>& items)
{
    zt_test::RawPack raw;
    raw.dirs.push_back({"6", "C:\\src"});
    for (const std::string& f : folders) raw.dirs.push_back({"6", "C:\\src" + f});
    raw.items = items;
    tmp.Write("data.arh", raw.Bytes());
    auto pack = TRscPackCustom::CreateFromFile(tmp / "data.arh");
    EXPECT_EQ(pack->Mode(), rpmOpenLogged);
    return pack;
}

// Sets the no-dump attribute, which the owner of a folder may set, on the folder at path; the
// error number when it cannot be set, else 0.
int SetNoDump(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) error = errno;
    flags |= FS_NODUMP_FL;
    if (error == 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
    ::close(fd);
    return error;
}

struct ClashCase {
    const char* name;
    std::vector<std::string> folders;   // relative folders as stored, after the root
    std::vector<RawItem> items;
    std::string keepingCase, ignoringCase;   // the place refused on either target; empty: none
};

} // namespace

// A file where the archive has a folder: names that differ only in letter case are one place
// on a target that ignores case, two on one that keeps cases apart.
TEST(ArchiveChecks, AFileWhereTheArchiveHasAFolder)
{
    const ClashCase cases[] = {
        {"spelt alike", {"\\x\\y"}, {{"x", 0, "f"}}, "x", "x"},
        {"the folder in capitals", {"\\X\\y"}, {{"x", 0, "f"}}, "", "x"},
        {"a file in a folder spelt otherwise", {"\\a", "\\A\\x"}, {{"x", 1, "f"}}, "", "a/x"},
        {"both spellings of the file", {"\\X\\y"}, {{"x", 0, "f"}, {"X", 0, "g"}}, "X", "x"},
        {"a longer name", {"\\x\\y"}, {{"XY", 0, "f"}, {"Y", 1, "g"}}, "", ""},
    };
    TempDir tmp;
    const std::string dest = "/apps/ZTB_1.0";
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = OpenPack(tmp, c.folders, c.items);
        for (bool ignoreCase : {false, true}) {
            const std::string& place = ignoreCase ? c.ignoringCase : c.keepingCase;
            EXPECT_EQ(ArchiveFileOnFolder(pack->ItemControl(), dest, ignoreCase), place.empty() ? "" : dest + "/" + place)
                << (ignoreCase ? "ignoring case" : "keeping case");
        }
    }
}

// An entry on a file that Install writes itself (the log, and the uninstaller's copy where the
// Windows folder lies inside the installation folder), or a file on the way to one, by the
// same rule.
TEST(ArchiveChecks, AnEntryOnAFileInstallWritesItself)
{
    const ClashCase cases[] = {
        {"the log", {}, {{"uinst.log", 0, "x"}}, "uinst.log", "uinst.log"},
        {"the log in capitals", {}, {{"UINST.LOG", 0, "x"}}, "", "UINST.LOG"},
        {"a folder in the log's place", {"\\Uinst.log"}, {}, "", "Uinst.log"},
        {"the uninstaller in another case", {"\\win"}, {{"uninstall_ztb", 1, "x"}}, "", "win/uninstall_ztb"},
        {"a file on the way to the uninstaller", {}, {{"WIN", 0, "x"}}, "", "WIN"},
        {"the log's name deeper down", {"\\help"}, {{"UINST.LOG", 1, "x"}}, "", ""},
    };
    TempDir tmp;
    const std::string dest = fs::canonical(tmp.Path()).string() + "/ZTB_1.0";
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = OpenPack(tmp, c.folders, c.items);
        for (bool ignoreCase : {false, true}) {
            const std::string& place = ignoreCase ? c.ignoringCase : c.keepingCase;
            EXPECT_EQ(ArchiveEntryOnOwnFile(pack->ItemControl(), dest, {dest + "/uinst.log", dest + "/win/Uninstall_ZTB"},
                                            ignoreCase),
                      place.empty() ? "" : dest + "/" + place)
                << (ignoreCase ? "ignoring case" : "keeping case");
        }
    }
}

// The target's rule by the kind of its file system and the case-folding attribute of its
// folder.
TEST(ArchiveChecks, TheTargetsLetterCaseRule)
{
    const struct {
        const char* name;
        unsigned long magic;
        bool caseFolding;
        bool ignores;
    } cases[] = {
        {"FAT (vfat, msdos)", 0x4D44, false, true},
        {"exFAT", 0x2011BAB0, false, true},
        {"HFS", 0x4244, false, true},
        {"HFS+", 0x482B, false, true},
        {"ext4", 0xEF53, false, false},
        {"ext4, a case-folding folder", 0xEF53, true, true},
        {"f2fs, a case-folding folder", 0xF2F52010, true, true},
        {"f2fs", 0xF2F52010, false, false},
        {"XFS", 0x58465342, false, false},
        {"btrfs", 0x9123683E, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystemIgnoresCase(c.magic, c.caseFolding), c.ignores) << c.name;

    // A folder still to be made takes the rule of the nearest one that exists, and asking
    // makes nothing. A fresh folder on the file systems a temporary folder usually lies on
    // keeps letter cases apart.
    TempDir tmp;
    EXPECT_EQ(TargetIgnoresCase(tmp / "not/yet/made"), TargetIgnoresCase(tmp.Path()));
    EXPECT_FALSE(fs::exists(tmp / "not"));
    struct statfs st;
    ASSERT_EQ(statfs(tmp.Path().c_str(), &st), 0);
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0xEF53:       // ext2, ext3, ext4
    case 0x01021994:   // tmpfs
    case 0x58465342:   // XFS
    case 0x9123683E:   // btrfs
    case 0x794C7630: {   // overlay
        EXPECT_FALSE(TargetIgnoresCase(tmp / "not/yet/made"));
        // Nor does an attribute other than case folding, one that an owner may set.
        tmp.MakeDir("no-dump");
        if (const int error = SetNoDump(tmp / "no-dump"))
            GTEST_SKIP() << "the no-dump attribute cannot be set on a folder in " << tmp.Path() << ": " << std::strerror(error);
        EXPECT_FALSE(TargetIgnoresCase(tmp / "no-dump"));
        break;
    }
    default:
        break;
    }
}
