/*
 * Decodes Base64 in four steps: strip blanks, check the length, map each symbol through a
 * compile-time table, and pack six bits per symbol into bytes. The text variant hands those bytes
 * to TextCodec and returns the input itself on failure. Percent-encoding walks the bytes once,
 * keeps the unreserved set and writes every other byte as "%" plus two upper-case hex digits.
 */
#include "shared/KEncode.h"

#include "shared/TextCodec.h"

#include <array>
#include <optional>

namespace KEncode {

namespace {

constexpr int kNotInAlphabet = -1;

// Every byte starts as kNotInAlphabet, so "=" and any stray byte are rejected when read; each
// alphabet letter maps to its index, 0 to 63.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<std::string> DecodeBytes(std::string_view text) {
    std::string symbols;
    for (char c : text) {
        if (!IsSkipped(c))
            symbols += c;
    }
    // Empty or all-blank text passes this check and decodes to an empty string.
    if (symbols.size() % 4 != 0)
        return std::nullopt;
    // Only trailing padding is cut off before the loop, so an "=" anywhere else is read as a
    // symbol and fails.
    const std::size_t padding = symbols.ends_with("==") ? 2 : symbols.ends_with('=') ? 1 : 0;
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < symbols.size() - padding; ++i) {
        const int value = kDecode[static_cast<unsigned char>(symbols[i])];
        if (value == kNotInAlphabet)
            return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        // Four symbols make 24 bits, written as three bytes, highest first.
        if (++count == 4) {
            bytes += static_cast<char>(bits >> 16 & 0xFF);
            bytes += static_cast<char>(bits >> 8 & 0xFF);
            bytes += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A last partial group: two symbols ("TQ==") hold 12 bits, whose top 8 are one byte; three
    // symbols ("TWE=") hold 18 bits, giving two bytes.
    if (count == 2)
        bytes += static_cast<char>(bits >> 4 & 0xFF);
    else if (count == 3) {
        bytes += static_cast<char>(bits >> 10 & 0xFF);
        bytes += static_cast<char>(bits >> 2 & 0xFF);
    }
    return bytes;
}

} // namespace

std::optional<std::string> Base64DecodeBytes(std::string_view text) {
    return DecodeBytes(text);
}

std::string Base64Decode(std::string_view text) {
    const auto bytes = DecodeBytes(text);
    return bytes ? TextCodec::DecodeText(*bytes) : std::string(text);
}

std::string PercentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[b >> 4];
            encoded += kHex[b & 15];
        }
    }
    return encoded;
}

} // namespace KEncode
