#include "shared/Aes128.h"

#include <cstddef>

namespace Aes128 {

namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

// The multiplicative inverses, through the powers of the generator 3: 3^i has inverse 3^(255-i).
constexpr std::array<std::uint8_t, 256> MakeInverses() {
    std::array<std::uint8_t, 256> power{};
    std::array<std::uint8_t, 256> logarithm{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        power[static_cast<std::size_t>(i)] = p;
        logarithm[p] = static_cast<std::uint8_t>(i);
        p = Multiply(p, 3);
    }
    std::array<std::uint8_t, 256> inverse{}; // 0 has none and keeps 0
    for (int a = 1; a < 256; ++a)
        inverse[static_cast<std::size_t>(a)] = power[(255 - logarithm[static_cast<std::size_t>(a)]) % 255];
    return inverse;
}

constexpr std::uint8_t RotateLeft(std::uint8_t b, int n) {
    return static_cast<std::uint8_t>((b << n) | (b >> (8 - n)));
}

// The S-box and its inverse, computed from their definition (inverse, then the affine map)
// rather than typed in, so no table entry can be mistyped.
struct SBoxes {
    std::array<std::uint8_t, 256> forward{};
    std::array<std::uint8_t, 256> inverse{};
};

constexpr SBoxes MakeSBoxes() {
    const std::array<std::uint8_t, 256> inverses = MakeInverses();
    SBoxes boxes;
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t b = inverses[static_cast<std::size_t>(x)];
        const auto s = static_cast<std::uint8_t>(b ^ RotateLeft(b, 1) ^ RotateLeft(b, 2) ^ RotateLeft(b, 3) ^
                                                 RotateLeft(b, 4) ^ 0x63);
        boxes.forward[static_cast<std::size_t>(x)] = s;
        boxes.inverse[s] = static_cast<std::uint8_t>(x);
    }
    return boxes;
}

constexpr SBoxes kSBoxes = MakeSBoxes();
static_assert(kSBoxes.forward[0x00] == 0x63 && kSBoxes.forward[0x53] == 0xED && kSBoxes.inverse[0x63] == 0x00);

// The state is kept as the standard lays it out in bytes: column c is bytes 4c..4c+3.
void AddRoundKey(Block& state, const Block& key) {
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        state[i] ^= key[i];
}

void InvSubBytes(Block& state) {
    for (std::uint8_t& b : state)
        b = kSBoxes.inverse[b];
}

// Row r moves r places to the right.
void InvShiftRows(Block& state) {
    const Block before = state;
    for (std::size_t row = 1; row < 4; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            state[((column + row) % 4) * 4 + row] = before[column * 4 + row];
}

void InvMixColumns(Block& state) {
    for (std::size_t column = 0; column < 4; ++column) {
        std::uint8_t* c = &state[column * 4];
        const std::uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        c[0] = Multiply(a0, 0x0E) ^ Multiply(a1, 0x0B) ^ Multiply(a2, 0x0D) ^ Multiply(a3, 0x09);
        c[1] = Multiply(a0, 0x09) ^ Multiply(a1, 0x0E) ^ Multiply(a2, 0x0B) ^ Multiply(a3, 0x0D);
        c[2] = Multiply(a0, 0x0D) ^ Multiply(a1, 0x09) ^ Multiply(a2, 0x0E) ^ Multiply(a3, 0x0B);
        c[3] = Multiply(a0, 0x0B) ^ Multiply(a1, 0x0D) ^ Multiply(a2, 0x09) ^ Multiply(a3, 0x0E);
    }
}

} // namespace

// The key expansion of a 4-word key: each word is the one four back XOR the one before, which
// every fourth word is first rotated, substituted and given the round constant.
InverseCipher::InverseCipher(std::span<const std::uint8_t, kKeyBytes> key) {
    std::array<std::uint8_t, (kRounds + 1) * kBlockBytes> words{};
    for (std::size_t i = 0; i < kKeyBytes; ++i)
        words[i] = key[i];
    std::uint8_t roundConstant = 1;
    for (std::size_t i = kKeyBytes; i < words.size(); i += 4) {
        std::array<std::uint8_t, 4> t{words[i - 4], words[i - 3], words[i - 2], words[i - 1]};
        if (i % kKeyBytes == 0) {
            t = {static_cast<std::uint8_t>(kSBoxes.forward[t[1]] ^ roundConstant), kSBoxes.forward[t[2]],
                 kSBoxes.forward[t[3]], kSBoxes.forward[t[0]]};
            roundConstant = Multiply(roundConstant, 2);
        }
        for (std::size_t j = 0; j < 4; ++j)
            words[i + j] = static_cast<std::uint8_t>(words[i + j - kKeyBytes] ^ t[j]);
    }
    for (std::size_t round = 0; round <= kRounds; ++round)
        for (std::size_t i = 0; i < kBlockBytes; ++i)
            m_roundKeys[round][i] = words[round * kBlockBytes + i];
}

Block InverseCipher::DecipherBlock(const Block& enciphered) const {
    Block state = enciphered;
    AddRoundKey(state, m_roundKeys[kRounds]);
    for (int round = kRounds - 1; round >= 1; --round) {
        InvShiftRows(state);
        InvSubBytes(state);
        AddRoundKey(state, m_roundKeys[static_cast<std::size_t>(round)]);
        InvMixColumns(state);
    }
    InvShiftRows(state);
    InvSubBytes(state);
    AddRoundKey(state, m_roundKeys[0]);
    return state;
}

} // namespace Aes128
