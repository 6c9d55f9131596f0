#include "shared/KAES.h"

#include "shared/FileIO.h"
#include "tests/shared/TestData.h"

#include <gtest/gtest.h>

namespace {

// The fixed key's decoded bytes; 0xED, 0xAF, 0xA5 and 0xAC are no UTF-8.
const std::string kFixedRaw("\x42\x4e\xed\x46\x6d\xaf\x5d\xaf\x4b\xa5\x67\x38\x1e\x7e\xac\x62", 16);
// The same read as UTF-8 and written back: each of them became U+FFFD (EF BF BD), cut at 16.
const std::string kFixedText("\x42\x4e\xef\xbf\xbd\x46\x6d\xef\xbf\xbd\x5d\xef\xbf\xbd\x4b\xef", 16);

TEST(KAESTest, KeysAreTheDecodedTextAndTheRawBytesCutOrFilledToSixteen) {
    const struct {
        const char* keyText;
        std::string text, raw;
    } cases[] = {
        {"", kFixedText, kFixedRaw},
        {"Qk7tRm2vXa9LpWc4Hn6sYg==", kFixedText, kFixedRaw},
        {"c2hvcnQ=", std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16), std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16)},
        {"MDEyMzQ1Njc4OWFiY2RlZmdoaWo=", "0123456789abcdef", "0123456789abcdef"},
        {"not base64!", std::string("not base64!\0\0\0\0\0", 16), std::string("not base64!\0\0\0\0\0", 16)},
        // "\xFFkey": the mark takes three bytes of the sixteen.
        {"/2tleQ==", std::string("\xEF\xBF\xBDkey\0\0\0\0\0\0\0\0\0\0", 16), std::string("\xFFkey\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KAES::TextKeyBytes(c.keyText), c.text) << c.keyText;
        EXPECT_EQ(KAES::RawKeyBytes(c.keyText), c.raw) << c.keyText;
    }
}

TEST(KAESTest, CandidatesTryTheTextKeyFirstAndRepeatNone) {
    EXPECT_EQ(KAES::KeyCandidates(""), (std::vector<std::string>{kFixedText, kFixedRaw}));
    EXPECT_EQ(KAES::KeyCandidates("MDEyMzQ1Njc4OWFiY2RlZg=="), std::vector<std::string>{"0123456789abcdef"});
}

// The committed files were made from picture.png with openssl, one with each key made from the
// fixed key text (see KAESBmpTest for the commands).
TEST(KAESTest, DecipherCbcGivesThePictureBackWithItsKeyOnly) {
    const auto picture = FileIO::ReadBytes(TestDataFile("picture.png"));
    const auto rawKeyed = FileIO::ReadBytes(TestDataFile("enciphered.bin"));
    const auto textKeyed = FileIO::ReadBytes(TestDataFile("enciphered-textkey.bin"));
    ASSERT_TRUE(picture && rawKeyed && textKeyed);
    EXPECT_EQ(KAES::DecipherCbc(*rawKeyed, kFixedRaw), picture);
    EXPECT_EQ(KAES::DecipherCbc(*textKeyed, kFixedText), picture);
    // The other key fails the padding check rather than giving bytes.
    EXPECT_FALSE(KAES::DecipherCbc(*rawKeyed, kFixedText));
    EXPECT_FALSE(KAES::DecipherCbc(*textKeyed, kFixedRaw));
}

TEST(KAESTest, DecipherCbcRefusesWhatCannotBeDeciphered) {
    const auto enciphered = FileIO::ReadBytes(TestDataFile("enciphered.bin"));
    ASSERT_TRUE(enciphered);
    EXPECT_FALSE(KAES::DecipherCbc(enciphered->substr(0, enciphered->size() - 1), kFixedRaw)); // not whole blocks
    EXPECT_FALSE(KAES::DecipherCbc("", kFixedRaw));
    EXPECT_FALSE(KAES::DecipherCbc(*enciphered, kFixedRaw.substr(0, 15)));
    EXPECT_FALSE(KAES::DecipherCbc(*enciphered, kFixedRaw + "x"));
}

} // namespace
