// Small pictures as text, so that expected pixels read like the picture they describe.
#pragma once

#include "kit/gfx/Bitmap.h"

#include <string>

namespace kit {

// One character a pixel, one line a row: ' ' for nothing, '1'..'9' for a tenth of coverage
// each, '#' for full. By alpha unless a channel shift is given (16 red, 8 green, 0 blue).
inline std::string Picture(const Bitmap& b, int shift = 24) {
    std::string out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const unsigned v = (b.premulPixel(x, y) >> shift) & 0xFF;
            const unsigned tenth = (v * 10 + 127) / 255;
            out += v == 0 ? ' ' : v == 255 ? '#' : static_cast<char>('0' + std::max(1u, std::min(9u, tenth)));
        }
        out += '\n';
    }
    return out;
}

} // namespace kit
