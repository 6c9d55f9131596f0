// Premultiplied pixel arithmetic on one 32-bit pixel, two channels at a time; the reference the
// four-pixel kernels must match to the bit.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <cstdint>

namespace kit::raster {

// Alpha 0..255 to a 0..256 factor, so 255 is exact identity.
inline std::uint32_t factor(std::uint32_t a) {
    return a + (a >> 7);
}

// All four channels times f / 256 (f 0..256).
inline PremulColor scale(PremulColor c, std::uint32_t f) {
    const std::uint32_t rb = (((c & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

inline PremulColor over(PremulColor src, PremulColor dst) {
    return src + scale(dst, 256 - factor(src >> 24));
}

// a towards b by f / 256.
inline PremulColor lerp(PremulColor a, PremulColor b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

} // namespace kit::raster
