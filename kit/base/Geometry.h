// Points and rectangles: float ones in logical units (dips), whole ones in pixels. A rectangle
// is kept as its four edges; right and bottom are exclusive.
#pragma once

#include <span>

namespace kit {

struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
    float width = 0;
    float height = 0;
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

// The rectangle from the least to the greatest x and y of the points; all zero for none.
RectF boundsOf(std::span<const PointF> points);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace kit
