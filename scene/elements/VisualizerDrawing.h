// How a spectrum visualizer draws its items: one length per item, in one of 13 styles of bars,
// rings, curves and a wave, with the element's item stroke.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Brush.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {
class Canvas;
}

namespace uKdVisualizer {

// Ordinals are stored in scene files: never reorder.
enum class TVisualizerStyle : std::uint8_t {
    LineUpWard,
    LineDownWard,
    LineLeftWard,
    LineRightWard,
    LineUpAndDown,
    LineLeftAndRight,
    RingOutWard,
    RingInWard,
    CurveLineUpWard,
    CurveLineDownWard,
    CurveLineUpDown,
    LineRingDot,
    Wave,
};
inline constexpr std::string_view kVisualizerStyleNames[] = {
    "LineUpWard",      "LineDownWard",      "LineLeftWard",    "LineRightWard", "LineUpAndDown",
    "LineLeftAndRight", "RingOutWard",      "RingInWard",      "CurveLineUpWard", "CurveLineDownWard",
    "CurveLineUpDown", "LineRingDot",       "Wave"};
constexpr std::span<const std::string_view> enumNames(TVisualizerStyle) { return kVisualizerStyleNames; }

// The longest an item may be in the style: the element's width for the sideways bars, the ring
// length (itemLength percent of half the smaller side) for the two ring styles, else its height.
int ValueScale(TVisualizerStyle style, kit::SizeF size, int itemLength);

// What one paint draws, in the element's local coordinates.
struct TVisualizerItems {
    TVisualizerStyle style = TVisualizerStyle::LineUpWard;
    kit::SizeF size;
    std::span<const int> values; // one length per item, in pixels
    const kit::Stroke& stroke;   // the item stroke; its cap decides the curves' shape
    int itemLength = 30;         // the ring length of RingOutWard, in percent
    float dotSize = 2.5f;        // the radius of LineRingDot's dots
    float opacity = 1;
};

// Draws the style's items: a line per item, a stroked path for the curves and the wave, and a
// filled dot at each ring line's end for LineRingDot. Nothing without items.
void DrawVisualizerItems(kit::Canvas& canvas, const TVisualizerItems& items);

} // namespace uKdVisualizer
