// Sizes of text in a font, and the glyph coverage the rasterizer composites; the platform
// supplies both, tests use FakeTextMetrics.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

struct FontMetrics {
    float ascent = 0;     // dips from a line's top to its baseline
    float lineHeight = 0; // dips from one line's top to the next
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual FontMetrics fontMetrics(const Font& font) const = 0;
    // For each code point of the UTF-8 run, the advance in dips from the run's start to the end
    // of that code point (non-decreasing; the last one is the run's width). No "&" processing.
    virtual void extents(const Font& font, std::string_view text, std::vector<float>& out) const = 0;

    float lineWidth(const Font& font, std::string_view text) const;
};

// The size of text laid out as a text box would (prefix handling and, with word wrap, lines
// broken to fit maxWidth); one line per hard break otherwise.
SizeF MeasureText(const TextMetrics& metrics, std::string_view text, const TextSettings& settings,
                  float maxWidth);

// Coverage of a run of glyphs in device pixels, 0..255 per pixel.
struct GlyphMask {
    int width = 0;
    int height = 0;
    // Where the mask's top-left pixel lies relative to the pen's start on the baseline.
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage; // width * height, rows top to bottom
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The run drawn at pixelSize pixels (the font's size times the device scale) on one line;
    // false when nothing can be drawn. Underline and strike-out are the caller's.
    virtual bool renderRun(const Font& font, float pixelSize, std::string_view text, GlyphMask& out) const = 0;
};

} // namespace kit
