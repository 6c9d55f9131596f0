// Source-over compositing of whole rows of premultiplied pixels, four at a time (SSE2, which
// every x64 processor has). Results equal PixelMath.h's per-pixel arithmetic to the bit.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <cstdint>

namespace kit::raster {

// One colour over every pixel; an opaque colour simply replaces them.
void FillRow(PremulColor* dst, int length, PremulColor color);
// One colour, scaled by each pixel's coverage (0..255), over the pixels.
void FillRowWithCoverage(PremulColor* dst, int length, PremulColor color, const std::uint8_t* coverage);
// Source pixels at one opacity (0..256) over the pixels.
void BlendRow(PremulColor* dst, const PremulColor* src, int length, std::uint32_t opacity);
// Source pixels, each scaled by its coverage (0..255) and the opacity (0..256), over the pixels.
void BlendRowWithCoverage(PremulColor* dst, const PremulColor* src, int length, const std::uint8_t* coverage,
                          std::uint32_t opacity);

} // namespace kit::raster
