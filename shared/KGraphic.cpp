#include "KGraphic.h"

#include <algorithm>
#include <cmath>

namespace KGraphic {

PixelSize ScaledSize(int width, int height, double scale) {
    const auto scaled = [scale](int length) {
        return std::max(0, static_cast<int>(std::lround(length * scale)));
    };
    return {scaled(width), scaled(height)};
}

PixelSize SizeForWidth(int width, int height, int targetWidth) {
    if (width <= 0 || height <= 0)
        return {};
    return ScaledSize(width, height, static_cast<double>(targetWidth) / width);
}

kit::RectF FitRect(double pictureWidth, double pictureHeight, double boxWidth, double boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {};
    const double scale = std::min(boxWidth / pictureWidth, boxHeight / pictureHeight);
    const double width = pictureWidth * scale;
    const double height = pictureHeight * scale;
    const double left = (boxWidth - width) / 2;
    const double top = (boxHeight - height) / 2;
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + width),
            static_cast<float>(top + height)};
}

PixelSize FrameSize(int stripWidth, int stripHeight, int count, bool vertical) {
    if (count < 1)
        return {};
    return vertical ? PixelSize{stripWidth, stripHeight / count} : PixelSize{stripWidth / count, stripHeight};
}

} // namespace KGraphic
