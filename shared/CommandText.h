// The receiving rule of the WM_COPYDATA text channel, shared by every receiver of the system:
// decode the payload (UTF-16, or UTF-8 when the data word is 8) within its byte count, trim it,
// and split it into a command word and a parameter at the first ":".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CommandText {

inline constexpr std::uintptr_t kUtf8DataWord = 8;

struct Command {
    std::string word;  // trimmed; compare with kStrings::eq
    std::string param; // trimmed; the whole text when there is no ":"
};

// The text of a payload of `bytes` (exactly cbData bytes): decoded up to the first NUL inside
// them; an odd trailing byte of UTF-16 is dropped. UTF-16 texts are trimmed, UTF-8 texts not.
std::string DecodePayload(std::uintptr_t dataWord, std::string_view bytes);

// Nothing for an empty text.
std::optional<Command> Split(std::string_view text);

// DecodePayload, then Split.
std::optional<Command> Receive(std::uintptr_t dataWord, std::string_view bytes);

// The payload the system sends: UTF-16 text, a NUL, zero-filled to 4 x units + 2 bytes.
std::string EncodePayload(std::string_view text);

} // namespace CommandText
