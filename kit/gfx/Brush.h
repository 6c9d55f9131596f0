// Brush and stroke values: how a shape is filled or outlined. The enum ordinals are the ones
// stored in scene and theme files.
#pragma once

#include "kit/base/Color.h"
#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <vector>

namespace kit {

enum class BrushKind { None, Solid, Gradient, Bitmap, Resource };
enum class GradientStyle { Linear, Radial };
enum class StrokeCap { Flat, Round };
enum class StrokeJoin { Miter, Round, Bevel };
enum class StrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
// How a bitmap brush covers the filled rectangle: repeated at its own size from the top left,
// once at its own size at the top left, or stretched over the whole rectangle.
enum class BrushWrapMode { Tile, TileOriginal, TileStretch };

struct GradientPoint {
    AlphaColor color = 0;
    float offset = 0; // 0..1 along the gradient
    friend bool operator==(const GradientPoint&, const GradientPoint&) = default;
};

// Start and stop are in unit coordinates of the filled rectangle: (0, 0) top left, (1, 1) bottom
// right. The default runs from black at the top to white at the bottom. A radial gradient is
// centred in the rectangle, offset 0 at the centre and 1 on the inscribed ellipse; it has no use
// for start and stop.
struct Gradient {
    std::vector<GradientPoint> points{{MakeColor(0, 0, 0), 0}, {MakeColor(255, 255, 255), 1}};
    PointF startPosition{0, 0};
    PointF stopPosition{0, 1};
    GradientStyle style = GradientStyle::Linear;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

struct Brush {
    BrushKind kind = BrushKind::Solid;
    AlphaColor color = MakeColor(255, 255, 255);
    Gradient gradient;
    SharedBitmap bitmap; // the bitmap brush's picture; none draws nothing
    BrushWrapMode wrapMode = BrushWrapMode::Tile;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Stroke {
    Brush brush{BrushKind::Solid, MakeColor(0, 0, 0), {}, {}, BrushWrapMode::Tile};
    float thickness = 1;
    StrokeCap cap = StrokeCap::Flat;
    StrokeJoin join = StrokeJoin::Miter;
    StrokeDash dash = StrokeDash::Solid;
    // The Custom pattern: lengths of dash and gap in turn, in multiples of the thickness.
    std::vector<float> dashes;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

} // namespace kit
