/*
 * Lays out the dock's single row of equal icons: the icon size that fits the screen, each icon's
 * slot, the bar's size, and where a drop or a drag lands. The window and caption placement scale
 * the bar's unscaled sizes and truncate them to whole pixels. Magnification grows a slot about its
 * bottom centre.
 */
#include "scene/elements/DockLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace DockLayout {

namespace {

// The row's width at that icon size: margins, icons and the gaps between them.
double rowWidth(const TRow& row, double iconSize) {
    // Each icon is followed by a gap, minus the last one. With 3 icons of 48, a gap of 4 and
    // margins of 10, this gives 3*52 + 10 - 4 + 10 = 172.
    return row.count * (row.iconSpace + iconSize) + row.margins.left - row.iconSpace + row.margins.right;
}

// A column width of less than one pixel would divide by nothing.
std::int64_t columnWidth(const TRow& row, float iconSize) {
    const double width = std::trunc(static_cast<double>(row.iconSpace) + iconSize);
    // NaN, a width below 1 or one of 1e15 or more all give 1, so the division in columnOf is
    // always safe.
    return width >= 1 && width < 1e15 ? static_cast<std::int64_t>(width) : 1;
}

// Which column x falls in, counted from the left margin.
std::int64_t columnOf(const TRow& row, float iconSize, float x) {
    // With x 120, a left margin of 10, a gap of 4 and a size of 48, the offset is 110, which is
    // column 110 / 52 = 2. An offset at or before the margin, or NaN, is column 0.
    const double offset = std::trunc(static_cast<double>(x) - row.margins.left);
    if (!(offset > 0))
        return 0;
    return static_cast<std::int64_t>(std::min(offset, 1e15)) / columnWidth(row, iconSize);
}

bool onLeftMargin(const TRow& row, float x) {
    return x <= row.margins.left;
}

bool onRightMargin(const TRow& row, float barWidth, float x) {
    // The last gap counts as part of the right margin.
    return x >= barWidth - row.margins.right - row.iconSpace;
}

int clampIndex(std::int64_t index, int last) {
    // An empty row (last -1) still clamps to 0.
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, std::max(last, 0)));
}

} // namespace

float FitIconSize(const TRow& row, int wantedSize, float scale, int screenWidth) {
    const int wanted = std::max(wantedSize, 1);
    // With no icons or no screen there is nothing to fit, so the wanted size is used, at least 1.
    if (row.count <= 0 || screenWidth <= 0)
        return static_cast<float>(wanted);
    // A scale that is not finite or not positive counts as 1.
    const double s = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    const auto fits = [&](double size) { return s * rowWidth(row, size) <= screenWidth; };
    if (fits(wanted))
        return static_cast<float>(wanted);
    // The largest size that fits, solved for, then set right where rounding put it a pixel off.
    const double solved = std::floor((screenWidth / s - row.margins.left + row.iconSpace - row.margins.right) / row.count -
                                     row.iconSpace);
    double size = std::isfinite(solved) ? std::clamp(solved, 1.0, wanted - 1.0) : 1.0;
    while (size + 1 < wanted && fits(size + 1))
        ++size;
    // Checks bound the result on both sides, and it ends at 1 even when nothing fits.
    while (size > 1 && !fits(size))
        --size;
    return static_cast<float>(size);
}

kit::RectF IconRect(const TRow& row, float iconSize, int index) {
    const float left = row.margins.left + index * (row.iconSpace + iconSize);
    return {left, row.margins.top, left + iconSize, row.margins.top + iconSize};
}

kit::SizeF BarSize(const TRow& row, float iconSize) {
    // An empty row still has kEmptyBarWidth to drop onto.
    const float width = row.count > 0 ? static_cast<float>(rowWidth(row, iconSize)) : kEmptyBarWidth;
    return {width, iconSize + row.margins.top + row.margins.bottom};
}

int DropIndex(const TRow& row, float iconSize, float barWidth, float x) {
    if (onLeftMargin(row, x))
        return 0;
    if (onRightMargin(row, barWidth, x))
        return row.count;
    // A drop anywhere in a column goes after that column's icon. At x 120 that is column 2, so
    // index 3, at most count.
    return clampIndex(columnOf(row, iconSize, x) + 1, row.count);
}

int MoveIndex(const TRow& row, float iconSize, float barWidth, kit::PointF p, int current) {
    const int last = row.count - 1;
    for (int i = 0; i < row.count; ++i) {
        const kit::RectF r = IconRect(row, iconSize, i);
        if (!kit::contains(r, p))
            continue;
        // The dragged icon leaves its place first: to its right every index moves down by one.
        const int shift = current < i ? 1 : 0;
        const bool leftHalf = p.x < r.left + r.width() / 2;
        // Dragging icon 0 onto the right half of icon 2 gives 3 - 1 = 2. The result is never past
        // the last index.
        return clampIndex((leftHalf ? i : i + 1) - shift, last);
    }
    if (onLeftMargin(row, p.x))
        return 0;
    if (onRightMargin(row, barWidth, p.x))
        return clampIndex(row.count, last);
    // Over a gap, above or below the icons, the pointer's column is used.
    return clampIndex(columnOf(row, iconSize, p.x), last);
}

kit::Rect WindowBounds(kit::SizeF bar, float scale, const kit::Rect& workArea) {
    const double width = static_cast<double>(bar.width) * scale;
    const double height = static_cast<double>(bar.height) * scale;
    const int left = static_cast<int>(workArea.left + (workArea.width() - width) / 2);
    // The bar is centred horizontally and stands on the work area's bottom.
    const int top = static_cast<int>(workArea.top + workArea.height() - height);
    return {left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}

kit::Rect CaptionBounds(kit::PointF iconTopLeft, float iconWidth, float scale) {
    const double width = static_cast<double>(kCaptionSize.width) * scale;
    const double height = static_cast<double>(kCaptionSize.height) * scale;
    // The caption is centred over the scaled icon width and ends at the icon's top.
    const int left = static_cast<int>(iconTopLeft.x - (width - static_cast<double>(iconWidth) * scale) / 2);
    const int top = static_cast<int>(iconTopLeft.y - height);
    return {left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}

kit::Rect DragPictureBounds(kit::PointF mouse, int width, int height) {
    const int left = static_cast<int>(mouse.x - width / 2.0);
    const int top = static_cast<int>(mouse.y - height / 2.0);
    return {left, top, left + width, top + height};
}

bool IsRemoveZone(kit::PointF mouse, const kit::Rect& window) {
    constexpr float kSideways = 9999;
    constexpr float kAboveAndBelow = 100;
    // Only a pointer more than 100 above or below the window removes an icon; sideways it almost
    // never does.
    const kit::RectF grown{window.left - kSideways, window.top - kAboveAndBelow, window.right + kSideways,
                           window.bottom + kAboveAndBelow};
    return !kit::contains(grown, mouse);
}

float MaxMagnification(float iconSize, float maxIconSize, float topMargin) {
    if (!(iconSize > 0))
        return 1;
    // The growth is limited by the room above the icon. With a size of 48, a maximum of 96 and a
    // top margin of 30, this gives 78 / 48 = 1.625, never below 1.
    const float grown = std::min(maxIconSize, iconSize + std::max(topMargin, 0.0f));
    return std::max(grown / iconSize, 1.0f);
}

kit::RectF MagnifiedRect(const kit::RectF& slot, float magnification) {
    const float width = slot.width() * magnification;
    const float height = slot.height() * magnification;
    const float centre = (slot.left + slot.right) / 2;
    // The slot keeps its bottom edge and grows up and out to both sides.
    return {centre - width / 2, slot.bottom - height, centre + width / 2, slot.bottom};
}

} // namespace DockLayout
