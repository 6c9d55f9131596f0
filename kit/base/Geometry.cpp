#include "kit/base/Geometry.h"

#include <algorithm>

namespace kit {

RectF boundsOf(std::span<const PointF> points) {
    if (points.empty())
        return {};
    RectF b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PointF& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

} // namespace kit
