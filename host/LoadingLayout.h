// Where the loading picture and its caption sit in the host window (client pixels).
#pragma once

#include "kit/base/Geometry.h"

namespace Varnet {

inline constexpr int kPictureSize = 256;
inline constexpr int kLabelWidth = 256;
inline constexpr int kLabelHeight = 49;
inline constexpr int kLabelGap = 20;

struct LoadingLayout {
    kit::Rect picture; // the picture box, centred in the window
    kit::Rect label;   // under the picture, as wide as it
};

LoadingLayout LayoutLoading(int clientWidth, int clientHeight);

// The picture scaled to fit the box keeping its proportion, centred in it; empty for an empty
// picture.
kit::RectF FitPicture(const kit::Rect& box, int pictureWidth, int pictureHeight);

} // namespace Varnet
