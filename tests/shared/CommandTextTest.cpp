#include "shared/CommandText.h"

#include "shared/TextCodec.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace CommandText;
using namespace std::literals;

namespace {

std::string Utf16LE(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A heap block of exactly the payload's size, so the sanitizers flag any read past its end.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view bytes) : m_size(bytes.size()), m_data(new char[bytes.size()]) {
        std::copy(bytes.begin(), bytes.end(), m_data.get());
    }
    std::string_view view() const { return {m_data.get(), m_size}; }

private:
    std::size_t m_size;
    std::unique_ptr<char[]> m_data;
};

} // namespace

TEST(CommandText, SplitsAtTheFirstColonAndTrims) {
    const struct {
        std::string_view text;
        std::string_view word;
        std::string_view param;
    } cases[] = {
        {" loadtheme : X ", "loadtheme", "X"},
        {"hide", "hide", "hide"},
        {"  hide\t", "hide", "hide"},
        {"loadtheme:1|C:\\Themes\\Sea", "loadtheme", "1|C:\\Themes\\Sea"},
        {"disabled_debug:", "disabled_debug", ""},
        {":x", "", "x"},
        {"REFRESH:1", "REFRESH", "1"},
    };
    for (const auto& c : cases) {
        const auto command = Split(c.text);
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(command->word, c.word) << c.text;
        EXPECT_EQ(command->param, c.param) << c.text;
    }
}

TEST(CommandText, EmptyAndBlankTextsAreIgnored) {
    for (const std::string_view text : {"", " ", " \t\r\n "})
        EXPECT_FALSE(Split(text)) << '"' << text << '"';
    EXPECT_FALSE(Receive(0, std::string(10, '\0')));
    EXPECT_FALSE(Receive(0, ""));
    EXPECT_FALSE(Receive(kUtf8DataWord, "  "));
}

TEST(CommandText, Utf16PayloadIsReadUpToItsNulAndTrimmed) {
    EXPECT_EQ(DecodePayload(0, Utf16LE(u" hide \0junk"sv) + std::string(4, '\0')), "hide");
    EXPECT_EQ(DecodePayload(0, Utf16LE(u"Мор 海 \U0001F30A")), "Мор 海 \U0001F30A");
}

TEST(CommandText, PayloadWithoutNulIsReadOnlyUpToItsByteCount) {
    // "loadtheme" with no terminator, in a block of exactly its size.
    const ExactBuffer unterminated(Utf16LE(u"loadtheme"));
    EXPECT_EQ(DecodePayload(0, unterminated.view()), "loadtheme");
    // A byte count shorter than the text cuts it there.
    EXPECT_EQ(DecodePayload(0, unterminated.view().substr(0, 8)), "load");

    const ExactBuffer utf8("hide:1");
    EXPECT_EQ(DecodePayload(kUtf8DataWord, utf8.view()), "hide:1");
}

TEST(CommandText, OddTrailingByteOfUtf16IsDropped) {
    const ExactBuffer odd(Utf16LE(u"ab") + "c");
    EXPECT_EQ(DecodePayload(0, odd.view()), "ab");
    EXPECT_EQ(DecodePayload(0, "x"), "");
}

TEST(CommandText, DataWordEightIsUtf8UpToNulAndNotTrimmed) {
    const auto payload = " loadtheme:1|Море \0rest"sv;
    EXPECT_EQ(DecodePayload(kUtf8DataWord, payload), " loadtheme:1|Море ");
    const auto command = Receive(kUtf8DataWord, payload);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->word, "loadtheme");
    EXPECT_EQ(command->param, "1|Море");
    // Other data words are UTF-16, whatever their value.
    EXPECT_EQ(DecodePayload(7, Utf16LE(u"hide")), "hide");
}

TEST(CommandText, ForeignUtf8BytesAreMadeValid) {
    const std::string text = DecodePayload(kUtf8DataWord, "caf\xE9");
    EXPECT_TRUE(TextCodec::IsValidUtf8(text));
    EXPECT_EQ(text, "caf\xC3\xA9");
}

TEST(CommandText, EncodedPayloadIsTextNulAndZerosOfFourBytesPerUnitPlusTwo) {
    const std::string payload = EncodePayload("abcdefghij");
    ASSERT_EQ(payload.size(), 42u);
    EXPECT_EQ(payload.substr(0, 20), Utf16LE(u"abcdefghij"));
    EXPECT_EQ(payload.substr(20), std::string(22, '\0'));

    EXPECT_EQ(EncodePayload(""), std::string(2, '\0'));
    // A character outside the basic plane takes two units.
    EXPECT_EQ(EncodePayload("\U0001F30A").size(), 4u * 2 + 2);
}

TEST(CommandText, EncodedPayloadDecodesToTheSameCommand) {
    for (const std::string_view text :
         {"loadtheme:1|Мор", "hide", "debugtheme:0|C:\\P\\Sea\\", "海 \U0001F30A"}) {
        const auto command = Receive(0, EncodePayload(text));
        const auto expected = Split(text);
        ASSERT_TRUE(command) << text;
        EXPECT_EQ(command->word, expected->word) << text;
        EXPECT_EQ(command->param, expected->param) << text;
    }
}

TEST(CommandText, RandomPayloadsDecodeWithinTheirBounds) {
    std::mt19937 random(20260612);
    std::uniform_int_distribution<int> size(0, 80);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(static_cast<std::size_t>(size(random)), '\0');
        for (char& b : bytes)
            b = static_cast<char>(byte(random) < 40 ? 0 : byte(random)); // plenty of NULs
        const ExactBuffer payload(bytes);
        const std::uintptr_t dataWord = round % 2 ? kUtf8DataWord : 0;
        const std::string text = DecodePayload(dataWord, payload.view());
        ASSERT_TRUE(TextCodec::IsValidUtf8(text));
        ASSERT_EQ(text.find('\0'), std::string::npos);
        if (dataWord == 0) {
            ASSERT_LE(TextCodec::Utf16Length(text), bytes.size() / 2);
        }
        Receive(dataWord, payload.view());
    }
}
