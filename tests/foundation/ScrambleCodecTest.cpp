/*
 * Checks a codec that turns printable text back into bytes in two steps: characters are unpacked
 * in groups of four, then XORed with a keystream made from the key. The helpers build a new codec
 * for each call, and Unpacked cancels the keystream so that the grouping can be tested with known
 * bytes. The later tests scramble random bytes and read them back, and check the built-in key
 * texts. The fixture at the end changes settings shared by the whole process, so it saves them
 * before each test and puts them back afterwards.
 */
#include "foundation/ScrambleCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "foundation/CodecSettings.h"
#include "foundation/PkgPreferences.h"
#include "support/TempFolder.h"

namespace {

std::string Unscramble(std::string_view key, std::string_view text)
{
    ScrambleCodec codec(key);
    return UnscrambleBuffer(codec, text.data(), text.size());
}

// Unscrambling XORs the unpacked bytes with a keystream that depends on the
// key only; an input of ';' characters unpacks to zero bytes, so it yields
// the keystream itself and lets the unpacking be checked on its own.
std::string Unpacked(std::string_view key, std::string_view text)
{
    const std::string mixed = Unscramble(key, text);
    // The ';' text has the same length as the input, so both results have the same size and
    // stream[i] stays in range for each i of mixed.
    const std::string stream = Unscramble(key, std::string(text.size(), ';'));
    std::string out(mixed.size(), '\0');
    for (size_t i = 0; i < mixed.size(); ++i) out[i] = static_cast<char>(mixed[i] ^ stream[i]);
    return out;
}

}  // namespace

// Each started group of four gives up one character for the top bits, so n characters yield n
// minus the number of started groups. For 6 characters that is 6 - 2 = 4 bytes, and for 29 it is
// 29 - 8 = 21.
TEST(ScrambleCodec, OutputLengthDropsOneCharacterPerGroup)
{
    struct Case {
        size_t input;
        size_t output;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {29, 21}};
    for (const auto& c : cases) {
        const std::string text = std::string("QwErTyUiOpAsDfGhJkLzXcVbNmQwErTy").substr(0, c.input);
        EXPECT_EQ(Unscramble("key", text).size(), c.output) << c.input << " characters";
    }
    // Bytes outside the alphabet still give text of the same length.
    EXPECT_EQ(Unscramble("key", "\x01\xff \x80\x7f").size(), 3u);
}

TEST(ScrambleCodec, FewerThanTwoBytesGiveEmptyText)
{
    ScrambleCodec codec("key");
    EXPECT_EQ(UnscrambleText(codec, ""), "");
    EXPECT_EQ(UnscrambleText(codec, "Q"), "");
    EXPECT_EQ(UnscrambleText(codec, nullptr), "");
    // A null pointer must give empty text even when the size claims 5 bytes, so the pointer has to
    // be checked before the size is used.
    EXPECT_EQ(UnscrambleBuffer(codec, nullptr, 5), "");
}

TEST(ScrambleCodec, LastCharacterOfAGroupCarriesTheTopBits)
{
    // 'b' = offset + 0b100111: top bits 10, 01, 11 for bytes one to three.
    EXPECT_EQ(Unpacked("k", "<=>b"), "\x81\x42\xc3");
    // A short last group: two characters then the top-bit character.
    EXPECT_EQ(Unpacked("k", "<=>b<=b"), "\x81\x42\xc3\x81\x42");
    // With two characters left, the second holds the top bits: '<' is value 1, and the first pair
    // of bits in 'b' is 10, so the byte is 0x80 + 0x01 = 0x81. The unused pairs of 'b' are
    // dropped.
    EXPECT_EQ(Unpacked("k", "<=>b<b"), "\x81\x42\xc3\x81");
    // A last group of one character adds nothing.
    EXPECT_EQ(Unpacked("k", "<=>b<"), "\x81\x42\xc3");
}

TEST(ScrambleCodec, SameInputGivesSameTextEveryTime)
{
    ScrambleCodec codec("SomeKey");
    const std::string first = UnscrambleText(codec, "Awp>Gz[4L_slOm");
    // This long text would move a keystream position kept inside the codec. The check after it
    // passes only if each call starts the keystream from the beginning again.
    UnscrambleText(codec, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
    EXPECT_EQ(UnscrambleText(codec, "Awp>Gz[4L_slOm"), first);
}

TEST(ScrambleCodec, KeystreamDependsOnTheKey)
{
    const std::string text = "Awp>Gz[4L_slOmh6tbN^<";
    EXPECT_EQ(Unscramble("KeyOne", text), Unscramble("KeyOne", text));
    EXPECT_NE(Unscramble("KeyOne", text), Unscramble("KeyTwo", text));
    EXPECT_NE(Unscramble("KeyOne", text), Unscramble("KeyOn", text));
    // The keys differ only in their last byte, and that byte is above 0x7f, so bytes outside ASCII
    // must count in the keystream too.
    EXPECT_NE(Unscramble("\xc3\xa9t\xe9", text), Unscramble("\xc3\xa9t\xe8", text));
}

TEST(ScrambleCodec, DigitUnpacksAsItsTableCharacter)
{
    const CodecSettings& s = GetCodecSettings();
    for (int d = 0; d < 10; ++d) {
        // The digit sits third in the first group, where it is a data character. The 'c' after it
        // carries the top bits of that group.
        std::string withDigit = "Ab" + std::string(1, static_cast<char>('0' + d)) + "cDe";
        std::string withChar = "Ab" + std::string(1, s.digitTable[d]) + "cDe";
        EXPECT_EQ(Unscramble("key", withDigit), Unscramble("key", withChar)) << "digit " << d;
    }
}

TEST(ScrambleCodec, ScrambledBytesComeBack)
{
    const CodecSettings& s = GetCodecSettings();
    const std::string keys[] = {"", "k", "vN4;qT8@Lm2#Xe", std::string("\x80\xff\xfe key \x9f", 9), " !~"};
    // The fixed seed makes a failing case come back on the next run with the same library.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const auto& key : keys) {
        // Lengths 0 to 40 cover each size of the last group several times, the empty input
        // included.
        for (size_t length = 0; length <= 40; ++length) {
            std::string plain(length, '\0');
            for (char& c : plain) c = static_cast<char>(byte(random));
            for (bool digits : {false, true}) {
                const std::string text = ScrambleText(s, key, plain, digits);
                for (char c : text) {
                    const bool inAlphabet = c >= s.alphabetOffset && c < s.alphabetOffset + 64;
                    // Digits may appear in the output only when they were asked for. ASSERT ends
                    // the whole test at the first bad character, so one fault does not print
                    // thousands of lines.
                    ASSERT_TRUE(inAlphabet || (digits && c >= '0' && c <= '9')) << static_cast<int>(c);
                }
                ASSERT_EQ(Unscramble(key, text), plain) << "length " << length << " digits " << digits;
            }
        }
    }
}

TEST(ScrambleCodec, BuiltInCipherGivesTheFileKey)
{
    const CodecSettings defaults = DefaultCodecSettings();
    ASSERT_EQ(defaults.keyText.size(), 14u);
    ASSERT_EQ(defaults.keyCipher.size(), 29u);
    auto codec = CreateScrambleCodec(defaults.keyText);
    const std::string fileKey = UnscrambleText(*codec, defaults.keyCipher.c_str());
    // The unscrambled key is already held in its own string, so it can still be compared once the
    // codec is gone. The call must also leave the caller's pointer null.
    DestroyScrambleCodec(codec);
    EXPECT_EQ(codec, nullptr);
    EXPECT_EQ(fileKey, DefaultPhysCtesFileKey());
    ASSERT_EQ(fileKey.size(), 21u);
    for (char c : fileKey) EXPECT_TRUE(c > ' ' && c < 127) << static_cast<int>(c);
}

// Table characters must lie in the 64-character alphabet, so that a digit unpacks to a value from
// 0 to 63 like any other character. The inner loop stops below i, so each of the 45 pairs is
// compared once.
TEST(ScrambleCodec, DigitTableHoldsTenDistinctAlphabetCharacters)
{
    const CodecSettings s = DefaultCodecSettings();
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(s.digitTable[i], s.alphabetOffset);
        EXPECT_LT(s.digitTable[i], s.alphabetOffset + 64);
        for (int j = 0; j < i; ++j) EXPECT_NE(s.digitTable[i], s.digitTable[j]);
    }
}

// The two key texts may come from the preference file.
class ScrambleCodecPreferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is a copy, not a reference, so the changes made by a test do not reach it. TearDown
        // assigns it back through the reference that GetCodecSettings returns.
        saved_ = GetCodecSettings();
        ResetPreferencesForTesting();
    }
    void TearDown() override
    {
        GetCodecSettings() = saved_;
        ResetPreferencesForTesting();
    }
    void Load(const std::string& content)
    {
        ResetPreferencesForTesting();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before ReadPrfData opens it.
        std::ofstream(folder_.Path() / "kyr.ini", std::ios::binary) << content;
        // A failed ASSERT here leaves only Load. The calling test goes on with its next statement.
        ASSERT_EQ(ReadPrfData(folder_.Path().string()), 0);
    }
    CodecSettings saved_;
    tov::test::TempFolder folder_{"tovpkg-codec"};
};

TEST_F(ScrambleCodecPreferences, KeyTextsAreTakenWhenGiven)
{
    const CodecSettings defaults = DefaultCodecSettings();
    struct Case {
        const char* file;
        std::string keyText;
        std::string keyCipher;
    } cases[] = {
        {"PhysCtesKeyText \"OtherKeyText12\"\nPhysCtesKeyCipher \"OtherCipher\"\n", "OtherKeyText12", "OtherCipher"},
        {"physcteskeytext \"lower\"\n", "lower", defaults.keyCipher},
        {"PhysCtesKeyText \"\"\nPhysCtesKeyCipher unquoted\n", defaults.keyText, " unquoted"},
        {"Logger debug\n", defaults.keyText, defaults.keyCipher},
    };
    for (const auto& c : cases) {
        // Applying preferences replaces only the texts the file gives. Without this reset the
        // second case, which has no cipher line, would still hold "OtherCipher" from the first.
        GetCodecSettings() = defaults;
        Load(c.file);
        ApplyCodecPreferences();
        EXPECT_EQ(GetCodecSettings().keyText, c.keyText) << c.file;
        EXPECT_EQ(GetCodecSettings().keyCipher, c.keyCipher) << c.file;
    }
}
