/*
 * Makes 16-byte AES-128 keys from a key text and deciphers CBC data with them. The text is taken
 * as Base64, or as its own bytes when it does not decode. KeyCandidates offers the UTF-8-repaired
 * form first, then the raw one.
 */
#include "shared/KAES.h"

#include "shared/Aes128.h"
#include "shared/KEncode.h"
#include "shared/TextCodec.h"

#include <algorithm>

namespace KAES {

namespace {

std::string DecodedKey(std::string_view keyText) {
    const std::string_view text = keyText.empty() ? kFixedKeyText : keyText;
    return KEncode::Base64DecodeBytes(text).value_or(std::string(text));
}

std::string CutOrFilled(std::string key) {
    // Longer keys are cut and shorter ones zero-filled, so a 10-byte decode gains six zero bytes.
    key.resize(kKeyLength, '\0');
    return key;
}

} // namespace

// UTF-8 with replacement, not the ANSI page: a key must not depend on the user's locale.
std::string TextKeyBytes(std::string_view keyText) {
    return CutOrFilled(TextCodec::Utf8WithReplacement(DecodedKey(keyText)));
}

std::string RawKeyBytes(std::string_view keyText) {
    return CutOrFilled(DecodedKey(keyText));
}

std::vector<std::string> KeyCandidates(std::string_view keyText) {
    std::vector<std::string> keys{TextKeyBytes(keyText)};
    // Decoded bytes that are valid UTF-8 come through the repair unchanged, giving a single
    // candidate.
    if (std::string raw = RawKeyBytes(keyText); raw != keys.front())
        keys.push_back(std::move(raw));
    return keys;
}

std::optional<std::string> DecipherCbc(std::string_view data, std::string_view key) {
    using Aes128::kBlockBytes;
    if (key.size() != kKeyLength || data.empty() || data.size() % kBlockBytes != 0)
        return std::nullopt;
    std::array<std::uint8_t, Aes128::kKeyBytes> keyBytes{};
    std::copy(key.begin(), key.end(), keyBytes.begin());
    const Aes128::InverseCipher cipher(keyBytes);
    std::string plain(data.size(), '\0');
    Aes128::Block previous{}; // the all-zero IV
    for (std::size_t at = 0; at < data.size(); at += kBlockBytes) {
        Aes128::Block block;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), kBlockBytes, block.begin());
        const Aes128::Block deciphered = cipher.DecipherBlock(block);
        for (std::size_t i = 0; i < kBlockBytes; ++i)
            plain[at + i] = static_cast<char>(deciphered[i] ^ previous[i]);
        // The next plaintext block is XORed with this ciphertext block, not its deciphered form.
        previous = block;
    }
    // A wrong key leaves the padding wrong all but rarely; the picture decode catches the rest.
    const auto padding = static_cast<unsigned char>(plain.back());
    // The last byte is the padding length, from 1 to 16. A final 4 requires the last four bytes
    // all to be 4, and those four are removed.
    if (padding == 0 || padding > kBlockBytes)
        return std::nullopt;
    for (std::size_t i = plain.size() - padding; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain[i]) != padding)
            return std::nullopt;
    }
    plain.erase(plain.size() - padding);
    return plain;
}

} // namespace KAES
