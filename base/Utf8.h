// Writing UTF-8: one code point, or a whole UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace Utf8 {

// Appends the code point's UTF-8 bytes; the caller passes a valid scalar value.
void AppendCodePoint(std::string& out, char32_t c);

// UTF-16 code units (host order) to UTF-8; unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);

} // namespace Utf8
