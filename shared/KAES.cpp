#include "KAES.h"

#include "KEncode.h"

namespace KAES {

// The raw decoded bytes are the key. Reading them as text first (as a decoded string would
// be) would run a key that is not valid UTF-8 through the ANSI code page, giving a different
// key on every locale.
std::string KeyBytes(std::string_view keyText) {
    const std::string_view text = keyText.empty() ? kFixedKeyText : keyText;
    std::string key = KEncode::Base64DecodeBytes(text).value_or(std::string(text));
    key.resize(kKeyLength, '\0');
    return key;
}

} // namespace KAES
