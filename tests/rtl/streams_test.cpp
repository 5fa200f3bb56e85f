#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/NeedsRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(Streams, ExactReadsAndWritesRaiseWhenShort)
{
    zt_test::TempDir t;
    t.Write("f", "abc");
    rtl::TFileStream f(t / "f", rtl::fmOpenRead);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 3);            // Read moves what it can
    f.SetPosition(0);
    try {
        f.ReadBuffer(buf, 4);
        FAIL() << "no error";
    } catch (const rtl::EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
        EXPECT_STREQ(e.ClassName(), "EReadError");
    }
    f.SetPosition(0);
    EXPECT_NO_THROW(f.ReadBuffer(buf, 3));
    EXPECT_THROW(f.WriteBuffer("x", 1), rtl::EWriteError);   // opened for reading only

    rtl::TMemoryStream m(std::vector<uint8_t> {1, 2});
    EXPECT_THROW(m.ReadI32(), rtl::EReadError);
}

TEST(Streams, LittleEndianIntegers)
{
    rtl::TMemoryStream m;
    m.WriteU16(0xBEEF);
    m.WriteI32(-2);
    m.WriteU8(7);
    EXPECT_EQ(m.Bytes(), (std::vector<uint8_t> {0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF, 7}));
    m.SetPosition(0);
    EXPECT_EQ(m.ReadU16(), 0xBEEF);
    EXPECT_EQ(m.ReadI32(), -2);
    EXPECT_EQ(m.ReadU8(), 7);
}

TEST(Streams, OpenAndCreateErrorsNameTheFile)
{
    zt_test::TempDir t;
    struct Case {
        std::string path;
        unsigned mode;
        std::string message;
    } cases[] = {
        {t / "missing", rtl::fmOpenRead, "Cannot open file " + t / "missing"},
        {t.Path(), rtl::fmOpenRead, "Cannot open file " + t.Path()},   // a folder is not a file
        {t / "no/such/dir/f", rtl::fmCreate, "Cannot create file " + t / "no/such/dir/f"},
    };
    for (const auto& c : cases) {
        try {
            rtl::TFileStream f(c.path, c.mode);
            ADD_FAILURE() << c.path;
        } catch (const rtl::EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(Streams, NoFollowRefusesALinkAndCopyFromMovesExactCounts)
{
    zt_test::TempDir t;
    std::string big(3 * (1 << 20) + 5, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    t.Write("big", big);
    ASSERT_EQ(::symlink((t / "big").c_str(), (t / "link").c_str()), 0);
    EXPECT_THROW(rtl::TFileStream(t / "link", rtl::fmOpenRead, true), rtl::EFOpenError);
    EXPECT_THROW(rtl::TFileStream(t / "link", rtl::fmCreate, true), rtl::EFCreateError);

    rtl::TFileStream src(t / "big", rtl::fmOpenRead);
    src.SetPosition(3);
    rtl::TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(src, int64_t(big.size()) - 4), int64_t(big.size()) - 4);
    EXPECT_EQ(std::string(dst.Bytes().begin(), dst.Bytes().end()), big.substr(3, big.size() - 4));
    EXPECT_THROW(dst.CopyFrom(src, 2), rtl::EReadError);   // only one byte left

    // File to file: exact counts too, from both positions.
    src.SetPosition(10);
    {
        rtl::TFileStream out(t / "copy", rtl::fmCreate);
        out.WriteBuffer(">", 1);
        EXPECT_EQ(out.CopyFrom(src, 2 * (1 << 20)), 2 * (1 << 20));
        src.SetPosition(int64_t(big.size()) - 1);
        EXPECT_THROW(out.CopyFrom(src, 2), rtl::EReadError);
    }
    std::string copied = t.Read("copy");
    EXPECT_EQ(copied.substr(0, 1 + 2 * (1 << 20)), ">" + big.substr(10, 2 * (1 << 20)));

    rtl::TMemoryStream all;
    all.CopyFrom(src, 0);   // 0: the whole source from its start
    EXPECT_EQ(all.Bytes().size(), big.size());
}

TEST(Streams, WriteFileAtomicReplacesAndKeepsMode)
{
    zt_test::TempDir t;
    t.Write("doc", "old");
    ASSERT_EQ(::chmod((t / "doc").c_str(), 0600), 0);
    rtl::WriteFileAtomic(t / "doc", "new", 3);
    EXPECT_EQ(t.Read("doc"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((t / "doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(zt_test::ListTree(t.Path()), std::vector<std::string> {"doc"});
    EXPECT_THROW(rtl::WriteFileAtomic(t / "none/doc", "x", 1), rtl::EFCreateError);
}

TEST(Streams, WriteFileAtomicFlushesGivesUmaskModesAndSurvivesAFailedWrite)
{
    zt_test::ExpectReplacementRules([](const std::string& path) { rtl::WriteFileAtomic(path, "new content", 11); });
    zt_test::ExpectInterruptedWriteKeepsOldFile([](const std::string& path) {
        const std::string big(64 * 1024, 'b');
        rtl::WriteFileAtomic(path, big.data(), big.size());
    }, 8192);
}

// Writes a complete file that follows symbolic links, as a document is saved.
void WriteFollowingLinks(const std::string& path, const std::string& content)
{
    rtl::TFileReplacement file(path, rtl::fuKept, rtl::lrFollowLink);
    file.Stream().WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    file.Commit();
}

// What lies at the end of a test's links.
enum class End { File, Pipe, Socket, Folder };

// Makes real/doc in t as end says; a regular file holds "old".
void MakeEnd(const zt_test::TempDir& t, End end)
{
    t.MakeDir("real");
    const std::string path = t / "real/doc";
    switch (end) {
    case End::File: t.Write("real/doc", "old"); break;
    case End::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case End::Folder: t.MakeDir("real/doc"); break;
    case End::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        break;
    }
    }
}

// The kind of what lies at path, without following a link.
std::string KindAt(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    return S_ISREG(st.st_mode) ? "file" : S_ISFIFO(st.st_mode) ? "pipe" : S_ISSOCK(st.st_mode) ? "socket" : S_ISDIR(st.st_mode) ? "folder" : "other";
}

// A chain of count links in docs: doc leads to link2, ..., the last one to ../real/doc.
std::vector<std::pair<std::string, std::string>> LinkChain(int count)
{
    std::vector<std::pair<std::string, std::string>> links;
    for (int i = 1; i <= count; ++i)
        links.emplace_back(i == 1 ? "docs/doc" : "docs/link" + std::to_string(i),
                           i == count ? "../real/doc" : "link" + std::to_string(i + 1));
    return links;
}

// A file saved through a symbolic link: the file at the end of the links gets the new content,
// written beside itself, and every link stays. A relative link is read from the folder of the
// link that holds it. The links are followed as far as the system follows them in one path (40);
// a link that leads nowhere, round in a loop, further than that or to something that is no
// regular file (a pipe, a socket, a folder) is refused before anything is written, and nothing
// changes. Without following, the link itself is replaced and what it leads to is never written.
TEST(Streams, AReplacementFollowsLinksToTheirFileAndRefusesDanglingLinksAndLoops)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;   // link, its target as stored
        const char* saved;                                       // the file that gets the content
        const char* refusal;                                     // or what the error says
        End end = End::File;                                     // what real/doc is
    } cases[] = {
        {"absolute link", {{"docs/doc", "@real/doc"}}, "real/doc", nullptr},
        {"relative link", {{"docs/doc", "../real/doc"}}, "real/doc", nullptr},
        {"chain of links", {{"docs/doc", "middle"}, {"docs/middle", "../real/doc"}}, "real/doc", nullptr},
        {"chain across folders", {{"docs/doc", "sub/link"}, {"docs/sub/link", "../../real/doc"}}, "real/doc", nullptr},
        {"chain of 40 links", LinkChain(40), "real/doc", nullptr},
        {"chain of 41 links", LinkChain(41), nullptr, "round in a loop"},
        {"link to a new file", {{"docs/doc", "../real/new"}}, nullptr, "which does not exist"},
        {"link into a missing folder", {{"docs/doc", "../gone/doc"}}, nullptr, "which does not exist"},
        {"link to itself", {{"docs/doc", "doc"}}, nullptr, "round in a loop"},
        {"loop of two", {{"docs/doc", "other"}, {"docs/other", "doc"}}, nullptr, "round in a loop"},
        {"link to a named pipe", {{"docs/doc", "../real/doc"}}, nullptr, "not a regular file", End::Pipe},
        {"link to a socket", {{"docs/doc", "../real/doc"}}, nullptr, "not a regular file", End::Socket},
        {"chain to a folder", {{"docs/doc", "middle"}, {"docs/middle", "../real/doc"}}, nullptr, "not a regular file", End::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_test::TempDir t;
        MakeEnd(t, c.end);
        const std::string kind = KindAt(t / "real/doc");
        t.MakeDir("docs/sub");
        for (const auto& [link, target] : c.links) {
            const std::string stored = target[0] == '@' ? t / target.substr(1) : target;
            ASSERT_EQ(::symlink(stored.c_str(), (t / link).c_str()), 0);
        }
        const auto before = zt_test::ListTree(t.Path());
        try {
            WriteFollowingLinks(t / "docs/doc", "new");
            EXPECT_EQ(c.refusal, nullptr) << "no error";
        } catch (const rtl::EFCreateError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(t / "docs/doc"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(zt_test::ListTree(t.Path()), before);   // the links stay, no temporary file
        for (const auto& [link, target] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(t / link)) << link;
        EXPECT_EQ(KindAt(t / "real/doc"), kind);
        if (c.end == End::File) {
            EXPECT_EQ(t.Read("real/doc"), c.saved ? "new" : "old");
        }
    }

    // A named pipe that is no link's end but the name itself is replaced like a file: the
    // name is the user's choice, and a pipe holds nothing that could be lost.
    {
        zt_test::TempDir t;
        ASSERT_EQ(::mkfifo((t / "doc").c_str(), 0600), 0);
        WriteFollowingLinks(t / "doc", "new");
        EXPECT_EQ(t.Read("doc"), "new");
    }

    zt_test::TempDir t;
    t.Write("real/doc", "old");
    ASSERT_EQ(::symlink((t / "real/doc").c_str(), (t / "link").c_str()), 0);
    rtl::WriteFileAtomic(t / "link", "new", 3);
    EXPECT_FALSE(std::filesystem::is_symlink(t / "link"));
    EXPECT_EQ(t.Read("link"), "new");
    EXPECT_EQ(t.Read("real/doc"), "old");
}

// The system follows a link in a shared sticky folder (/tmp) only when it is the user's own or
// the folder's owner's, so another user cannot lead a save onto one of the user's files.
TEST(StreamsAsRoot, AReplacementDoesNotFollowAnotherUsersLinkInASharedStickyFolder)
{
    ZT_NEEDS_ROOT("only root can give a link to another user");
    zt_test::TempDir t;
    t.Write("home/.profile", "mine");
    t.MakeDir("tmp");
    ASSERT_EQ(::chmod((t / "tmp").c_str(), 01777), 0);
    ASSERT_EQ(::symlink((t / "home/.profile").c_str(), (t / "tmp/doc").c_str()), 0);
    ASSERT_EQ(::lchown((t / "tmp/doc").c_str(), zt_test::kOtherUser, zt_test::kOtherUser), 0);
    try {
        WriteFollowingLinks(t / "tmp/doc", "new");
        ADD_FAILURE() << "followed";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find("another user"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.Read("home/.profile"), "mine");
    // The user's own link there is followed.
    ASSERT_EQ(::lchown((t / "tmp/doc").c_str(), 0, 0), 0);
    WriteFollowingLinks(t / "tmp/doc", "new");
    EXPECT_EQ(t.Read("home/.profile"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(t / "tmp/doc"));
}

TEST(Streams, AScratchReplacementIsNeverFlushedYetReplacesOnlyWhenComplete)
{
    auto writeScratch = [](const std::string& path, const std::string& content) {
        rtl::TFileReplacement file(path, rtl::fuScratch);
        file.Stream().WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
        file.Commit();
    };
    zt_test::TempDir t;
    t.Write("scratch", "old");
    zt_test::TakeSyncedFiles();
    writeScratch(t / "scratch", "new");
    EXPECT_EQ(t.Read("scratch"), "new");
    EXPECT_TRUE(zt_test::TakeSyncedFiles().empty()) << "scratch was flushed";
    EXPECT_EQ(zt_test::ListTree(t.Path()), std::vector<std::string> {"scratch"});
    zt_test::ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) { writeScratch(path, std::string(64 * 1024, 'b')); },
                                                8192);
}

} // namespace
