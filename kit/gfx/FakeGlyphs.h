// Glyphs for tests and benchmarks: every code point a solid cell at the advance FakeTextMetrics gives.
#pragma once

#include "kit/gfx/TextMetrics.h"

namespace kit {

// A cell is the advance less a pixel wide and the upper 70 % of the ascent high, so text shows
// where it lies and costs what compositing real glyphs would.
class FakeGlyphs final : public GlyphSource {
public:
    bool renderRun(const Font& font, float pixelSize, std::string_view text, GlyphMask& out) const override;
};

} // namespace kit
