// Paths as straight segments: flattening curves, and the shapes the canvas turns into paths.
#pragma once

#include "kit/base/Matrix.h"
#include "kit/gfx/Canvas.h"
#include "kit/gfx/Path.h"

#include <vector>

namespace kit::raster {

struct Polyline {
    std::vector<PointF> points;
    bool closed = false;
};

// Maps the path by m, then replaces each cubic by lines that stay within tolerance of it (in the
// mapped space). Polylines in out are reused; out keeps exactly the path's figures.
void FlattenPath(const Path& path, const Matrix& m, float tolerance, std::vector<Polyline>& out);

// The outline of a rounded rectangle, clockwise from the top side's start.
Path RoundRectPath(const RoundRect& r);
// Only the chosen sides, as open runs; a corner joins two chosen sides.
Path RoundRectSidesPath(const RoundRect& r, Sides sides);
// The wedge from the centre, clockwise from start to end.
Path PiePath(PointF centre, PointF radii, float startDegrees, float endDegrees);

} // namespace kit::raster
