// Small drawing helpers the widgets share: solid brushes and strokes, and a checkerboard.
#pragma once

#include "kit/gfx/Canvas.h"

namespace kit {

inline Brush solidBrush(AlphaColor color) {
    return Brush{BrushKind::Solid, color, {}, {}, BrushWrapMode::Tile};
}

inline Stroke solidStroke(AlphaColor color, float thickness = 1) {
    Stroke s;
    s.brush = solidBrush(color);
    s.thickness = thickness;
    return s;
}

// r filled with white and light grey squares of side cell, as behind a colour with alpha.
void paintCheckerboard(Canvas& canvas, const RectF& r, float opacity, float cell = 6);

// A bitmap at its own size in dips, centred on centre.
void drawBitmapCentred(Canvas& canvas, const Bitmap& bitmap, PointF centre, float opacity);

} // namespace kit
