// The file scrambler: the key's cycle, wrap-around, inverse, in-place rewrite and the key
// setting.
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "tests/support/FileReplacementChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Converts between a file's contents as a string and a byte vector, so file reads compare directly
// with the expected key arithmetic.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Str(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Every byte value three times over, then one byte more: 3 × 256 + 1 = 769 bytes, and 769 mod 8 =
// 1, so the last byte takes key[0] again.
std::vector<uint8_t> AllByteValues()
{
    std::vector<uint8_t> v;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i) v.push_back(static_cast<uint8_t>(i));
    v.push_back(7);   // not a multiple of the key's length
    return v;
}

// Sets the key variable for one scope, or clears it for nullptr, and always clears it on
// destruction so no key leaks into a later test.
struct KeyEnv {
    explicit KeyEnv(const char* value)
    {
        if (value) setenv(TUScrambler::EncodingKeyVariable, value, 1);
        else unsetenv(TUScrambler::EncodingKeyVariable);
    }
    ~KeyEnv() { unsetenv(TUScrambler::EncodingKeyVariable); }
};

} // namespace

TEST(Scrambler, StreamsAddAndSubtractTheCyclicKeyWithWrapAround)
{
    // The key ends in 0xFF so that wrap-around shows: adding 0xFF to 0x02 gives 0x01.
    const std::vector<uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 0xFF};
    rtl::TMemoryStream src(std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0, 0, 0x02, 0x10});
    // The output still covers all nine bytes, so CodeStream reads from the start whatever the
    // source's position.
    src.SetPosition(5);   // read from the start whatever the position
    rtl::TMemoryStream dst;
    TUScrambler::CodeStream(src, dst, key);
    // 0xFF + 1 wraps to 0; 0x02 + 0xFF wraps to 1; the ninth byte takes the first key byte again.
    EXPECT_EQ(dst.Bytes(), (std::vector<uint8_t>{0x00, 2, 3, 4, 5, 6, 7, 0x01, 0x11}));

    rtl::TMemoryStream back;
    TUScrambler::DeCodeStream(dst, back, key);
    EXPECT_EQ(back.Bytes(), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0, 0, 0x02, 0x10}));

    // With the one-byte key {3}, decoding subtracts modulo 256: 0x00 − 3 = 0xFD and 0x01 − 3 =
    // 0xFE.
    rtl::TMemoryStream low(std::vector<uint8_t>{0x00, 0x01});
    rtl::TMemoryStream lowOut;
    TUScrambler::DeCodeStream(low, lowOut, {3});
    EXPECT_EQ(lowOut.Bytes(), (std::vector<uint8_t>{0xFD, 0xFE}));   // below 0 wraps to the top

    rtl::TMemoryStream empty, out;
    // An empty key is refused with ERangeError even when there is nothing to scramble.
    EXPECT_THROW(TUScrambler::CodeStream(empty, out, {}), rtl::ERangeError);
}

TEST(Scrambler, BlocksMatchTheStreamsAtAnyOffsetAndLength)
{
    const std::vector<uint8_t> key = {9, 200, 33};
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
    std::vector<uint8_t> whole = data;
    // The fourth argument is the stream offset of the block's first byte; the last one chooses
    // adding (true) over subtracting.
    TUScrambler::ScrambleBlock(whole.data(), whole.size(), key, 0, true);
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(whole[i], static_cast<uint8_t>(data[i] + key[i % 3])) << i;
    // The same bytes in two pieces, the second starting mid-key.
    std::vector<uint8_t> pieces = data;
    // 1001 mod 3 = 2, so the second piece must start with key[2] = 33; passing 1001 as its offset
    // keeps the cycle unbroken.
    TUScrambler::ScrambleBlock(pieces.data(), 1001, key, 0, true);
    TUScrambler::ScrambleBlock(pieces.data() + 1001, pieces.size() - 1001, key, 1001, true);
    EXPECT_EQ(pieces, whole);
}

TEST(Scrambler, EncodingRewritesFilesAndRoundTrips)
{
    // No key variable is set, so Encoding must use DefaultEncodingKey, which the check below
    // indexes with i % 8.
    KeyEnv env(nullptr);
    zt_test::TempDir dir;
    const std::string f = dir / "menu.dat", copy = dir / "copy.dat";
    const std::vector<uint8_t> original = AllByteValues();
    zt_test::WriteFile(f, Str(original));

    TUScrambler::Encoding(f, copy, true);
    const std::vector<uint8_t> once = Bytes(zt_test::ReadFile(copy));
    const auto& key = TUScrambler::DefaultEncodingKey;
    ASSERT_EQ(once.size(), original.size());
    for (size_t i = 0; i < once.size(); ++i) ASSERT_EQ(once[i], static_cast<uint8_t>(original[i] + key[i % 8])) << i;
    EXPECT_EQ(Bytes(zt_test::ReadFile(f)), original);   // the source is untouched

    // In place, twice, then back: two layers as a document holds them.
    TUScrambler::Encoding(f, f, true);
    EXPECT_EQ(Bytes(zt_test::ReadFile(f)), once);
    TUScrambler::Encoding(f, f, true);
    EXPECT_NE(Bytes(zt_test::ReadFile(f)), once);
    TUScrambler::Encoding(f, f, false);
    TUScrambler::Encoding(f, f, false);
    EXPECT_EQ(Bytes(zt_test::ReadFile(f)), original);
    EXPECT_EQ(zt_test::ListTree(dir.Path()), (std::vector<std::string>{"copy.dat", "menu.dat"}));   // no temporary left

    // An empty file stays empty when scrambled in place.
    zt_test::WriteFile(dir / "empty", "");
    TUScrambler::Encoding(dir / "empty", dir / "empty", true);
    EXPECT_EQ(zt_test::ReadFile(dir / "empty"), "");
}

TEST(Scrambler, MissingSourceWritesNothingAndUnwritableTargetRaises)
{
    zt_test::TempDir dir;
    zt_test::WriteFile(dir / "dst", "keep");
    // A missing source raises nothing and leaves an existing target untouched.
    TUScrambler::Encoding(dir / "missing", dir / "dst", true);
    EXPECT_EQ(zt_test::ReadFile(dir / "dst"), "keep");

    zt_test::WriteFile(dir / "src", "abc");
    // A target inside a folder that does not exist raises EFCreateError, and the source is left as
    // it was.
    EXPECT_THROW(TUScrambler::Encoding(dir / "src", dir / "no/such/folder/dst", true), rtl::EFCreateError);
    EXPECT_EQ(zt_test::ReadFile(dir / "src"), "abc");
}

TEST(Scrambler, KeyComesFromTheSettingOrTheFixedDefault)
{
    // The default key as a vector, the form EncodingKey returns.
    const std::vector<uint8_t> fallback(TUScrambler::DefaultEncodingKey.begin(), TUScrambler::DefaultEncodingKey.end());
    struct Case { const char* env; std::vector<uint8_t> key; };
    // Only exactly 16 hexadecimal digits, in either case, become an 8-byte key; a wrong length, a
    // non-hex digit, an empty value or no variable all give the default.
    const Case cases[] = {
        {nullptr, fallback},
        {"0102030405060708", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a0B1c2D3e4F5a6b7", {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5, 0xA6, 0xB7}},
        {"010203040506070", fallback},     // 15 digits
        {"01020304050607080", fallback},   // 17 digits
        {"01020304050607xx", fallback},    // not hexadecimal
        {"", fallback},
    };
    for (const Case& c : cases) {
        KeyEnv env(c.env);
        EXPECT_EQ(TUScrambler::EncodingKey(), c.key) << (c.env ? c.env : "(unset)");
    }

    // With this key only the eighth byte gains 1; the ninth byte cycles back to key[0] = 0 and
    // stays 0.
    KeyEnv env("0000000000000001");
    zt_test::TempDir dir;
    zt_test::WriteFile(dir / "f", std::string(9, '\0'));
    TUScrambler::Encoding(dir / "f", dir / "f", true);
    EXPECT_EQ(zt_test::ReadFile(dir / "f"), std::string("\0\0\0\0\0\0\0\x01\0", 9));
}

TEST(Scrambler, EncodingFlushesGivesUmaskModesAndSurvivesAFailedWrite)
{
    zt_test::TempDir dir;
    zt_test::WriteFile(dir / "src", std::string(64 * 1024, 's'));
    // A new Dst from another file; an existing one scrambled in place.
    zt_test::ExpectReplacementRules([&](const std::string& path) {
        // An existing path is scrambled in place; a new one is written from the 64 KiB source.
        TUScrambler::Encoding(rtl::FileExists(path) ? path : dir / "src", path, true);
    });
    // An interrupted write must keep the old file both when copying from another file and when
    // rewriting in place.
    zt_test::ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) {
        TUScrambler::Encoding(dir / "src", path, true);
    }, 8192);
    zt_test::ExpectInterruptedWriteKeepsOldFile([](const std::string& path) {
        TUScrambler::Encoding(path, path, true);   // in place
    }, 8192);
}

namespace {

// 600 KB of varied bytes: longer than the stream's 256 KiB blocks, not a multiple of the key.
std::vector<uint8_t> Plain()
{
    // 600,003 bytes; the i / 251 term stops the pattern from repeating every 256 bytes, and
    // 600,003 mod 7 = 5 leaves a partial key cycle at the end.
    std::vector<uint8_t> v(600 * 1000 + 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

// Takes the bytes by value and scrambles the copy from offset 0, giving what a file of them must
// hold.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain, const std::vector<uint8_t>& key, bool encode = true)
{
    TUScrambler::ScrambleBlock(plain.data(), plain.size(), key, 0, encode);
    return plain;
}

} // namespace

TEST(Scrambler, AScrambledStreamKeysEveryByteByItsPositionHoweverItIsWritten)
{
    const std::vector<uint8_t> key = {0x5A, 0xC3, 0x17, 0x8E, 0x42, 0xB9, 0x6D};   // 7: offsets never line up by luck
    const std::vector<uint8_t> plain = Plain();
    using Plan = std::function<void(rtl::TStream&)>;
    // Each plan writes the same plain bytes in a different order; the file must still equal one
    // whole-block scrambling, so every byte is keyed by its position and not by the order of
    // writes.
    const struct {
        const char* name;
        Plan write;
    } plans[] = {
        {"one write", [&](rtl::TStream& s) { s.WriteBuffer(plain.data(), int64_t(plain.size())); }},
        {"pieces of 1 to 13 bytes, then the rest",
         [&](rtl::TStream& s) {
             size_t at = 0;
             // Pieces of 1 to 13 bytes cover the first 91 bytes, crossing key boundaries at varied
             // offsets.
             for (size_t n = 1; n <= 13; at += n, ++n) s.WriteBuffer(plain.data() + at, int64_t(n));
             s.WriteBuffer(plain.data() + at, int64_t(plain.size() - at));
         }},
        {"a gap left, filled and a header patched last, as the pack writer does",
         [&](rtl::TStream& s) {
             s.SetPosition(1000);
             s.WriteBuffer(plain.data() + 1000, int64_t(plain.size() - 1000));
             s.SetPosition(68);
             s.WriteBuffer(plain.data() + 68, 1000 - 68);
             s.SetPosition(0);
             s.WriteBuffer(plain.data(), 68);
         }},
        {"a range written twice",
         [&](rtl::TStream& s) {
             const std::vector<uint8_t> junk(5000, 0xEE);
             s.WriteBuffer(plain.data(), int64_t(plain.size()));
             // The junk starts 4000 bytes before the end and runs 1000 past it; seeking back 5000
             // returns to where it began, the real tail is rewritten and SetSize cuts the extra
             // 1000.
             s.Seek(-4000, rtl::SeekOrigin::End);
             s.WriteBuffer(junk.data(), int64_t(junk.size()));
             s.Seek(-5000, rtl::SeekOrigin::Current);
             s.WriteBuffer(plain.data() + plain.size() - 4000, 4000);
             s.SetSize(int64_t(plain.size()));
         }},
    };
    // When unscrambling, writes subtract the key, so the file matches Scrambled(…, false), and
    // reads still return the plain bytes.
    for (bool encode : {true, false}) {
        for (const auto& plan : plans) {
            SCOPED_TRACE(std::string(plan.name) + (encode ? ", scrambling" : ", unscrambling"));
            rtl::TMemoryStream file;
            TScrambledStream s(file, key, encode);
            plan.write(s);
            // Compared with == inside ASSERT_TRUE so a failure does not print two 600 KB vectors.
            ASSERT_TRUE(file.Bytes() == Scrambled(plain, key, encode));
            // Read back from the middle: the plain bytes again.
            std::vector<uint8_t> back(plain.size() - 12345);
            // 12345 mod 7 = 4: the read starts in the middle of the key.
            s.SetPosition(12345);
            s.ReadBuffer(back.data(), int64_t(back.size()));
            EXPECT_TRUE(std::equal(back.begin(), back.end(), plain.begin() + 12345));
        }
    }
    rtl::TMemoryStream file;
    // An empty key is refused when the stream is built.
    EXPECT_THROW(TScrambledStream(file, {}), rtl::ERangeError);
}

TEST(Scrambler, EncodeToFileGivesEncodingsBytesAndReplacesOnlyWhenComplete)
{
    // The default key, so the streamed file can be compared with what Encoding writes.
    KeyEnv env(nullptr);
    const std::vector<uint8_t> plain = Plain();
    // Writes the tail first and the first 100 bytes last, so EncodeToFile must key by position to
    // match Encoding.
    auto writePlain = [&](rtl::TStream& s) {
        s.SetPosition(100);
        s.WriteBuffer(plain.data() + 100, int64_t(plain.size() - 100));
        s.SetPosition(0);
        s.WriteBuffer(plain.data(), 100);
    };
    zt_test::TempDir dir;
    dir.Write("plain", Str(plain));
    TUScrambler::Encoding(dir / "plain", dir / "encoded", true);
    TUScrambler::EncodeToFile(dir / "streamed", writePlain);
    EXPECT_TRUE(dir.Read("streamed") == dir.Read("encoded"));

    // A file the user keeps: flushed before the rename, the umask's mode; a full disk or an
    // error of the writer keeps the old file and names it.
    zt_test::ExpectReplacementRules([&](const std::string& path) { TUScrambler::EncodeToFile(path, writePlain); });
    // A failed write must raise EFCreateError naming the path; it is rethrown so the helper still
    // sees the failure.
    zt_test::ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) {
        try {
            TUScrambler::EncodeToFile(path, writePlain);
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.ClassName()), "EFCreateError");
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            throw;
        }
    }, 8192);
    // A writer that throws after 1000 bytes must also leave the old file in place.
    zt_test::ExpectInterruptedWriteKeepsOldFile([&](const std::string& path) {
        TUScrambler::EncodeToFile(path, [&](rtl::TStream& s) {
            s.WriteBuffer(plain.data(), 1000);
            throw rtl::EPackError("the writer gives up");
        });
    }, 8192);
}

TEST(Scrambler, ScratchIsScrambledWithoutAFlush)
{
    zt_test::TempDir dir;
    dir.Write("menu.dat", "Group\r\n");
    // Taking the list once first drops files synced earlier, so the check below sees only these
    // calls, which use fuScratch.
    zt_test::TakeSyncedFiles();
    TUScrambler::Encoding(dir / "menu.dat", dir / "menu.dat", true, rtl::fuScratch);
    TUScrambler::EncodeToFile(dir / "scratch", [](rtl::TStream& s) { s.WriteBuffer("pack", 4); }, rtl::fuScratch);
    EXPECT_TRUE(zt_test::TakeSyncedFiles().empty());
    // Decoding in place restores the text, and no temporary file is left beside the two files.
    TUScrambler::Encoding(dir / "menu.dat", dir / "menu.dat", false, rtl::fuScratch);
    EXPECT_EQ(dir.Read("menu.dat"), "Group\r\n");
    EXPECT_EQ(zt_test::ListTree(dir.Path()), (std::vector<std::string>{"menu.dat", "scratch"}));
}
