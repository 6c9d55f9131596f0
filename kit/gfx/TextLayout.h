// Text laid out in a box: prefix marks resolved, lines broken at word ends, trimmed with "…" and
// aligned. Shared by every canvas so that recorded and rasterized text agree.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Text.h"
#include "kit/gfx/TextMetrics.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6"; // "…"

struct TextLine {
    std::string text; // as drawn: no prefix marks, "…" at the end of a trimmed line
    PointF origin;    // the line's top left, in the coordinates of the layout box
    float width = 0;
    // Byte offset in text of the code point drawn underlined ("&x" with TextPrefix::Show), or -1.
    int underlined = -1;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextLayout {
    std::vector<TextLine> lines;
    FontMetrics fontMetrics;
    // The lines' extent: the widest line by the lines' total height (may overflow the box).
    RectF bounds;
    friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

// Lines are broken only with word wrap and a box wider than 0; lines that overflow the box's
// height are dropped only with trimming, which then ends the last kept line in "…".
TextLayout LayoutText(const TextMetrics& metrics, std::string_view text, const TextSettings& settings,
                      const RectF& box);

} // namespace kit
