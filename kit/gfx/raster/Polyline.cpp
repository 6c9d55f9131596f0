#include "kit/gfx/raster/Polyline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit::raster {

namespace {

constexpr float kKappa = 0.5522847498f;

float length(PointF v) { return std::hypot(v.x, v.y); }

void flattenCubic(PointF p0, PointF p1, PointF p2, PointF p3, float tolerance, std::vector<PointF>& out) {
    // Uniform steps: the error of n chords is at most 3/4 of the largest second difference / n².
    const float dd = std::max(length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y}),
                              length({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y}));
    const float steps = std::ceil(std::sqrt(0.75f * dd / tolerance));
    const int n = steps > 500 ? 500 : steps >= 1 ? static_cast<int>(steps) : 1; // also for NaN
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

struct CornerPoints {
    PointF corner;
    PointF in;  // where the side before the corner ends
    PointF out; // where the side after it starts
};

// Corners clockwise from the top right, each with its tangent points (the corner itself when
// it is not rounded).
std::array<CornerPoints, 4> cornerPoints(const RoundRect& r) {
    const RectF& b = r.rect;
    const float rx = std::clamp(r.xRadius, 0.0f, std::abs(b.width()) / 2);
    const float ry = std::clamp(r.yRadius, 0.0f, std::abs(b.height()) / 2);
    const bool rounded = rx > 0 && ry > 0;
    const auto make = [&](Corner which, PointF k, float sx, float sy, bool horizontalIn) {
        if (!rounded || !r.corners.contains(which))
            return CornerPoints{k, k, k};
        const PointF alongX{k.x + sx * rx, k.y}, alongY{k.x, k.y + sy * ry};
        return horizontalIn ? CornerPoints{k, alongX, alongY} : CornerPoints{k, alongY, alongX};
    };
    return {make(Corner::TopRight, {b.right, b.top}, -1, 1, true),
            make(Corner::BottomRight, {b.right, b.bottom}, -1, -1, false),
            make(Corner::BottomLeft, {b.left, b.bottom}, 1, -1, true),
            make(Corner::TopLeft, {b.left, b.top}, 1, 1, false)};
}

void appendCorner(Path& path, const CornerPoints& c, CornerType type) {
    if (c.in == c.out)
        return;
    const PointF k = c.corner, a = c.in, b = c.out;
    switch (type) {
    case CornerType::Round:
        path.curveTo({a.x + (k.x - a.x) * kKappa, a.y + (k.y - a.y) * kKappa},
                     {b.x + (k.x - b.x) * kKappa, b.y + (k.y - b.y) * kKappa}, b);
        return;
    case CornerType::Bevel:
        path.lineTo(b);
        return;
    case CornerType::InnerRound:
        path.curveTo({a.x + (b.x - k.x) * kKappa, a.y + (b.y - k.y) * kKappa},
                     {b.x + (a.x - k.x) * kKappa, b.y + (a.y - k.y) * kKappa}, b);
        return;
    case CornerType::InnerLine:
        path.lineTo({a.x + b.x - k.x, a.y + b.y - k.y});
        path.lineTo(b);
        return;
    }
}

} // namespace

void FlattenPath(const Path& path, const Matrix& m, float tolerance, std::vector<Polyline>& out) {
    std::size_t count = 0;
    const auto& pts = path.points();
    std::size_t pi = 0;
    Polyline* current = nullptr;
    for (const PathVerb verb : path.verbs()) {
        switch (verb) {
        case PathVerb::Move:
            if (count == out.size())
                out.emplace_back();
            current = &out[count++];
            current->points.clear();
            current->closed = false;
            current->points.push_back(m.map(pts[pi++]));
            break;
        case PathVerb::Line:
            current->points.push_back(m.map(pts[pi++]));
            break;
        case PathVerb::Cubic:
            flattenCubic(current->points.back(), m.map(pts[pi]), m.map(pts[pi + 1]), m.map(pts[pi + 2]), tolerance,
                         current->points);
            pi += 3;
            break;
        case PathVerb::Close:
            current->closed = true;
            break;
        }
    }
    out.resize(count);
}

Path RoundRectPath(const RoundRect& r) {
    const auto corners = cornerPoints(r);
    Path path;
    path.moveTo(corners[3].out);
    for (const CornerPoints& c : corners) {
        path.lineTo(c.in);
        appendCorner(path, c, r.cornerType);
    }
    path.close();
    return path;
}

Path RoundRectSidesPath(const RoundRect& r, Sides sides) {
    // Clockwise: the top side runs into the top right corner, and so on.
    constexpr Side kOrder[] = {Side::Top, Side::Right, Side::Bottom, Side::Left};
    const auto corners = cornerPoints(r);
    if (sides == kAllSides)
        return RoundRectPath(r);
    Path path;
    int start = 0;
    while (start < 4 && !(sides.contains(kOrder[start]) && !sides.contains(kOrder[(start + 3) % 4])))
        ++start;
    bool open = false;
    for (int i = start; i < start + 4 && start < 4; ++i) {
        const int side = i % 4;
        if (!sides.contains(kOrder[side])) {
            open = false;
            continue;
        }
        if (!open)
            path.moveTo(corners[(side + 3) % 4].out);
        path.lineTo(corners[side].in);
        open = sides.contains(kOrder[(side + 1) % 4]);
        if (open)
            appendCorner(path, corners[side], r.cornerType);
    }
    return path;
}

Path PiePath(PointF centre, PointF radii, float startDegrees, float endDegrees) {
    Path path;
    if (endDegrees == startDegrees)
        return path;
    // Any other pair turns clockwise from start to end; a whole number of turns is the full ellipse.
    float sweep = std::fmod(endDegrees - startDegrees, 360.0f);
    if (sweep <= 0)
        sweep += 360;
    path.moveTo(centre);
    path.addArc(centre, radii, startDegrees, sweep);
    path.close();
    return path;
}

} // namespace kit::raster
