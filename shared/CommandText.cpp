#include "shared/CommandText.h"

#include "shared/TextCodec.h"
#include "shared/kStrings.h"

namespace CommandText {

namespace {

// The bytes before the first NUL code unit; the count bounds the read, since an outside sender
// may leave the terminator out.
std::string_view Utf16UpToNul(std::string_view bytes) {
    const std::size_t even = bytes.size() & ~std::size_t{1};
    for (std::size_t k = 0; k < even; k += 2)
        if (bytes[k] == '\0' && bytes[k + 1] == '\0')
            return bytes.substr(0, k);
    return bytes.substr(0, even);
}

std::string_view Utf8UpToNul(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

void AppendUnitLE(std::string& out, char16_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

} // namespace

std::string DecodePayload(std::uintptr_t dataWord, std::string_view bytes) {
    if (dataWord == kUtf8DataWord) {
        const std::string_view text = Utf8UpToNul(bytes);
        // Inside the system text is always valid UTF-8; a foreign sender's bytes are read as ANSI.
        return TextCodec::IsValidUtf8(text) ? std::string(text) : TextCodec::AnsiToUtf8(text);
    }
    return kStrings::Trim(TextCodec::Utf16BytesToUtf8(Utf16UpToNul(bytes), false));
}

std::optional<Command> Split(std::string_view text) {
    if (kStrings::Trim(text).empty())
        return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const std::string whole = kStrings::Trim(text);
        return Command{whole, whole};
    }
    return Command{kStrings::Trim(text.substr(0, colon)), kStrings::Trim(text.substr(colon + 1))};
}

std::optional<Command> Receive(std::uintptr_t dataWord, std::string_view bytes) {
    return Split(DecodePayload(dataWord, bytes));
}

std::string EncodePayload(std::string_view text) {
    auto units = TextCodec::Utf8ToUtf16(text);
    if (!units)
        units = TextCodec::Utf8ToUtf16(TextCodec::AnsiToUtf8(text));
    const std::u16string wide = units.value_or(std::u16string());
    // The channel's fixed sizing: the text, its NUL, and zeros up to twice the text's bytes.
    std::string payload;
    payload.reserve(4 * wide.size() + 2);
    for (const char16_t unit : wide)
        AppendUnitLE(payload, unit);
    payload.resize(4 * wide.size() + 2, '\0');
    return payload;
}

} // namespace CommandText
