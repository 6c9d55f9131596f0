// How far two pictures of the drawing benchmarks differ.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <cstdlib>

namespace bench {

// Mean absolute difference over every channel of every pixel.
inline double MeanChannelDifference(const kit::Bitmap& a, const kit::Bitmap& b) {
    double sum = 0;
    const auto pa = a.pixels(), pb = b.pixels();
    for (std::size_t i = 0; i < pa.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            sum += std::abs(static_cast<int>((pa[i] >> shift) & 0xFF) -
                            static_cast<int>((pb[i] >> shift) & 0xFF));
    return sum / (static_cast<double>(pa.size()) * 4);
}

} // namespace bench
