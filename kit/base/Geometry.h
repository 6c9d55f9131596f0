// Points and rectangles: float ones in logical units (dips), whole ones in pixels. A rectangle
// is kept as its four edges; right and bottom are exclusive.
#pragma once

#include <algorithm>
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

// True also for inverted rectangles and NaN edges.
inline bool isEmpty(const RectF& r) {
    return !(r.left < r.right && r.top < r.bottom);
}

// Whether the two share any area; touching edges share none.
inline bool intersects(const RectF& a, const RectF& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Left and top edges belong to r, right and bottom do not.
inline bool contains(const RectF& r, PointF p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Inverted (so empty) where the two do not meet.
inline RectF intersection(const RectF& a, const RectF& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The smallest rectangle holding both; an empty one still counts with its edges.
inline RectF unite(const RectF& a, const RectF& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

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
