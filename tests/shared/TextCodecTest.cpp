#include <gtest/gtest.h>

#include "shared/TextCase.h"
#include "shared/TextCodec.h"

using namespace TextCodec;

TEST(TextCodec, DecodesByByteOrderMark) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},         // no mark, not UTF-8: the ANSI page
        {std::string("\xFF\xFEh\0x", 5), "h"}, // odd trailing byte dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes;
}

TEST(TextCodec, Utf16RoundTripKeepsAstralCharacters) {
    const std::string text = "a\xF0\x9F\x98\x80\xE4\xB8\xAD";
    const auto wide = Utf8ToUtf16(text);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 4u);
    EXPECT_EQ(Utf16ToUtf8(*wide), text);
    EXPECT_EQ(Utf16Length(text), 4u);
}

// A lone half of a pair (a text cut between its two units, a broken file name) must still give
// valid UTF-8: each unpaired unit becomes one U+FFFD and the rest is kept.
TEST(TextCodec, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::u16string wide;
        std::string text;
    } cases[] = {
        {{u'a', 0xD83D}, "a" + r},                          // high half at the end
        {{0xDE00, u'b'}, r + "b"},                          // low half first
        {{0xD83D, 0xD83D, 0xDE00}, r + "\xF0\x9F\x98\x80"}, // a lone high half, then a pair
        {{0xDE00, 0xD83D}, r + r},                          // the halves in the wrong order
    };
    for (const auto& c : cases) {
        const std::string text = Utf16ToUtf8(c.wide);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(IsValidUtf8(text));
    }
}

TEST(TextCodec, RejectsMalformedUtf8) {
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
        EXPECT_FALSE(Utf8ToUtf16(bad));
    }
}

// Expected texts as a UTF-8 decoder that replaces by the Unicode recommendation gives them.
TEST(TextCodec, ReplacementMarksEachIllFormedSequenceOnce) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"plain \xC3\xA4", "plain \xC3\xA4"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xE2\x82\x41", r + "A"},             // a sequence cut short: one mark
        {"\xF0\x9F\x98", r},                   // cut short by the end
        {"a\xFF" "b", "a" + r + "b"},            // a byte that starts nothing
        {"\xC0\xAF", r + r},                    // overlong: no byte belongs to a sequence
        {"\xE0\x80\x80", r + r + r},
        {"\xED\xA0\x80", r + r + r},           // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\x42\x4E\xED\x46", "\x42\x4E" + r + "\x46"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8WithReplacement(c.bytes), c.text) << c.bytes;
        EXPECT_TRUE(IsValidUtf8(Utf8WithReplacement(c.bytes)));
    }
}

TEST(TextCase, AsciiAndLocaleRulesDifferOutsideAToZ) {
    EXPECT_EQ(TextCase::AsciiLower("AbC \xC3\x84"), "abc \xC3\x84");
    EXPECT_EQ(TextCase::LocaleLower("AbC \xC3\x84"), "abc \xC3\xA4");
    EXPECT_EQ(TextCase::LocaleUpper("\xC3\xA4x"), "\xC3\x84X");
}
