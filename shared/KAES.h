// The key of pictures stored AES-enciphered (128-bit key, block chaining, zero IV, PKCS#7) and
// their deciphering. Loading them: KAESPicture.h for the kit's bitmaps, win/KAESBmp.h for GDI+.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KAES {

inline constexpr std::string_view kFixedKeyText = "Qk7tRm2vXa9LpWc4Hn6sYg==";
inline constexpr std::size_t kKeyLength = 16;

// Stored pictures are enciphered with either of two keys made from one key text, so both are
// tried. Both take the fixed key for an empty text and a text that is not Base64 as its own
// bytes, and both are cut or zero-filled to 16 bytes.
//
// The decoded bytes read as UTF-8 text (ill-formed sequences become U+FFFD) and written back.
std::string TextKeyBytes(std::string_view keyText);
// The decoded bytes as they are.
std::string RawKeyBytes(std::string_view keyText);
// The keys to try, in that order, without repeats: a key whose bytes are valid UTF-8 gives one.
std::vector<std::string> KeyCandidates(std::string_view keyText);

// AES-128 in block chaining mode with an all-zero IV, PKCS#7 padding removed; nothing when the
// key is not 16 bytes, the data is not whole blocks or the padding is wrong (a wrong key).
std::optional<std::string> DecipherCbc(std::string_view data, std::string_view key);

} // namespace KAES
