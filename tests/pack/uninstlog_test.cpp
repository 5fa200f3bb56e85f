/*
 * Tests the uninstall log writer. Each entry kind writes a bracketed tag, a percent sign, the text
 * and CR LF, and an unknown kind writes nothing. Append mode keeps earlier lines and creates
 * missing folders, while rewrite mode starts the file empty. A log that fails to open, or one
 * opened for reading, writes nothing and creates nothing. Text holding CR, LF or NUL throws
 * ELogError, and a path that cannot be created throws EFCreateError from the constructor.
 */
#include "common/UC_UnInstall.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TUInstLog, EveryKindWritesItsTagAndCrLf)
{
    zt_test::TempDir t;
    const std::string log = t / "uinst.log";
    {
        // The block ends the log's life before the file is read back below.
        TUInstLog l(lmRewrite, log);
        ASSERT_TRUE(l.IsOpen());
        l.WriteEntry(leDelFile, "/opt/z/a.txt");
        l.WriteEntry(leDelDir, "/opt/z");
        l.WriteEntry(leDelKey, "HKEY_LM%\\SOFTWARE\\Z");
        l.WriteEntry(leDelValue, "HKEY_CU%\\Software\\Z%Name");
        l.WriteEntry(leConfirmText, "Remove?");
        l.WriteEntry(leDoneText, "");
        // This kind has no tag, and the expected file shows it wrote no line at all.
        l.WriteEntry(static_cast<TLogEntryKind>(6), "ignored");
    }
    // A percent sign inside the text is written as it stands, so only the first one after the tag
    // separates tag from text.
    EXPECT_EQ(zt_test::ReadFile(log),
              "[DelFile]%/opt/z/a.txt\r\n"
              "[DelDir]%/opt/z\r\n"
              "[DelKey]%HKEY_LM%\\SOFTWARE\\Z\r\n"
              "[DelValue]%HKEY_CU%\\Software\\Z%Name\r\n"
              "[UImes 1]%Remove?\r\n"
              "[UImes 2]%\r\n");
}

TEST(TUInstLog, AppendKeepsLinesRewriteEmpties)
{
    zt_test::TempDir t;
    // None of the folders on this path exist yet, and append mode creates them.
    const std::string log = t / "new/deeper/uinst.log";
    { TUInstLog(lmAppend, log).WriteEntry(leDelFile, "one"); }   // creates the folders
    { TUInstLog(lmAppend, log).WriteEntry(leDelFile, "two"); }
    EXPECT_EQ(zt_test::ReadFile(log), "[DelFile]%one\r\n[DelFile]%two\r\n");
    { TUInstLog(lmRewrite, log).WriteEntry(leDelDir, "three"); }
    EXPECT_EQ(zt_test::ReadFile(log), "[DelDir]%three\r\n");
}

TEST(TUInstLog, ClosedLogsTouchNothing)
{
    zt_test::TempDir t;
    for (TLogMode m : {lmRewrite, lmAppend}) {
        // An empty path never opens, and WriteEntry on a closed log returns quietly instead of
        // throwing.
        TUInstLog l(m, "");
        EXPECT_FALSE(l.IsOpen());
        l.WriteEntry(leDelFile, "x");
    }
    // Read mode on a missing file fails to open and, unlike append mode, creates no folder for it.
    TUInstLog missing(lmRead, t / "sub/uinst.log");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(rtl::DirectoryExists(t / "sub"));
    // This cast mode value opens nothing.
    TUInstLog other(static_cast<TLogMode>(7), t / "other.log");
    EXPECT_FALSE(other.IsOpen());
    // None of the failed opens above left anything in the temporary folder.
    EXPECT_TRUE(zt_test::ListTree(t.Path()).empty());

    t.Write("uinst.log", "[DelFile]%a\r\n");
    {
        TUInstLog reader(lmRead, t / "uinst.log");
        EXPECT_TRUE(reader.IsOpen());
        // A log opened for reading reports itself open but ignores the write, so the file keeps
        // its one line.
        reader.WriteEntry(leDelFile, "b");
    }
    EXPECT_EQ(t.Read("uinst.log"), "[DelFile]%a\r\n");
}

TEST(TUInstLog, TextThatWouldBreakTheLineIsRefused)
{
    zt_test::TempDir t;
    {
        TUInstLog l(lmRewrite, t / "uinst.log");
        // The third string is built with an explicit length of 3 so that its NUL byte stays inside
        // it.
        for (const std::string& bad : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)})
            EXPECT_THROW(l.WriteEntry(leDelFile, bad), rtl::ELogError);
        // The log is still usable after the refusals, and this is the only line it wrote.
        l.WriteEntry(leDelFile, "ok%with%percent");
    }
    EXPECT_EQ(t.Read("uinst.log"), "[DelFile]%ok%with%percent\r\n");
}

TEST(TUInstLog, UnwritableLogRaisesCreateError)
{
    zt_test::TempDir t;
    // A regular file stands where a folder of the log path should be, so the constructor cannot
    // create the log.
    t.Write("blocker", "a file where the folder should be");
    EXPECT_THROW(TUInstLog(lmRewrite, t / "blocker/uinst.log"), rtl::EFCreateError);
}

} // namespace
