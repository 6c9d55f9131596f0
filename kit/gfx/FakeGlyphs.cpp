#include "kit/gfx/FakeGlyphs.h"

#include "kit/gfx/FakeTextMetrics.h"

#include <cmath>

namespace kit {

bool FakeGlyphs::renderRun(const Font&, float pixelSize, std::string_view text, GlyphMask& out) const {
    const float advance = pixelSize * FakeTextMetrics::kAdvance;
    int count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    out.width = static_cast<int>(std::ceil(advance * static_cast<float>(count)));
    out.height = static_cast<int>(std::lround(pixelSize * FakeTextMetrics::kAscent * 0.7f));
    out.left = 0;
    out.top = -out.height;
    if (out.width <= 0 || out.height <= 0)
        return false;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int i = 0; i < count; ++i) {
        const int from = static_cast<int>(advance * static_cast<float>(i));
        const int to = static_cast<int>(advance * static_cast<float>(i + 1)) - 1;
        for (int y = 0; y < out.height; ++y)
            for (int x = from; x < to; ++x)
                out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = 255;
    }
    return true;
}

} // namespace kit
