/*
 * Tests TRegistry against the store files that each test's environment keeps under its own folder,
 * one file per root key. A TRegistry opens a key by a backslash path, then reads, writes and
 * deletes values of that key. The path is relative to the open key unless it starts with a
 * backslash. A second object on the same root sees what the first one wrote. The cases cover value
 * round trips, ASCII case folding, key paths, deletes, error texts, two writers in two processes,
 * damaged or non-regular store files, the key depth limit and freeing a very deep RegKey tree.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"
#include "tests/support/WinTestEnv.h"

using namespace win;

namespace {

// A store whose one key is nested depth levels deep.
std::string DeepStore(size_t depth)
{
    // Builds a store text with one key line naming depth quoted "k" levels, then one string value.
    // For example, depth 2 gives the header, then key "k" "k", then string "x" "y": a key two
    // levels down holding value x.
    std::string text = "ZENTREL-REGISTRY 1\nkey";
    for (size_t i = 0; i < depth; ++i) text += " \"k\"";
    return text + "\nstring \"x\" \"y\"\n";
}

class RegistryTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own environment; FileName
    // shows the store files lie in its folder.
    zt_test::WinTestEnv env;
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheStoreFile)
{
    // The NUL is appended as a char because a string literal passed to std::string stops at its
    // first NUL. The quotes, backslash, CR LF, tab, control byte and non-ASCII byte must all
    // survive a write and a read back.
    const std::string kText = std::string("a \"quoted\" \\ line\r\nwith\ttab, ") + '\0' + " NUL, \x01 byte, = sign \xE9";
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("Software\\Zentrel\\Test", true));
        // The empty name stands for the key's default value.
        reg.WriteString("", "default");
        reg.WriteString("Text", kText);
        reg.WriteInteger("Count", -42);
        // An empty value still exists. A missing value also reads as "", so only ValueExists tells
        // the two apart.
        reg.WriteString("Empty", "");
    }
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("Software\\Zentrel\\Test", false));
    EXPECT_EQ(reg.ReadString(""), "default");
    EXPECT_EQ(reg.ReadString("Text"), kText);
    EXPECT_EQ(reg.ReadInteger("Count"), -42);
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_FALSE(reg.ValueExists("Missing"));
    // Names come back in the order they were first written, with the default value's empty name
    // included.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"", "Text", "Count", "Empty"}));

    // Each root key has its own file; the other roots do not see the key.
    TRegistry lm(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(lm.KeyExists("\\Software\\Zentrel"));
    EXPECT_NE(lm.FileName(), reg.FileName());
    EXPECT_EQ(reg.FileName(), env.Dir().Path() + "/registry/HKEY_CURRENT_USER.reg");
}

TEST_F(RegistryTest, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey("ZT_Maker\\Shell", true));
    reg.WriteString("Name", "one");
    // Another spelling of the same path reaches the same key. Writing NAME replaces the value
    // Name, and the stored name keeps its first spelling.
    ASSERT_TRUE(reg.OpenKey("\\zt_maker\\SHELL", true));
    reg.WriteString("NAME", "two");
    EXPECT_EQ(reg.ReadString("name"), "two");
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Name"});
    // After CloseKey, GetKeyNames lists the subkeys of the root.
    reg.CloseKey();
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"ZT_Maker"});
    // Only ASCII letters fold: an accented letter in another case is another name.
    ASSERT_TRUE(reg.OpenKey("\\Caf\xC3\xA9", true));
    // These two spellings differ only in non-ASCII bytes, so they do not match.
    EXPECT_FALSE(reg.KeyExists("\\CAF\xC3\x89"));
}

TEST_F(RegistryTest, KeyPathsAreRelativeToTheOpenKeyUnlessTheyStartWithABackslash)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("A", true));
    ASSERT_TRUE(reg.OpenKey("B", true));
    EXPECT_EQ(reg.CurrentPath(), "A\\B");
    // The leading backslash makes the path absolute, and the trailing backslash is dropped from
    // CurrentPath.
    ASSERT_TRUE(reg.OpenKey("\\C\\", true));
    EXPECT_EQ(reg.CurrentPath(), "C");
    EXPECT_TRUE(reg.KeyExists("\\A\\B"));
    EXPECT_FALSE(reg.KeyExists("B"));          // relative to C
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "C");        // a failed open keeps the open key
    reg.CloseKey();
    // With no key open, a relative path is resolved from the root.
    EXPECT_TRUE(reg.OpenKey("A\\B", false));
}

TEST_F(RegistryTest, ReadErrorsNameTheValue)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteInteger("Num", 7);
    reg.WriteString("Str", "x");
    // try/FAIL is used instead of EXPECT_THROW so that the message text can also be checked.
    try {
        reg.ReadString("Num");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Num'");
    }
    // A type mismatch throws in both directions.
    EXPECT_THROW(reg.ReadInteger("Str"), ERegistryException);
    try {
        // Unlike ReadString on a missing name, which returns "", ReadInteger on a missing name
        // throws.
        reg.ReadInteger("None");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to get data for 'None'");
    }
}

TEST_F(RegistryTest, DeleteKeyRemovesItsSubkeysAndDeleteValueOneValue)
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Soft\\Uninstall\\Prod\\Deep", true));
    reg.WriteString("V", "1");
    ASSERT_TRUE(reg.OpenKey("\\Soft\\Uninstall\\Other", true));
    reg.WriteString("Keep", "1");
    reg.WriteString("Drop", "1");
    // The value name matches regardless of case. The second delete returns false because nothing
    // is left to delete.
    EXPECT_TRUE(reg.DeleteValue("drop"));
    EXPECT_FALSE(reg.DeleteValue("drop"));
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Keep"});

    // Deleting Prod also removes its subkey Deep, while the sibling Other stays.
    EXPECT_TRUE(reg.DeleteKey("\\soft\\uninstall\\PROD"));
    EXPECT_FALSE(reg.KeyExists("\\Soft\\Uninstall\\Prod\\Deep"));
    EXPECT_FALSE(reg.KeyExists("\\Soft\\Uninstall\\Prod"));
    EXPECT_TRUE(reg.KeyExists("\\Soft\\Uninstall\\Other"));
    EXPECT_FALSE(reg.DeleteKey("\\Soft\\Uninstall\\Prod"));
    EXPECT_FALSE(reg.DeleteKey("\\"));   // the root stays
}

TEST_F(RegistryTest, WritingIntoAKeyDeletedMeanwhileFailsWithTheValueName)
{
    // Two objects share one root. b deletes the key that a has open, so a's next write must throw,
    // and the key must not be created again.
    TRegistry a(HKEY_CURRENT_USER), b(HKEY_CURRENT_USER);
    ASSERT_TRUE(a.OpenKey("Gone", true));
    ASSERT_TRUE(b.DeleteKey("\\Gone"));
    try {
        a.WriteString("Val", "x");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'Val'");
    }
    EXPECT_FALSE(b.KeyExists("\\Gone"));
}

TEST_F(RegistryTest, TwoWritersKeepEachOthersChanges)
{
    // One after the other, each with the key opened before the other wrote.
    TRegistry a(HKEY_CURRENT_USER), b(HKEY_CURRENT_USER);
    ASSERT_TRUE(a.OpenKey("Shared", true));
    ASSERT_TRUE(b.OpenKey("Shared", true));
    // Each object writes after both have opened the key, yet each then reads the other's value, so
    // neither write drops the other's.
    a.WriteString("FromA", "a");
    b.WriteString("FromB", "b");
    EXPECT_EQ(a.ReadString("FromB"), "b");
    EXPECT_EQ(b.ReadString("FromA"), "a");

    // Two processes at once: no change is lost.
    const int kWrites = 40;
    // After the fork, both processes run the block below, each writing kWrites integers whose
    // names carry its own prefix.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    {
        TRegistry reg(HKEY_CURRENT_USER);
        reg.OpenKey("Shared", true);
        for (int i = 0; i < kWrites; ++i) reg.WriteInteger(std::string(who) + std::to_string(i), i);
    }
    // _exit ends the child without running the rest of the test or any destructors and atexit
    // handlers. The parent checks all 2 × kWrites values once the child has ended.
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    TRegistry reg(HKEY_CURRENT_USER);
    reg.OpenKey("Shared", false);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(reg.ReadInteger("child" + std::to_string(i)), i);
        EXPECT_EQ(reg.ReadInteger("parent" + std::to_string(i)), i);
    }
}

TEST_F(RegistryTest, ADamagedStoreFileIsReportedAndLeftAlone)
{
    // The path is taken only so the error messages can be checked to name it.
    const std::string file = TRegistry(HKEY_CURRENT_USER).FileName();
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"no header", "key \"A\"\n"},
        {"unknown entry", "ZENTREL-REGISTRY 1\nkey \"A\"\nbinary \"x\" 00\n"},
        {"open quote", "ZENTREL-REGISTRY 1\nkey \"A\nstring \"x\" \"y\"\n"},
        {"bad integer", "ZENTREL-REGISTRY 1\ninteger \"x\" 12abc\n"},
        {"integer too large", "ZENTREL-REGISTRY 1\ninteger \"x\" 2147483648\n"},
        {"bad escape", "ZENTREL-REGISTRY 1\nstring \"x\" \"\\q\"\n"},
        {"one level too deep", DeepStore(MaxKeyDepth + 1)},
        {"400,000 levels deep", DeepStore(400000)},
    };
    // For each case, the damaged text replaces the store file. An open for reading and an open
    // with create must both throw, the first with a message naming the damage and the file. The
    // file must keep its exact content, so no open rewrites it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.Dir().Write("registry/HKEY_CURRENT_USER.reg", c.content);
        TRegistry reg(HKEY_CURRENT_USER);
        try {
            reg.OpenKey("A", false);
            FAIL() << "no error";
        } catch (const ERegistryException& e) {
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        // Create mode must not replace the damaged store with a fresh one.
        EXPECT_THROW(reg.OpenKey("B", true), ERegistryException);
        EXPECT_EQ(env.Dir().Read("registry/HKEY_CURRENT_USER.reg"), c.content);
    }
}

TEST_F(RegistryTest, KeysNestUpToTheDepthLimit)
{
    std::string path;
    // MaxKeyDepth levels; the leading backslash makes the path absolute.
    for (size_t i = 0; i < MaxKeyDepth; ++i) path += "\\k";
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(path, true));
        reg.WriteString("x", "deepest");
    }
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(path, false));
    EXPECT_EQ(reg.ReadString("x"), "deepest");
    // One more level would make a store that no reader takes: refused before writing.
    const std::string before = env.Dir().Read("registry/HKEY_CURRENT_USER.reg");
    // Create mode throws, while a plain open returns false because the key does not exist. The
    // unchanged file shows that nothing was written.
    EXPECT_THROW(reg.OpenKey(path + "\\k", true), ERegistryException);
    EXPECT_FALSE(reg.OpenKey(path + "\\k", false));
    EXPECT_EQ(env.Dir().Read("registry/HKEY_CURRENT_USER.reg"), before);
}

TEST(RegistryStoreTree, AVeryDeepTreeIsFreedWithoutRecursion)
{
    RegKey root;
    // Builds a chain of 400000 nested keys. Passing the test shows that replacing or destroying
    // such a tree does not overflow the stack.
    ASSERT_NE(root.Descend(std::vector<std::string>(400000, "k"), true, nullptr), nullptr);
    RegKey other;
    other.Descend(std::vector<std::string>(400000, "k"), true, nullptr);
    // Move assignment frees the old 400000-level tree. The moved-in tree is freed when root is
    // destroyed.
    root = std::move(other);   // the old tree goes here, the other one at the end of the test
    EXPECT_NE(root.FindSubKey("k"), nullptr);
}

// Whatever stands in place of the store file, only a regular file is read: a named pipe must
// not make the programs wait for a writer.
TEST_F(RegistryTest, AStoreFileThatIsNoRegularFileIsRefused)
{
    // Each case puts a named pipe, a folder or a symlink to /dev/null where the store file
    // belongs.
    const std::string file = TRegistry(HKEY_CURRENT_USER).FileName();
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"folder", [&] { env.Dir().MakeDir("registry/HKEY_CURRENT_USER.reg"); }},
        {"device", [&] { std::filesystem::create_symlink("/dev/null", file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry folder is made for each case because the make step needs it. The file is
        // removed at the end of each case.
        env.Dir().MakeDir("registry");
        c.make();
        for (bool create : {false, true}) {
            // The open runs on another thread, so an open that blocks on a named pipe shows up as
            // a timeout instead of hanging the test.
            auto result = std::async(std::launch::async, [create] {
                try {
                    TRegistry(HKEY_CURRENT_USER).OpenKey("A", create);
                    return std::string("no error");
                } catch (const ERegistryException& e) {
                    return std::string(e.what());
                }
            });
            if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                // Let a reader that waits on the pipe go, so the test can fail instead of hanging.
                ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
                ADD_FAILURE() << "the store waited for a writer";
            }
            // get() returns once the thread has finished, which the unblocking open above allows
            // even after a timeout.
            const std::string what = result.get();
            // Both the read and the create open must refuse the file and name its path.
            EXPECT_NE(what.find("is not a regular file"), std::string::npos) << what;
            EXPECT_NE(what.find(file), std::string::npos) << what;
        }
        std::filesystem::remove(file);
    }
}

} // namespace
