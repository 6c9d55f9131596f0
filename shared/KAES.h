// The key of pictures stored AES-enciphered (128-bit key, block chaining, zero IV, PKCS#7).
// The deciphering and loading itself is Windows-only: win/KAESBmp.h.
#pragma once

#include <string>
#include <string_view>

namespace KAES {

inline constexpr std::string_view kFixedKeyText = "Qk7tRm2vXa9LpWc4Hn6sYg==";
inline constexpr std::size_t kKeyLength = 16;

// The 16 key bytes of a Base64 key text (the fixed key when empty): the decoded bytes cut or
// zero-filled to 16. Text that is not Base64 counts as its own bytes.
std::string KeyBytes(std::string_view keyText);

} // namespace KAES
