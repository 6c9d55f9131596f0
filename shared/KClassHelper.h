// Small helpers on the kit's value types: the start and stop colour and the four-way direction
// of a two-point gradient, and the thickness of a stroke.
#pragma once

#include "kit/gfx/Brush.h"

namespace KClassHelper {

enum class TKGradientDirection {
    gdVertical = 0,
    gdHorizontal = 1,
    gdForwardDiagonal = 2,
    gdBackwardDiagonal = 3
};

// Colour of point 0 / point 1; 0 when the gradient has fewer points.
kit::AlphaColor GetStartColor(const kit::Gradient& gradient);
kit::AlphaColor GetStopColor(const kit::Gradient& gradient);
// Nothing happens when the point does not exist.
void SetStartColor(kit::Gradient& gradient, kit::AlphaColor color);
void SetStopColor(kit::Gradient& gradient, kit::AlphaColor color);

// The direction whose start and stop points match exactly; gdVertical when none does.
TKGradientDirection getDirection(const kit::Gradient& gradient);
// A value outside the four directions leaves the points as they are.
void setDirection(kit::Gradient& gradient, TKGradientDirection direction);

float getSize(const kit::Stroke& stroke);
void setSize(kit::Stroke& stroke, float thickness);

} // namespace KClassHelper
