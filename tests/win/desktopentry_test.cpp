/*
 * Checks the desktop-entry helpers in win: building an Exec value from an argument list plus field
 * codes and splitting it back, and escaping and unescaping string values. Every Exec case is also
 * split again, so quoting and splitting must agree on each one.
 */
#include <gtest/gtest.h>

#include "platform/win/DesktopEntry.h"

using namespace win;

namespace {

TEST(DesktopEntry, ExecQuotesReservedCharactersAndPercent)
{
    const struct {
        std::vector<std::string> argv;
        const char* codes;
        const char* exec;
    } cases[] = {
        {{"/usr/bin/ZTMaker"}, "%f", "/usr/bin/ZTMaker %f"},
        {{"/opt/my apps/ZTMaker"}, "%f", "\"/opt/my apps/ZTMaker\" %f"},
        // Inside quotes " ` $ \ get a backslash; the file's string escaping doubles the
        // backslashes once more.
        {{"/opt/a \"q\" $HOME `x`/b\\c"}, "", "\"/opt/a \\\\\"q\\\\\" \\\\$HOME \\\\`x\\\\`/b\\\\\\\\c\""},
        {{"/opt/100%/Z"}, "%f", "/opt/100%%/Z %f"},
        {{"/opt/50% off/Z", "#uninstall", ""}, "", "\"/opt/50%% off/Z\" \"#uninstall\" \"\""},
    };
    for (const auto& c : cases) {
        // Arguments with blanks or reserved characters are wrapped in double quotes, and a % in a
        // path is doubled, so /opt/100%/Z becomes /opt/100%%/Z and is not read as a field code.
        std::string exec = DesktopExecValue(c.argv, c.codes);
        EXPECT_EQ(exec, c.exec);
        std::vector<std::string> back;
        ASSERT_TRUE(DesktopSplitExec(exec, back)) << exec;
        std::vector<std::string> want = c.argv;
        // Splitting returns the field codes as one extra argument, so they join the expected list
        // only when non-empty.
        if (*c.codes) want.push_back(c.codes);
        EXPECT_EQ(back, want) << exec;
    }
    std::vector<std::string> argv;
    EXPECT_FALSE(DesktopSplitExec("\"/opt/open", argv));
}

TEST(DesktopEntry, StringValuesEscapeBackslashAndLineBreaks)
{
    // Backslash, newline and tab become two-character escapes while blanks inside the text stay;
    // only a leading blank is written as \s.
    EXPECT_EQ(DesktopEscapeString("C:\\dir\nnext\tx y"), "C:\\\\dir\\nnext\\tx y");
    EXPECT_EQ(DesktopEscapeString(" lead"), "\\slead");
    // The group header comes first, then each key=value pair in the given order, every line ending
    // in a newline.
    EXPECT_EQ(DesktopEntryText({{"Type", "Application"}, {"Name", "A"}}), "[Desktop Entry]\nType=Application\nName=A\n");
}

TEST(DesktopEntry, StringValuesUnescapeAsWritten)
{
    const struct {
        const char* written;
        const char* value;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"\\slead", " lead"},
        {"a\\nb\\tc\\rd", "a\nb\tc\rd"},
        {"C:\\\\dir\\\\sub", "C:\\dir\\sub"},
        // An escaped backslash before a letter is a backslash, not the letter's escape.
        {"\\\\s\\\\n", "\\s\\n"},
        // Unknown escapes and a backslash at the end stay as they are.
        {"\\x\\;", "\\x\\;"},
        {"end\\", "end\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopUnescapeString(c.written), c.value) << c.written;
    }
    // Escaping then unescaping must return the input unchanged, including a lone backslash and a
    // trailing one.
    for (const char* value : {" lead", "/a b/back\\slash\\s/tab\there/new\nline/cr\rx", "\\", "trail\\"}) {
        EXPECT_EQ(DesktopUnescapeString(DesktopEscapeString(value)), value) << value;
    }
}

} // namespace
