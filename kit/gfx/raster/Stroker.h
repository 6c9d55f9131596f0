// Strokes as fill outlines: each polyline widened by the thickness, with its caps, joins and dashes.
#pragma once

#include "kit/gfx/Brush.h"
#include "kit/gfx/raster/Polyline.h"

#include <vector>

namespace kit::raster {

// Outlines (closed polygons) whose non-zero fill is the stroke of lines. tolerance bounds the
// error of round caps and joins, in the lines' own units.
void StrokePolylines(const std::vector<Polyline>& lines, const Stroke& stroke, float tolerance,
                     std::vector<Polyline>& outlines);

// The dash pattern of a stroke in multiples of its thickness; empty for a solid line.
std::vector<float> DashPattern(const Stroke& stroke);

} // namespace kit::raster
