#include "scene/elements/VisualizerDrawing.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/Path.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace uKdVisualizer {

namespace {

using kit::PointF;
using Style = TVisualizerStyle;

// Trunc of a length in pixels, held to what an int holds (an element may be any size).
int WholePixels(double length) {
    if (!(length > 0))
        return 0;
    return length >= INT_MAX ? INT_MAX : static_cast<int>(length);
}

// What every style measures by: the element's sides, half the stroke's thickness (the items keep
// it from the edges) and the least length of a round-capped item.
struct Measures {
    float w;
    float h;
    float half;
    float cap;
    int n;
};

Measures MeasuresOf(const TVisualizerItems& items) {
    const float half = items.stroke.thickness / 2;
    const float cap = items.stroke.cap == kit::StrokeCap::Round ? std::trunc(half) : 0.0f;
    return {items.size.width, items.size.height, half, cap, static_cast<int>(items.values.size())};
}

float ValueAt(const TVisualizerItems& items, int i) {
    return static_cast<float>(items.values[static_cast<std::size_t>(i)]);
}

struct Line {
    PointF from;
    PointF to;
};

// The straight bars: upright ones spaced across the width, sideways ones down the height.
Line BarLine(Style style, const Measures& m, int i, float v) {
    const float x = i * (m.w / m.n) + m.half;
    const float y = i * (m.h / m.n) + m.half;
    switch (style) {
    case Style::LineUpWard:
        return {{x, m.h - m.half}, {x, m.h - m.half - std::max(v, m.cap)}};
    case Style::LineDownWard:
        return {{x, m.half}, {x, m.half + v}};
    case Style::LineLeftWard:
        return {{m.half, y}, {m.half + v, y}};
    case Style::LineRightWard:
        return {{m.w - m.half, y}, {m.w - m.half - v, y}};
    case Style::LineUpAndDown: {
        const float top = (m.h - v) / 2 + m.half;
        return {{x, top}, {x, top + v}};
    }
    default: {
        const float left = (m.w - v) / 2 + m.half;
        return {{left, y}, {left + v, y}};
    }
    }
}

void DrawBars(kit::Canvas& canvas, const TVisualizerItems& items, const Measures& m) {
    for (int i = 0; i < m.n; ++i) {
        const Line line = BarLine(items.style, m, i, ValueAt(items, i));
        canvas.drawLine(line.from, line.to, items.stroke, items.opacity);
    }
}

// The point at radius from the centre, degrees clockwise from straight up.
PointF OnRing(PointF centre, double radius, double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    return {static_cast<float>(centre.x + radius * std::sin(angle)),
            static_cast<float>(centre.y - radius * std::cos(angle))};
}

// One line per item from the ring's inner radius, outwards (or inwards for RingInWard), in the
// square of the smaller side at the top left; LineRingDot puts a dot on each outer end.
void DrawRings(kit::Canvas& canvas, const TVisualizerItems& items, const Measures& m) {
    const int side = WholePixels(std::min(m.w, m.h));
    const double halfSide = side / 2.0;
    double start = 0; // the radius every line starts at
    double direction = 1;
    PointF centre{static_cast<float>(halfSide), static_cast<float>(halfSide)};
    if (items.style == Style::RingOutWard) {
        const int ring = std::min(WholePixels(halfSide * items.itemLength / 100), WholePixels(halfSide));
        start = halfSide - ring;
    } else if (items.style == Style::RingInWard) {
        start = halfSide - m.half;
        direction = -1;
    } else {
        const float radius = std::min(m.w, m.h) / 2; // not truncated
        centre = {radius, radius};
        start = radius;
    }
    kit::Brush dot;
    dot.kind = kit::BrushKind::Solid;
    dot.color = items.stroke.brush.color;
    const float r = items.dotSize;
    for (int i = 0; i < m.n; ++i) {
        const double degrees = 360.0 * i / m.n;
        const PointF end = OnRing(centre, start + direction * ValueAt(items, i), degrees);
        canvas.drawLine(OnRing(centre, start, degrees), end, items.stroke, items.opacity);
        if (items.style == Style::LineRingDot)
            canvas.fillEllipse({end.x - r, end.y - r, end.x + r, end.y + r}, dot, items.opacity);
    }
}

// A cubic segment to end whose second control point is control and whose first is the path's
// previous point reflected about its current one (on the path's first segment, control again).
void SmoothTo(kit::Path& path, PointF control, PointF end) {
    const std::vector<PointF>& points = path.points();
    PointF first = control;
    if (points.size() >= 2) {
        const PointF current = points.back();
        const PointF previous = points[points.size() - 2];
        first = {2 * current.x - previous.x, 2 * current.y - previous.y};
    }
    path.curveTo(first, control, end);
}

// The curves take the items in pairs; with an odd count the last item is left out.
kit::Path CurvePath(const TVisualizerItems& items, const Measures& m) {
    const float step = m.w / (m.n + 1);
    const double factor = items.style == Style::CurveLineUpDown ? 0.9 : 0.8;
    const auto u = [&](int k) {
        return std::max(static_cast<float>(std::trunc(ValueAt(items, k) * factor)), m.cap);
    };
    kit::Path path;
    if (items.style == Style::CurveLineUpDown) {
        const float mid = m.h / 2;
        path.moveTo({0, mid});
        for (int i = 0; i + 1 < m.n; i += 2) {
            SmoothTo(path, {(i + 0.5f) * step + m.half, mid - u(i) / 2},
                     {(i + 1) * step + m.half, mid + u(i) / 2});
            SmoothTo(path, {(i + 1.5f) * step + m.half, mid - u(i + 1) / 2},
                     {(i + 2) * step + m.half, mid + u(i + 1) / 2});
        }
        return path;
    }
    const bool upward = items.style == Style::CurveLineUpWard;
    const float base = upward ? 0.9f * m.h - m.half : 0.1f * m.h + m.half;
    const float sign = upward ? -1.0f : 1.0f;
    const bool smooth = items.stroke.cap == kit::StrokeCap::Round;
    path.moveTo({0, base});
    for (int i = 0; i + 1 < m.n; i += 2) {
        const PointF control{(i + 1) * step + m.half, base + sign * u(i)};
        const PointF end{(i + 2) * step + m.half, base + sign * u(i + 1)};
        if (smooth) {
            SmoothTo(path, control, end);
        } else {
            path.lineTo(control);
            path.lineTo(end);
        }
    }
    return path;
}

// A wave along the middle line: each item a crest (even items) or a trough (odd ones) of half its
// length, evenly spaced, joined by a smooth curve through every point (Catmull-Rom segments as
// cubic ones) from the left edge to the right one. Silence draws it nearly flat.
kit::Path WavePath(const TVisualizerItems& items, const Measures& m) {
    const float mid = m.h / 2;
    const float step = m.w / (m.n + 1);
    std::vector<PointF> points{{0, mid}};
    for (int i = 0; i < m.n; ++i) {
        const float swing = ValueAt(items, i) / 2;
        points.push_back({(i + 1) * step, i % 2 == 0 ? mid - swing : mid + swing});
    }
    points.push_back({m.w, mid});
    kit::Path path;
    path.moveTo(points.front());
    const std::size_t last = points.size() - 1;
    for (std::size_t k = 0; k < last; ++k) {
        const PointF before = points[k == 0 ? 0 : k - 1];
        const PointF from = points[k];
        const PointF to = points[k + 1];
        const PointF after = points[std::min(k + 2, last)];
        path.curveTo({from.x + (to.x - before.x) / 6, from.y + (to.y - before.y) / 6},
                     {to.x - (after.x - from.x) / 6, to.y - (after.y - from.y) / 6}, to);
    }
    return path;
}

} // namespace

int ValueScale(TVisualizerStyle style, kit::SizeF size, int itemLength) {
    switch (style) {
    case Style::LineLeftWard:
    case Style::LineRightWard:
    case Style::LineLeftAndRight:
        return WholePixels(size.width);
    case Style::RingOutWard:
    case Style::RingInWard:
        return WholePixels(std::min(size.width, size.height) / 2.0 * itemLength / 100);
    default:
        return WholePixels(size.height);
    }
}

void DrawVisualizerItems(kit::Canvas& canvas, const TVisualizerItems& items) {
    if (items.values.empty())
        return;
    const Measures m = MeasuresOf(items);
    switch (items.style) {
    case Style::LineUpWard:
    case Style::LineDownWard:
    case Style::LineLeftWard:
    case Style::LineRightWard:
    case Style::LineUpAndDown:
    case Style::LineLeftAndRight:
        DrawBars(canvas, items, m);
        return;
    case Style::RingOutWard:
    case Style::RingInWard:
    case Style::LineRingDot:
        DrawRings(canvas, items, m);
        return;
    case Style::CurveLineUpWard:
    case Style::CurveLineDownWard:
    case Style::CurveLineUpDown:
        if (const kit::Path path = CurvePath(items, m); path.verbs().size() > 1)
            canvas.drawPath(path, items.stroke, items.opacity);
        return;
    case Style::Wave:
        canvas.drawPath(WavePath(items, m), items.stroke, items.opacity);
        return;
    }
}

} // namespace uKdVisualizer
