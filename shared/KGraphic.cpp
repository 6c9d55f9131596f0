/*
 * Works out the pixel geometry behind scaled copies, fitted pictures, frame strips and the
 * alignment grid. Sizes are rounded with kit::roundHalfEven and clamped at zero. FrameSize gives
 * the cell that SplitPngSerialToBitmaps cuts repeatedly from a strip. GridLines runs AxisLines
 * once per axis, so all vertical lines come before all horizontal ones.
 */
#include "shared/KGraphic.h"

#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>

namespace KGraphic {

PixelSize ScaledSize(int width, int height, double scale) {
    const auto scaled = [scale](int length) {
        // A negative scale would give a negative length, so it is clamped to 0.
        return std::max(0, static_cast<int>(kit::roundHalfEven(length * scale)));
    };
    return {scaled(width), scaled(height)};
}

PixelSize SizeForWidth(int width, int height, int targetWidth) {
    if (width <= 0 || height <= 0)
        return {};
    // Both sides use the same factor, so the aspect is kept: 400 x 300 to width 200 gives scale
    // 0.5 and 200 x 150. The guard above also prevents dividing by a zero width.
    return ScaledSize(width, height, static_cast<double>(targetWidth) / width);
}

kit::RectF FitRect(double pictureWidth, double pictureHeight, double boxWidth, double boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {};
    // The smaller ratio makes the limiting side fill the box. A 200 x 100 picture in a 100 x 100
    // box takes scale 0.5, giving 100 x 50 at left 0, top 25, so the rectangle is (0, 25, 100, 75)
    // in the box's coordinates.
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
    // Integer division truncates: a strip 100 wide with count 3 gives cells 33 wide, and the last
    // pixel column is never used.
    return vertical ? PixelSize{stripWidth, stripHeight / count} : PixelSize{stripWidth / count, stripHeight};
}

std::vector<kit::Bitmap> SplitPngSerialToBitmaps(const kit::Bitmap& strip, int count, bool vertical) {
    const PixelSize cell = FrameSize(strip.width(), strip.height(), count, vertical);
    // A count larger than the strip's length makes the cell 0 long, and this returns no frames at
    // all.
    if (cell.width <= 0 || cell.height <= 0)
        return {};
    std::vector<kit::Bitmap> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int left = vertical ? 0 : i * cell.width;
        const int top = vertical ? i * cell.height : 0;
        frames.push_back(strip.copy({left, top, left + cell.width, top + cell.height}));
    }
    return frames;
}

namespace {

constexpr float kMinorOpacity = 0.4f;

// The lines across one axis: positions along `length`, each spanning 0 to `span`.
void AxisLines(std::vector<GridLine>& lines, float length, float span, float step, float majorEvery,
               bool vertical) {
    // Every line is placed relative to this rounded middle. For width 100 the centre line is drawn
    // at 50 + 0 + 2 / 2 = 51.
    const auto centre = static_cast<float>(kit::roundHalfEven(length / 2));
    for (int k = 0; k <= kMaxGridSteps; ++k) {
        const float x = static_cast<float>(k) * step;
        // Lines stop short of the half length. For width 100 and step 10, k runs 0 to 4 (x up to
        // 40), and k = 5 (x = 50) ends the loop.
        if (!(x < length / 2))
            break;
        const bool isCentre = k == 0;
        // Major means x is whole and k is a multiple of majorEvery. With step 10 and majorEvery 2,
        // the lines at k = 2 and k = 4 are major. A step of 2.5 only allows major lines at even k,
        // because odd k gives a fractional x.
        const bool major = isCentre || (std::trunc(x) == x && majorEvery > 0 &&
                                        std::fmod(static_cast<float>(k), majorEvery) == 0);
        const float thickness = isCentre ? 2.0f : 1.0f;
        const float opacity = major ? 1.0f : kMinorOpacity;
        for (const float position : {centre + x + thickness / 2, centre - x + thickness / 2}) {
            const GridLine line = vertical ? GridLine{{position, 0}, {position, span}, thickness, opacity}
                                           : GridLine{{0, position}, {span, position}, thickness, opacity};
            lines.push_back(line);
            // The centre line would otherwise be added twice, because at x = 0 both positions are
            // the same.
            if (isCentre)
                break;
        }
    }
}

} // namespace

std::vector<GridLine> GridLines(float width, float height, float step, float majorEvery) {
    std::vector<GridLine> lines;
    // Without these checks a zero, NaN or infinite step, or an infinite size, would send AxisLines
    // into a loop of up to kMaxGridSteps with meaningless positions.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(width) || !std::isfinite(height))
        return lines;
    AxisLines(lines, width, height, step, majorEvery, true);
    // The axes are swapped for horizontal lines: height gives the positions and width gives the
    // span.
    AxisLines(lines, height, width, step, majorEvery, false);
    return lines;
}

} // namespace KGraphic
