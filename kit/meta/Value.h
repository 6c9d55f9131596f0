// A property value as the reflection layer passes it around, and the kinds of declared properties.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kit::meta {

// The kind a property is declared with. Enum and Color travel as Int values (ordinal, ARGB);
// Object marks a nested object that paths walk through and that is never set itself.
enum class Kind : std::uint8_t { Bool, Int, Float, Text, Enum, Color, Object };

// Empty means "no value" (a failed read) and is never assigned.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

} // namespace kit::meta
