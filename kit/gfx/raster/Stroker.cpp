#include "kit/gfx/raster/Stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit::raster {

namespace {

constexpr float kMiterLimit = 4;

PointF operator+(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
PointF operator-(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
PointF operator*(PointF a, float s) { return {a.x * s, a.y * s}; }
float dot(PointF a, PointF b) { return a.x * b.x + a.y * b.y; }
float cross(PointF a, PointF b) { return a.x * b.y - a.y * b.x; }
float length(PointF v) { return std::sqrt(v.x * v.x + v.y * v.y); }
PointF unit(PointF v) {
    const float l = length(v);
    return {v.x / l, v.y / l};
}
PointF normal(PointF d) { return {-d.y, d.x}; }

// Builds the outline of one polyline; halfWidth and tolerance in the polyline's units.
class OutlineBuilder {
public:
    OutlineBuilder(const Stroke& stroke, float tolerance)
        : m_stroke(stroke), m_half(stroke.thickness / 2),
          m_arcStep(2 * std::acos(std::clamp(1 - tolerance / std::max(m_half, tolerance), -1.0f, 1.0f))) {
        m_arcStep = std::clamp(m_arcStep, 0.05f, static_cast<float>(std::numbers::pi) / 4);
    }

    void stroke(std::vector<PointF> pts, bool closed, std::vector<Polyline>& out) {
        if (!std::all_of(pts.begin(), pts.end(), [](PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
            return;
        pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
        if (closed && pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        if (pts.size() == 1 || (closed && pts.size() == 2))
            closed = false;
        if (pts.size() == 1) {
            roundDot(pts[0], out);
            return;
        }
        if (closed)
            strokeClosed(pts, out);
        else
            strokeOpen(pts, out);
    }

private:
    void roundDot(PointF p, std::vector<Polyline>& out) {
        if (m_stroke.cap != StrokeCap::Round)
            return;
        Polyline& circle = out.emplace_back();
        circle.closed = true;
        arc(circle.points, p, {m_half, 0}, 2 * static_cast<float>(std::numbers::pi));
    }

    void strokeOpen(const std::vector<PointF>& p, std::vector<Polyline>& out) {
        Polyline& o = out.emplace_back();
        o.closed = true;
        auto& v = o.points;
        const std::size_t n = p.size();
        PointF d0 = unit(p[1] - p[0]);
        v.push_back(p[0] + normal(d0) * m_half);
        for (std::size_t i = 1; i + 1 < n; ++i)
            join(v, p[i - 1], p[i], p[i + 1]);
        const PointF dn = unit(p[n - 1] - p[n - 2]);
        v.push_back(p[n - 1] + normal(dn) * m_half);
        cap(v, p[n - 1], dn);
        v.push_back(p[n - 1] - normal(dn) * m_half);
        for (std::size_t i = n - 2; i >= 1; --i)
            join(v, p[i + 1], p[i], p[i - 1]);
        v.push_back(p[0] - normal(d0) * m_half);
        cap(v, p[0], d0 * -1);
    }

    // Two loops, one along each side and in opposite turns, so the fill is the ring between them.
    void strokeClosed(const std::vector<PointF>& p, std::vector<Polyline>& out) {
        const std::size_t n = p.size();
        Polyline& left = out.emplace_back();
        left.closed = true;
        for (std::size_t i = 0; i < n; ++i)
            join(left.points, p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
        Polyline& right = out.emplace_back();
        right.closed = true;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = n - 1 - k;
            join(right.points, p[(i + 1) % n], p[i], p[(i + n - 1) % n]);
        }
    }

    // The left side (normal(d)) at the vertex at, entered from the point before and left towards
    // the one after.
    void join(std::vector<PointF>& v, PointF before, PointF at, PointF after) {
        const PointF in = at - before, out = after - at;
        const float inLength = length(in), outLength = length(out);
        const PointF a = in * (1 / inLength), b = out * (1 / outLength);
        const PointF na = normal(a) * m_half, nb = normal(b) * m_half;
        const float turn = cross(a, b);
        if (std::abs(turn) < 1e-4f && dot(a, b) > 0) {
            v.push_back(at + na);
            return;
        }
        if (meetAtOnePoint(a, b, std::min(inLength, outLength), turn > 0)) {
            v.push_back(at + unit(na + nb) * (m_half / std::sqrt((1 + dot(a, b)) / 2)));
            return;
        }
        v.push_back(at + na);
        if (turn > 0) {
            // The inner side: through the vertex keeps the overlapping corner inside the fill.
            v.push_back(at);
        } else if (m_stroke.join == StrokeJoin::Round) {
            arcBetween(v, at, na, nb, a);
        } else if (m_stroke.join == StrokeJoin::Miter) {
            const float cosHalf = std::sqrt(std::max(0.0f, (1 + dot(unit(na), unit(nb))) / 2));
            if (cosHalf > 1 / kMiterLimit)
                v.push_back(at + unit(na + nb) * (m_half / cosHalf));
        }
        v.push_back(at + nb);
    }

    // Along a flattened curve the two sides of a slight turn are one corner each: where the
    // offset lines meet, inside as the stroke's true edge is, and outside as a miter would end.
    // Each meeting point lies m_half * tan(turn / 2) along both segments, and must leave each of
    // them half for the vertex at its other end; otherwise the join is made of its parts.
    bool meetAtOnePoint(PointF a, PointF b, float shorterSegment, bool inner) const {
        const float cosTurn = dot(a, b);
        if (cosTurn <= 0 || (!inner && m_stroke.join != StrokeJoin::Miter))
            return false;
        const float tanHalf = std::sqrt((1 - cosTurn) / (1 + cosTurn));
        return m_half * tanHalf <= shorterSegment / 2;
    }

    void cap(std::vector<PointF>& v, PointF at, PointF d) {
        if (m_stroke.cap != StrokeCap::Round)
            return;
        arcBetween(v, at, normal(d) * m_half, normal(d) * -m_half, d);
    }

    // Points strictly between from and to (offsets of length m_half) around at, on the side facing
    // ahead.
    void arcBetween(std::vector<PointF>& v, PointF at, PointF from, PointF to, PointF ahead) {
        const float a0 = std::atan2(from.y, from.x);
        float sweep = std::atan2(to.y, to.x) - a0;
        const float pi = static_cast<float>(std::numbers::pi);
        while (sweep > pi)
            sweep -= 2 * pi;
        while (sweep <= -pi)
            sweep += 2 * pi;
        const float mid = a0 + sweep / 2;
        if (std::cos(mid) * ahead.x + std::sin(mid) * ahead.y < 0)
            sweep += sweep > 0 ? -2 * pi : 2 * pi;
        const int steps = static_cast<int>(std::ceil(std::abs(sweep) / m_arcStep));
        for (int i = 1; i < steps; ++i) {
            const float t = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
            v.push_back({at.x + m_half * std::cos(t), at.y + m_half * std::sin(t)});
        }
    }

    void arc(std::vector<PointF>& v, PointF at, PointF from, float sweep) {
        const float a0 = std::atan2(from.y, from.x);
        const int steps = std::max(8, static_cast<int>(std::ceil(std::abs(sweep) / m_arcStep)));
        for (int i = 0; i < steps; ++i) {
            const float t = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
            v.push_back({at.x + m_half * std::cos(t), at.y + m_half * std::sin(t)});
        }
    }

    const Stroke& m_stroke;
    float m_half;
    float m_arcStep;
};

// Cuts the polylines into the "on" pieces of the pattern (lengths already in line units).
void dash(const std::vector<Polyline>& lines, const std::vector<float>& pattern, std::vector<Polyline>& out) {
    for (const Polyline& line : lines) {
        std::size_t index = 0;
        float left = pattern[0];
        bool on = true;
        Polyline* piece = nullptr;
        const std::size_t n = line.points.size();
        const std::size_t segments = line.closed ? n : n - 1;
        for (std::size_t s = 0; s < segments && n > 0; ++s) {
            PointF a = line.points[s];
            const PointF b = line.points[(s + 1) % n];
            float segLength = std::hypot(b.x - a.x, b.y - a.y);
            while (segLength > 0) {
                if (on && !piece) {
                    piece = &out.emplace_back();
                    piece->points.push_back(a);
                }
                const float take = std::min(left, segLength);
                const float t = take / segLength;
                a = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                segLength -= take;
                left -= take;
                if (on)
                    piece->points.push_back(a);
                if (left <= 0) {
                    on = !on;
                    piece = nullptr;
                    index = (index + 1) % pattern.size();
                    left = pattern[index];
                }
            }
        }
    }
}

} // namespace

std::vector<float> DashPattern(const Stroke& stroke) {
    switch (stroke.dash) {
    case StrokeDash::Solid:
        return {};
    case StrokeDash::Dash:
        return {3, 1};
    case StrokeDash::Dot:
        return {1, 1};
    case StrokeDash::DashDot:
        return {3, 1, 1, 1};
    case StrokeDash::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case StrokeDash::Custom:
        break;
    }
    std::vector<float> pattern = stroke.dashes;
    if (pattern.size() % 2 == 1)
        pattern.insert(pattern.end(), stroke.dashes.begin(), stroke.dashes.end());
    const bool usable = std::all_of(pattern.begin(), pattern.end(), [](float v) { return v >= 0 && std::isfinite(v); }) &&
                        std::any_of(pattern.begin(), pattern.end(), [](float v) { return v > 0; });
    return usable ? pattern : std::vector<float>{};
}

void StrokePolylines(const std::vector<Polyline>& lines, const Stroke& stroke, float tolerance,
                     std::vector<Polyline>& outlines) {
    outlines.clear();
    if (!(stroke.thickness > 0))
        return;
    std::vector<float> pattern = DashPattern(stroke);
    std::vector<Polyline> dashed;
    float period = 0;
    for (float& v : pattern)
        period += v *= stroke.thickness;
    // A pattern finer than the drawing's precision looks solid and would only cost time.
    if (period < tolerance)
        pattern.clear();
    if (!pattern.empty()) {
        dash(lines, pattern, dashed);
    }
    OutlineBuilder builder(stroke, tolerance);
    for (const Polyline& line : pattern.empty() ? lines : dashed)
        if (!line.points.empty())
            builder.stroke(line.points, line.closed, outlines);
}

} // namespace kit::raster
