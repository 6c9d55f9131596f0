// The dock bar's geometry, decided on plain values: the icon size that lets the row fit the
// screen, where each icon sits, the bar's size, the row index a point stands for, and where the
// bar's window, the caption and the drag picture go. Row coordinates are the bar's own (dips);
// window, caption and mouse coordinates are screen pixels.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/ui/ControlValues.h"

namespace DockLayout {

// The caption window's size in dips.
inline constexpr kit::SizeF kCaptionSize{300, 34};
// The bar's width while it holds no icon.
inline constexpr float kEmptyBarWidth = 100;

// What the row is laid out from.
struct TRow {
    int count = 0;
    float iconSpace = 5;
    kit::Insets margins{20, 10, 20, 10};
};

// The icon size in use: the wanted size (at least 1), less one pixel at a time while the row,
// times the window's scale, is wider than the screen, and never less than 1. An empty row or an
// unknown screen width (0 or less) keeps the wanted size. Computed at once, not pixel by pixel:
// a scene may ask for any size.
float FitIconSize(const TRow& row, int wantedSize, float scale, int screenWidth);

// Icon index's place in the row for the icon size.
kit::RectF IconRect(const TRow& row, float iconSize, int index);
// The bar around the row: margins, icons and the gaps between them (kEmptyBarWidth wide when
// there are none).
kit::SizeF BarSize(const TRow& row, float iconSize);

// Where files dropped at x go in the row: 0 on the left margin, the end from the right margin's
// gap on, else after the icon whose column x falls in; never past the end.
int DropIndex(const TRow& row, float iconSize, float barWidth, float x);

// The row index an icon dragged from current takes when released at p: before the icon under p
// when p is on that icon's left half, after it on its right half (counting the gap the dragged
// icon leaves when it moves right), else by the column p falls in; always an index of the row.
int MoveIndex(const TRow& row, float iconSize, float barWidth, kit::PointF p, int current);

// The bar's window at the bottom centre of the work area: the bar's size times the scale, its
// left edge offset by the work area's own left, its bottom on the work area's bottom; truncated.
kit::Rect WindowBounds(kit::SizeF bar, float scale, const kit::Rect& workArea);

// The caption window above an icon whose top-left corner is at iconTopLeft (screen pixels),
// iconWidth dips wide: centred over it, its bottom on the icon's top; truncated.
kit::Rect CaptionBounds(kit::PointF iconTopLeft, float iconWidth, float scale);

// The drag picture of width x height pixels, centred on the mouse; truncated.
kit::Rect DragPictureBounds(kit::PointF mouse, int width, int height);

// Whether a dragged icon released at the mouse is taken off the bar: outside the window grown by
// 9999 pixels to the left and right and 100 above and below.
bool IsRemoveZone(kit::PointF mouse, const kit::Rect& window);

// How much a hovered icon of the size grows: up to maxIconSize, but only into the top margin, so
// it stays on the bar; never less than 1.
float MaxMagnification(float iconSize, float maxIconSize, float topMargin);
// The icon's place grown by the magnification about its bottom centre.
kit::RectF MagnifiedRect(const kit::RectF& slot, float magnification);

} // namespace DockLayout
