// Base64 decoding and the percent-encoding of address parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KEncode {

// The decoded bytes read as text (byte-order mark or UTF-8, else the ANSI page). Line breaks
// and blanks between groups are skipped. The input comes back unchanged when it is not
// Base64: a character outside the alphabet, misplaced padding, or a length that is not a
// multiple of four.
std::string Base64Decode(std::string_view text);

// The decoded bytes as they are (keys, binary data); nothing when the text is not Base64 by
// the rules above.
std::optional<std::string> Base64DecodeBytes(std::string_view text);

// The bytes as one value of an address's query: letters, digits and "-._~" stay, every other byte
// (UTF-8 included) becomes "%XX", so "&", "#", "+", "%" and blanks cannot change the query.
std::string PercentEncode(std::string_view bytes);

} // namespace KEncode
