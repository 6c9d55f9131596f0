#include "shared/KAES.h"

#include "shared/KEncode.h"
#include "shared/TextCodec.h"

namespace KAES {

namespace {

std::string DecodedKey(std::string_view keyText) {
    const std::string_view text = keyText.empty() ? kFixedKeyText : keyText;
    return KEncode::Base64DecodeBytes(text).value_or(std::string(text));
}

std::string CutOrFilled(std::string key) {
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
    if (std::string raw = RawKeyBytes(keyText); raw != keys.front())
        keys.push_back(std::move(raw));
    return keys;
}

} // namespace KAES
