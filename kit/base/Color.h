// A 32-bit colour: alpha in the top byte, then red, green and blue (A << 24 | R << 16 | G << 8 | B).
// 0 is transparent black, the "no colour" of every colour property.
#pragma once

#include <cstdint>

namespace kit {

using AlphaColor = std::uint32_t;

constexpr AlphaColor MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return static_cast<AlphaColor>(a) << 24 | static_cast<AlphaColor>(r) << 16 |
           static_cast<AlphaColor>(g) << 8 | b;
}
constexpr std::uint8_t AlphaOf(AlphaColor c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(AlphaColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(AlphaColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(AlphaColor c) { return static_cast<std::uint8_t>(c); }

} // namespace kit
