// The geometry of scaled picture copies, frame strips and the stage's alignment grid; the GDI+
// operations that use it are in win/KGraphicBmp.h.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <vector>

namespace KGraphic {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// (round(width x scale), round(height x scale)); never negative.
PixelSize ScaledSize(int width, int height, double scale);

// The size of a copy scaled to targetWidth with the aspect kept; 0 x 0 for an empty picture.
PixelSize SizeForWidth(int width, int height, int targetWidth);

// The largest rectangle of the picture's aspect that fits the box, centred in it.
kit::RectF FitRect(double pictureWidth, double pictureHeight, double boxWidth, double boxHeight);

// One cell of a strip of count frames laid side by side (or top to bottom): the strip's length
// divided by count, truncated; 0 x 0 when count is below 1.
PixelSize FrameSize(int stripWidth, int stripHeight, int count, bool vertical);

// The count frames of a strip, each of FrameSize taken from the left (or the top) in turn; what is
// left over at the end is not used. None when a frame would be empty (count below 1 or beyond the
// strip's length), so a count from a scene file cannot make more frames than the strip has pixels.
std::vector<kit::Bitmap> SplitPngSerialToBitmaps(const kit::Bitmap& strip, int count, bool vertical);

// One line of the alignment grid, in stage pixels.
struct GridLine {
    kit::PointF from;
    kit::PointF to;
    float thickness = 1; // 2 for the centre lines
    float opacity = 1;   // share of the stroke's opacity: 1 for centre and major lines, 0.4 else
    friend bool operator==(const GridLine&, const GridLine&) = default;
};

// At most this many steps out from the centre on each axis: a tiny step must not hang the
// designer drawing lines no one can tell apart.
inline constexpr int kMaxGridSteps = 100000;

// The alignment grid of a width x height stage, vertical lines first: from the centre line
// (x = 0, thickness 2) out by step while x < width / 2, a line on each side at round(width / 2)
// + x + t / 2 and round(width / 2) - x + t / 2 (t the thickness), from top 0 to height. A line
// whose x is whole and a whole multiple of step x majorEvery is major. Then the same for the
// horizontal lines. None when step is not positive; no major lines when majorEvery is not.
std::vector<GridLine> GridLines(float width, float height, float step, float majorEvery);

} // namespace KGraphic
