// The history and address-list rules, as tables of navigation sequences.
#include "browser/NavigationRules.h"

#include <gtest/gtest.h>

using namespace browser;

namespace {

// A step of a sequence: a navigation to an address, or Back / Forward as the window does
// them (a new navigation to the neighbouring history entry).
struct Step {
    enum Kind { Visit, Back, Forward } kind;
    std::string url;
};

// Holds the history list and the index of the current entry, which is -1 while the list is empty.
// Run feeds each step through the same rules the window uses.
struct History {
    rtl::TStringList list;
    int index = -1;

    void Run(const std::vector<Step>& steps)
    {
        for (const auto& s : steps) {
            // A visit records its address after RecordedUrl has applied the '@' rule. Back and
            // Forward record the neighbouring entry as a new navigation, and they are skipped
            // where CanGoBack or CanGoForward says no.
            if (s.kind == Step::Visit) RecordHistory(list, index, RecordedUrl(s.url));
            else if (s.kind == Step::Back && CanGoBack(list, index)) RecordHistory(list, index, list[index - 1]);
            else if (s.kind == Step::Forward && CanGoForward(list, index)) RecordHistory(list, index, list[index + 1]);
        }
    }
};

Step V(const char* u) { return {Step::Visit, u}; }
const Step kBack {Step::Back, ""};
const Step kForward {Step::Forward, ""};

} // namespace

TEST(NavigationRules, HistoryOverSequences)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> list;
        int index;
        bool back, forward;
    } cases[] = {
        {"empty", {}, {}, -1, false, false},
        {"first visit", {V("A")}, {"A"}, 0, false, false},
        {"three visits", {V("A"), V("B"), V("C")}, {"A", "B", "C"}, 2, true, false},
        {"back then new branch cuts the rest", {V("A"), V("B"), V("C"), kBack, V("D")}, {"A", "B", "D"}, 2, true, false},
        {"link back to a known page keeps the list", {V("A"), V("B"), V("C"), V("a")}, {"A", "B", "C"}, 0, false, true},
        {"back at the first entry does nothing", {V("A"), kBack, kBack}, {"A"}, 0, false, false},
        {"forward at the last entry does nothing", {V("A"), V("B"), kForward}, {"A", "B"}, 1, true, false},
        {"back and forward move by one", {V("A"), V("B"), V("C"), kBack, kBack, kForward}, {"A", "B", "C"}, 1, true, true},
        {"same address in other case is one entry", {V("http://x/Page"), V("HTTP://X/page")}, {"http://x/Page"}, 0, false, false},
        {"user information is dropped", {V("http://user@host/"), V("http://host/")}, {"host/", "http://host/"}, 1, true, false},
        {"new address from the middle after back twice",
         {V("A"), V("B"), V("C"), V("D"), kBack, kBack, V("E")}, {"A", "B", "E"}, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History h;
        h.Run(c.steps);
        EXPECT_EQ(h.list.Items(), c.list);
        EXPECT_EQ(h.index, c.index);
        EXPECT_EQ(CanGoBack(h.list, h.index), c.back);
        EXPECT_EQ(CanGoForward(h.list, h.index), c.forward);
    }
}

// Each typed address goes to the top. A repeat in any case moves the existing entry up and keeps
// its first spelling.
TEST(NavigationRules, AddressListMostRecentFirstEachOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::vector<std::string> list;
    } cases[] = {
        {"one", {"a.com"}, {"a.com"}},
        {"newest on top", {"a.com", "b.com", "c.com"}, {"c.com", "b.com", "a.com"}},
        {"again moves to the top", {"a.com", "b.com", "c.com", "a.com"}, {"a.com", "c.com", "b.com"}},
        {"other case is the same entry, first spelling kept", {"A.com", "b.com", "a.COM"}, {"A.com", "b.com"}},
        {"top stays top", {"a.com", "b.com", "b.com"}, {"b.com", "a.com"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rtl::TStringList list;
        for (const auto& t : c.typed) RecordAddress(list, t);
        EXPECT_EQ(list.Items(), c.list);
    }
}

TEST(NavigationRules, OnlyATextWithSomethingToLoadStartsANavigation)
{
    const struct {
        const char* address;
        bool starts;
    } cases[] = {
        {"", false}, {" ", false}, {" \t\r\n", false}, {"a.htm", true}, {"  http://host/ ", true}, {"/", true},
    };
    // Text of whitespace only, including tabs and line ends, starts nothing. Any other text does,
    // even a lone '/'.
    for (const auto& c : cases) EXPECT_EQ(StartsNavigation(c.address), c.starts) << '"' << c.address << '"';
}

TEST(NavigationRules, AtRuleAndCaption)
{
    // Everything up to and including the first '@' is removed, wherever it stands, so "@" alone
    // gives the empty string. A path without '@' is unchanged.
    EXPECT_EQ(RecordedUrl("http://user:pw@host/a@b"), "host/a@b");
    EXPECT_EQ(RecordedUrl("/opt/zt/page.htm"), "/opt/zt/page.htm");
    EXPECT_EQ(RecordedUrl("@"), "");
    // CaptionFor applies the same '@' rule to the page title before appending it to the prefix, so
    // "Mail me@Home" shows as "Home". NativeRelative turns every '\' into '/'.
    EXPECT_EQ(CaptionFor("Demo - ", "Mail me@Home"), "Demo - Home");
    EXPECT_EQ(CaptionFor("Zentrel Browser 1.0 - ", "Page"), "Zentrel Browser 1.0 - Page");
    EXPECT_EQ(NativeRelative("pages\\more\\c.htm"), "pages/more/c.htm");
}
