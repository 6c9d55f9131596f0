// The geometry of scaled picture copies and frame strips; the GDI+ operations that use it are
// in win/KGraphicBmp.h.
#pragma once

#include "kit/base/Geometry.h"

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

} // namespace KGraphic
