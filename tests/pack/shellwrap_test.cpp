/*
 * Tests three path and string helpers. JoinPath joins a folder and a name with one '/' between
 * them. TrimChars removes a set of characters from one end, or from the whole string. AddDirTree
 * appends a folder and every sub-folder under it to a THash table, keyed by table index.
 */
#include "common/UC_Classes.h"
#include "common/UC_ShellWrap.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One JoinPath case: the folder, the name and the expected result.
struct JoinCase {
    const char* dir;
    const char* name;
    const char* joined;
};

TEST(JoinPath, PutsExactlyOneDelimiterAndDropsOneTrailing)
{
    const JoinCase cases[] = {
        {"/a", "b", "/a/b"},
        {"/a/", "b", "/a/b"},
        {"/a/", "/b", "/a/b"},
        {"/a", "/b", "/a/b"},
        {"/a//", "b", "/a//b"},      // only one trailing delimiter counts
        {"/a", "//b", "/a//b"},      // only one leading delimiter is dropped
        {"/a/", "", "/a"},
        {"/a", "", "/a"},
        {"/", "", ""},               // the root alone ends in the dropped delimiter
        {"", "b", "b"},
        {"", "/b/", "b"},
        {"", "", ""},
        {"/a", "b/", "/a/b"},
        {"/a", "b//", "/a/b/"},
        {"a\\b", "c", "a\\b/c"},     // a backslash is an ordinary character here
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.dir, c.name), c.joined) << '"' << c.dir << "\" + \"" << c.name << '"';
}

// One TrimChars case: the character set, the input, the end to trim from, whether every occurrence
// is removed, and the expected result.
struct TrimCase {
    const char* chars;
    const char* s;
    bool fromRight;
    bool all;
    const char* result;
};

TEST(TrimChars, RemovesRunAtOneEndOrEveryCharacterWithAll)
{
    const TrimCase cases[] = {
        {" \"", "\" a \"", false, false, "a \""},
        {" \"", "\" a \"", true, false, "\" a"},
        {" \"", "\" \"x y\"\"", false, false, "x y\"\""},
        {"\"", "\"a\"b\"", false, true, "ab"},
        {"\"", "\"a\"b\"", true, true, "ab"},
        {"\"", "a\"\"b", false, false, "a\"\"b"},
        {"\"", "\"\"\"", false, false, ""},
        {"\"", "\"\"\"", true, false, ""},
        {"\"", "", false, true, ""},
        {"", " x ", true, true, " x "},
        {"ab", "abcab", true, false, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimChars(c.chars, c.s, c.fromRight, c.all), c.result)
            << "[" << c.chars << "] " << c.s << " right=" << c.fromRight << " all=" << c.all;
}

TEST(AddDirTree, AppendsFoldersInPreOrderKeyedByIndex)
{
    zt_test::TempDir t;
    t.MakeDir("b/y");
    t.MakeDir("a/x/deep");
    t.MakeDir(".hidden");
    t.Write("a/file.txt", "f");
    t.Write("top.txt", "t");
    ASSERT_EQ(::chmod((t / "b").c_str(), 0555), 0);   // read-only folders are entered too

    // The key of each appended entry is the entry's own index in the table, so "keep" at index 0
    // makes the root "1". Folders are visited in pre-order, sorted by name with ".hidden" first,
    // and files are not added.
    THash table(false);
    table.Add("keep", "/elsewhere");
    AddDirTree(t.Path(), table);
    std::vector<TItemsHashEntry> want = {
        {"keep", "/elsewhere"},
        {"1", t.Path()},
        {"2", t / ".hidden"},
        {"3", t / "a"},
        {"4", t / "a/x"},
        {"5", t / "a/x/deep"},
        {"6", t / "b"},
        {"7", t / "b/y"},
    };
    EXPECT_EQ(table.Items, want);
}

TEST(AddDirTree, TrailingDelimiterDoublesAndLinksAreNotEntered)
{
    zt_test::TempDir t;
    t.MakeDir("sub");
    ASSERT_EQ(::symlink(t.Path().c_str(), (t / "sub/loop").c_str()), 0);   // would recurse forever

    THash table(false);
    // A trailing '/' on the root is kept, so the sub-folder value gets "//". The symlink back to
    // the root is not followed, which leaves two entries instead of endless recursion.
    AddDirTree(t.Path() + "/", table);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetItem(1).Value, t.Path() + "//sub");

    THash missing(false);
    AddDirTree(t / "nope", missing);
    // A folder that does not exist is still appended, with key "0" as the first entry, and nothing
    // else is added.
    EXPECT_EQ(missing.Items, (std::vector<TItemsHashEntry> {{"0", t / "nope"}}));
}

} // namespace
