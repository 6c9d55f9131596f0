// Reading a bitmap's pixels for a run of destination pixels: nearest or bilinear, under a wrap
// mode, walking the source in 16.16 fixed point.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Canvas.h"

#include <cstdint>

namespace kit::raster {

enum class BitmapWrap { Clamp, Repeat, Transparent };

// Where the run's first pixel centre falls in the source and the step from one pixel to the
// next, in 16.16 fixed point source pixels.
struct SourceWalk {
    std::int64_t u = 0;
    std::int64_t v = 0;
    std::int64_t du = 0;
    std::int64_t dv = 0;
};

// length source pixels along the walk into out; only pixels inside source are read.
void SampleRow(const Bitmap& bitmap, const Rect& source, const SourceWalk& walk, Sampling sampling,
               BitmapWrap wrap, int length, PremulColor* out);

} // namespace kit::raster
