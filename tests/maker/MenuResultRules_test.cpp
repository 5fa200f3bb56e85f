// The entry dialog's record and its checks at Ok.
#include "maker/MenuResultRules.h"
#include "menu/dinamic_menu.h"

#include <gtest/gtest.h>

using namespace maker;

namespace {

// The three text fields of a result with a defaulted ==, and a stream operator so gtest prints a
// mismatch as {caption|url|shortcut}.
struct Fields {
    std::string caption, url, shortcut;
    bool operator==(const Fields&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Fields& f)
{
    return os << "{" << f.caption << "|" << f.url << "|" << f.shortcut << "}";
}
// Copies Caption, Url and ShortCut so a whole result can be compared in one expectation.
Fields Of(const TActiveMenuResult& r) { return {r.Caption, r.Url, r.ShortCut}; }

// A fresh result is in add mode: empty fields, both kinds -1, nothing accepted and no item text.
TEST(ActiveMenuResult, CreatedForAddingWithNoKind)
{
    TActiveMenuResult r;
    EXPECT_EQ(Of(r), Fields{});
    EXPECT_EQ(r.Kind, -1);
    EXPECT_EQ(r.SelectedKind, -1);
    EXPECT_FALSE(r.Accepted);
    EXPECT_FALSE(r.NoShortCut);
    EXPECT_EQ(r.ItemText, "");
}

// Each text is set after the one before, so every field a text lacks must be cleared.
TEST(ActiveMenuResult, SetItemTextSplitsTheFieldsAndClearsThoseTheTextLacks)
{
    struct Case {
        const char* text;
        const char* itemText;
        Fields fields;
    };
    // Fields are split at byte 1 and lose their enclosing parentheses or brackets; ItemText gets
    // one trailing byte 1 unless the text is empty. In the odd case the second field "[t]" gives
    // url t, the third field x has no parentheses and gives no shortcut, and the fourth is
    // ignored.
    const Case cases[] = {
        {"Link\x01(http://x/)\x01(Ctrl+K)", "Link\x01(http://x/)\x01(Ctrl+K)\x01", {"Link", "http://x/", "Ctrl+K"}},
        {"Group", "Group\x01", {"Group", "", ""}},
        {"Page\x01(p.htm)", "Page\x01(p.htm)\x01", {"Page", "p.htm", ""}},
        {"Odd\x01[t]\x01x\x01(more)", "Odd\x01[t]\x01x\x01(more)\x01", {"Odd", "t", ""}},
        {"", "", {"", "", ""}},   // back to add mode
        {"-", "-\x01", {"-", "", ""}},
    };
    // One result serves every case in order, so each case also checks that fields set by the case
    // before are cleared, e.g. "Group" after the link case must empty the url and shortcut.
    TActiveMenuResult r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemText);
        r.SetItemText(c.text);
        EXPECT_EQ(r.ItemText, c.itemText);
        EXPECT_EQ(Of(r), c.fields);
    }
}

// Clear empties the text fields, Accepted and SelectedKind, but Kind, NoShortCut and ItemText,
// with its trailing byte 1, stay as they were.
TEST(ActiveMenuResult, ClearKeepsKindShortcutRuleAndItemText)
{
    TActiveMenuResult r;
    r.SetItemText("Link\x01(u)\x01(F2)");
    r.Kind = r.SelectedKind = ikHyperlink;
    r.Accepted = r.NoShortCut = true;
    r.Clear();
    EXPECT_EQ(Of(r), Fields{});
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.SelectedKind, -1);
    EXPECT_EQ(r.Kind, ikHyperlink);
    EXPECT_TRUE(r.NoShortCut);
    EXPECT_EQ(r.ItemText, "Link\x01(u)\x01(F2)\x01");
}

TEST(EntryChecks, OkChecksAndWhatOkMakesOfTheInput)
{
    struct Case {
        const char* name;
        TEntryInput in;   // Kind, Title, Url, ShortCutBox, NoShortCut
        const char* error;
        Fields out;
    };
    // A std::string copy of the message so its c_str can sit in the table rows next to the other
    // messages.
    const std::string bad = BadCharMessage;
    const Case cases[] = {
        {"a group", {ikMenuGroup, "Group", "", "[None]", false}, "", {"Group", "", ""}},
        {"a group ignores a target and a shortcut", {ikMenuGroup, "G", "x", "Ctrl+K", false}, "", {"G", "", ""}},
        {"no title", {ikMenuGroup, "", "", "[None]", false}, NoTitleMessage, {}},
        {"no title comes before no target", {ikHyperlink, "", "", "[None]", false}, NoTitleMessage, {}},
        {"no target", {ikLocalFile, "P", "", "[None]", false}, NoUrlMessage, {}},
        {"the bare prefix is no target", {ikHyperlink, "W", "http://", "[None]", false}, NoUrlMessage, {}},
        {"nor in capitals or secure", {ikHyperlink, "W", "HTTPS://", "[None]", false}, NoUrlMessage, {}},
        {"a target without the prefix gets it", {ikHyperlink, "W", "x.org", "F5", false}, "", {"W", "http://x.org", "F5"}},
        {"the prefix in capitals stays", {ikHyperlink, "W", "HTTP://X.ORG", "[None]", false}, "", {"W", "HTTP://X.ORG", ""}},
        {"a secure address stays", {ikHyperlink, "W", "https://x.org", "[None]", false}, "", {"W", "https://x.org", ""}},
        {"in any case", {ikHyperlink, "W", "HttpS://x.org", "[None]", false}, "", {"W", "HttpS://x.org", ""}},
        {"a local file is never prefixed", {ikLocalFile, "P", "sub\\p.htm", "Ctrl+K", false}, "", {"P", "sub\\p.htm", "Ctrl+K"}},
        {"no shortcut at the top level", {ikLocalFile, "P", "p.htm", "Ctrl+K", true}, "", {"P", "p.htm", ""}},
        {"Add becomes Add blank", {ikMenuGroup, "Add", "", "[None]", false}, "", {"Add ", "", ""}},
        {"- becomes - blank", {ikLocalFile, "-", "p", "[None]", false}, "", {"- ", "p", ""}},
        {"add stays", {ikMenuGroup, "add", "", "[None]", false}, "", {"add", "", ""}},
        {"a TAB in the title", {ikMenuGroup, "a\tb", "", "[None]", false}, bad.c_str(), {}},
        {"a CR in the title", {ikLocalFile, "a\rb", "p", "[None]", false}, bad.c_str(), {}},
        {"an LF in the target", {ikLocalFile, "P", "p\n.htm", "[None]", false}, bad.c_str(), {}},
        {"byte 1 in the title", {ikHyperlink, "a\x01(x)", "x", "[None]", false}, bad.c_str(), {}},
        {"byte 1 in the target", {ikHyperlink, "W", "http://x\x01(F2)", "[None]", false}, bad.c_str(), {}},
        {"a NUL in the title", {ikMenuGroup, std::string("T\0Lost", 6), "", "[None]", false}, bad.c_str(), {}},
        {"a NUL at the end of the target", {ikLocalFile, "P", std::string("p.htm\0", 6), "[None]", false}, bad.c_str(), {}},
        {"ESC in the title", {ikLocalFile, "a\x1b[0m", "p", "[None]", false}, bad.c_str(), {}},
        {"byte 31 in the target", {ikHyperlink, "W", "x\x1f.org", "[None]", false}, bad.c_str(), {}},
        {"DEL in the title", {ikHyperlink, "a\x7f", "x.org", "[None]", false}, bad.c_str(), {}},
        {"letters beyond ASCII and a C1 control in UTF-8 are text", {ikLocalFile, "\xc3\xb6\xc2\x85\xe2\x82\xac", "\xc3\xa9.htm", "[None]", false}, "", {"\xc3\xb6\xc2\x85\xe2\x82\xac", "\xc3\xa9.htm", ""}},
        {"a TAB in a group's hidden target is no matter", {ikMenuGroup, "G", "a\tb", "[None]", false}, "", {"G", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TEntryResult r = CheckEntryInput(c.in);
        EXPECT_EQ(r.Error, c.error);
        // The extra parentheses keep the commas of the braced Fields from splitting the macro's
        // arguments.
        EXPECT_EQ((Fields{r.Caption, r.Url, r.ShortCut}), c.out);
    }
}

} // namespace
