// The AES block cipher with a 128-bit key, deciphering only (FIPS-197's inverse cipher): stored
// pictures are read, never written, enciphered.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Aes128 {

inline constexpr std::size_t kBlockBytes = 16;
inline constexpr std::size_t kKeyBytes = 16;

using Block = std::array<std::uint8_t, kBlockBytes>;

class InverseCipher {
public:
    explicit InverseCipher(std::span<const std::uint8_t, kKeyBytes> key);

    Block DecipherBlock(const Block& enciphered) const;

private:
    static constexpr int kRounds = 10;
    // The expanded key: one 16-byte round key per round and one for the start.
    std::array<Block, kRounds + 1> m_roundKeys{};
};

} // namespace Aes128
