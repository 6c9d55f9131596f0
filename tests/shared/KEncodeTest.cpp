/*
 * Checks two functions. Base64Decode decodes valid base64 and returns any other input unchanged.
 * PercentEncode escapes each byte outside the unreserved set. Random texts are encoded with the
 * local Encode, a standard-alphabet encoder with '=' padding, and must decode back, while damaged
 * copies must come back as they were.
 */
#include "shared/KEncode.h"

#include <gtest/gtest.h>
#include <random>

using KEncode::Base64Decode;
using KEncode::PercentEncode;

namespace {

// Packs up to three bytes into a 24-bit group and emits four 6-bit indices, writing '=' for each
// missing byte. "hello" ends with the two-byte group "lo", which gives "bG8=".
std::string Encode(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

} // namespace

// Line breaks inside the text are skipped. A wrong length, an outside character, or misplaced or
// excess padding returns the input as it is.
TEST(KEncode, DecodesTextAndKeepsWhatIsNotBase64) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"aGVsbG8=", "hello"},
        {"aGVsbG8h", "hello!"},
        {"aGVs\r\nbG8h", "hello!"},
        {"5Lit5paH", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"", ""},
        {"aGVsbG8", "aGVsbG8"},     // length
        {"aGVs*G8h", "aGVs*G8h"},   // character outside the alphabet
        {"aG=sbG8h", "aG=sbG8h"},   // padding inside
        {"aGVsbG===", "aGVsbG==="}, // too much padding
        {"====", "===="},
        {"not base64!", "not base64!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.input), c.expected) << c.input;
}

TEST(KEncode, RandomTextsRoundTripAndDamagedOnesComeBackUnchanged) {
    std::mt19937 random(20240611);
    // Pieces of one to four bytes vary the length mod 3, so each padding case comes up.
    const std::string pieces[] = {"a", "Z", "0", " ", "~", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < length; ++i)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        const std::string encoded = Encode(text);
        ASSERT_EQ(Base64Decode(encoded), text) << encoded;

        std::string damaged = encoded;
        // '#' lies outside the alphabet. Dropping the last character leaves a length that is not a
        // multiple of four.
        damaged[std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random)] = '#';
        EXPECT_EQ(Base64Decode(damaged), damaged);
        const std::string cut = encoded.substr(0, encoded.size() - 1);
        EXPECT_EQ(Base64Decode(cut), cut);
    }
}

TEST(KEncode, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEncode("sea-theme_2.0~"), "sea-theme_2.0~");
    EXPECT_EQ(PercentEncode("a&b=c#d+e%f g/h?"), "a%26b%3Dc%23d%2Be%25f%20g%2Fh%3F");
    EXPECT_EQ(PercentEncode("\xC3\xA9t\xC3\xA9"), "%C3%A9t%C3%A9");
    EXPECT_EQ(PercentEncode(""), "");
}
