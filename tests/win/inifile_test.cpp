/*
 * Checks rtl::TMemIniFile: reading files with mixed line ends and case-insensitive section and key
 * names, editing in memory and writing back with UpdateFile, and refusing names or values that a
 * line-based file could not hold.
 */
#include <gtest/gtest.h>

#include "platform/rtl/IniFiles.h"
#include "tests/support/TempDir.h"

namespace {

TEST(MemIniFile, ReadsAnyLineEndAndIgnoresCase)
{
    zt_test::TempDir dir;
    // Lines split on CRLF, LF and bare CR alike, and blanks around key and value are trimmed.
    dir.Write("a.ini", "; comment\r\n[Main]\r\n Key = value with blanks \r\n[other]\rx=1\ry=2\n[MAIN]\nlate=3\nkey=second\n");
    rtl::TMemIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "other"}));
    EXPECT_EQ(ini.ReadString("main", "KEY", "d"), "value with blanks");   // the first one counts
    // Names match without regard to case, so the later [MAIN] group joins Main and its key=second
    // adds no third key.
    EXPECT_EQ(ini.ReadSection("MAIN"), (std::vector<std::string>{"Key", "late"}));
    EXPECT_EQ(ini.ReadString("Other", "y", ""), "2");
    EXPECT_EQ(ini.ReadString("none", "y", "def"), "def");
    EXPECT_TRUE(ini.SectionExists("OTHER"));

    ini.WriteString("Other", "Y", "changed");
    ini.DeleteKey("other", "x");
    ini.EraseSection("main");
    ini.WriteString("New", "k", "v=w");
    // The output keeps sections in stored order with CRLF and a blank line after each; the comment
    // line is not written back, and v=w survives because only the first = separates key from
    // value.
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("a.ini"), "[other]\r\ny=changed\r\n\r\n[New]\r\nk=v=w\r\n\r\n");
    EXPECT_EQ(rtl::TMemIniFile(dir / "a.ini").ReadString("new", "K", ""), "v=w");
}

TEST(MemIniFile, RefusesWhatItCannotStore)
{
    zt_test::TempDir dir;
    rtl::TMemIniFile ini(dir / "b.ini");
    const struct {
        const char *section, *key;
        std::string value;
    } bad[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S", "k", std::string("nul\0", 4)},
        {"S", "a=b", "v"},       {"S]", "k", "v"}, {"S", "", "v"},
    };
    // Line breaks or NUL in a value, = in a key, ] in a section name and an empty key each make
    // WriteString throw, naming the file in the message.
    for (const auto& b : bad) {
        try {
            ini.WriteString(b.section, b.key, b.value);
            FAIL() << b.section << "/" << b.key;
        } catch (const rtl::EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + (dir / "b.ini"));
        }
    }
    rtl::TMemIniFile nowhere(dir / "no/such/c.ini");
    // Writing into memory succeeds even though the folder is missing; the error appears only when
    // UpdateFile writes the file.
    nowhere.WriteString("S", "k", "v");
    EXPECT_THROW(nowhere.UpdateFile(), rtl::EIniFileException);
}

} // namespace
