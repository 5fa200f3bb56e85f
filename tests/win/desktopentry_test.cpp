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
        std::string exec = DesktopExecValue(c.argv, c.codes);
        EXPECT_EQ(exec, c.exec);
        std::vector<std::string> back;
        ASSERT_TRUE(DesktopSplitExec(exec, back)) << exec;
        std::vector<std::string> want = c.argv;
        if (*c.codes) want.push_back(c.codes);
        EXPECT_EQ(back, want) << exec;
    }
    std::vector<std::string> argv;
    EXPECT_FALSE(DesktopSplitExec("\"/opt/open", argv));
}

TEST(DesktopEntry, StringValuesEscapeBackslashAndLineBreaks)
{
    EXPECT_EQ(DesktopEscapeString("C:\\dir\nnext\tx y"), "C:\\\\dir\\nnext\\tx y");
    EXPECT_EQ(DesktopEscapeString(" lead"), "\\slead");
    EXPECT_EQ(DesktopEntryText({{"Type", "Application"}, {"Name", "A"}}), "[Desktop Entry]\nType=Application\nName=A\n");
}

} // namespace
