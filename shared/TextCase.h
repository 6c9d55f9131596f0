// The two case rules of the system: ASCII-only lowering, and the user's locale mapping.
#pragma once

#include <string>
#include <string_view>

namespace TextCase {

// Lowers A-Z only; every other byte stays.
std::string AsciiLower(std::string_view text);

// Full Unicode case mapping by the user's locale.
std::string LocaleLower(std::string_view text);
std::string LocaleUpper(std::string_view text);

} // namespace TextCase
