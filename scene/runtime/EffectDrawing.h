// The pixel step the scene's effects share: their bitmap drawn again, moved, scaled and faded.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Canvas.h"

namespace EffectDrawing {

// Replaces bitmap by a transparent picture of its size with the old picture's source (pixels)
// drawn over target (pixels) at opacity.
void redraw(kit::Bitmap& bitmap, const kit::RectF& source, const kit::RectF& target, float opacity,
            kit::Sampling sampling);

} // namespace EffectDrawing
