// Conversions between the byte encodings the system reads and the UTF-8 text it uses inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TextCodec {

enum class Bom { None, Utf8, Utf16LE, Utf16BE };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The byte-order mark at the start of bytes, if any.
Bom DetectBom(std::string_view bytes);
std::size_t BomLength(Bom bom);

bool IsValidUtf8(std::string_view bytes);
// The bytes as UTF-8 with every ill-formed sequence replaced by U+FFFD: one for each longest start
// of a sequence that cannot be completed, one for each byte that starts none.
std::string Utf8WithReplacement(std::string_view bytes);

// UTF-16 code units (host order) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; nothing when the bytes are not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// UTF-16 bytes in the given order to UTF-8; an odd trailing byte is dropped.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// Bytes in the system's ANSI code page to UTF-8 (the Windows code page on Windows,
// Windows-1252 elsewhere).
std::string AnsiToUtf8(std::string_view bytes);

// Decodes a whole file's bytes: the byte-order mark selects UTF-8 or UTF-16; without one,
// valid UTF-8 is taken as it is and anything else is read in the ANSI code page.
std::string DecodeText(std::string_view bytes);

// Byte length of the first UTF-8 character of text (0 for an empty text).
std::size_t FirstCharLength(std::string_view utf8);

// Number of characters in the sense of UTF-16 code units, as the system counts text lengths.
std::size_t Utf16Length(std::string_view utf8);

} // namespace TextCodec
