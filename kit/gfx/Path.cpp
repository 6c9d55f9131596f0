#include "kit/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

// Control distance of a cubic that follows a quarter of a unit circle.
constexpr float kQuarterKappa = 0.5522847498f;

PointF pointOnEllipse(PointF c, PointF r, double radians) {
    return {c.x + r.x * static_cast<float>(std::cos(radians)), c.y + r.y * static_cast<float>(std::sin(radians))};
}

} // namespace

void Path::ensureFigure() {
    if (!m_figureOpen)
        moveTo(m_points.empty() || m_verbs.back() == PathVerb::Close ? m_figureStart : m_points.back());
}

void Path::moveTo(PointF p) {
    m_verbs.push_back(PathVerb::Move);
    m_points.push_back(p);
    m_figureStart = p;
    m_figureOpen = true;
}

void Path::lineTo(PointF p) {
    ensureFigure();
    m_verbs.push_back(PathVerb::Line);
    m_points.push_back(p);
}

void Path::curveTo(PointF control1, PointF control2, PointF end) {
    ensureFigure();
    m_verbs.push_back(PathVerb::Cubic);
    m_points.insert(m_points.end(), {control1, control2, end});
}

void Path::smoothCurveTo(PointF control2, PointF end) {
    ensureFigure();
    const PointF current = m_points.back();
    PointF control1 = current;
    if (m_verbs.back() == PathVerb::Cubic) {
        const PointF previous = m_points[m_points.size() - 2];
        control1 = {2 * current.x - previous.x, 2 * current.y - previous.y};
    }
    curveTo(control1, control2, end);
}

void Path::close() {
    if (!m_figureOpen)
        return;
    m_verbs.push_back(PathVerb::Close);
    m_figureOpen = false;
}

void Path::addRect(const RectF& r) {
    moveTo({r.left, r.top});
    lineTo({r.right, r.top});
    lineTo({r.right, r.bottom});
    lineTo({r.left, r.bottom});
    close();
}

void Path::addEllipse(const RectF& b) {
    const PointF c{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const float rx = b.width() / 2, ry = b.height() / 2;
    const float kx = rx * kQuarterKappa, ky = ry * kQuarterKappa;
    moveTo({b.right, c.y});
    curveTo({b.right, c.y + ky}, {c.x + kx, b.bottom}, {c.x, b.bottom});
    curveTo({c.x - kx, b.bottom}, {b.left, c.y + ky}, {b.left, c.y});
    curveTo({b.left, c.y - ky}, {c.x - kx, b.top}, {c.x, b.top});
    curveTo({c.x + kx, b.top}, {b.right, c.y - ky}, {b.right, c.y});
    close();
}

void Path::addArc(PointF c, PointF r, float startDegrees, float sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    const double start = startDegrees * std::numbers::pi / 180;
    double sweep = std::clamp(sweepDegrees, -360.0f, 360.0f) * std::numbers::pi / 180;
    const PointF first = pointOnEllipse(c, r, start);
    if (m_figureOpen)
        lineTo(first);
    else
        moveTo(first);
    // At most a quarter turn per cubic keeps the curve within a fraction of a pixel of the ellipse.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-6)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = start + i * step, a1 = a0 + step;
        const PointF p0 = pointOnEllipse(c, r, a0), p1 = pointOnEllipse(c, r, a1);
        const PointF c1{p0.x - static_cast<float>(k * std::sin(a0)) * r.x, p0.y + static_cast<float>(k * std::cos(a0)) * r.y};
        const PointF c2{p1.x + static_cast<float>(k * std::sin(a1)) * r.x, p1.y - static_cast<float>(k * std::cos(a1)) * r.y};
        curveTo(c1, c2, p1);
    }
}

RectF Path::bounds() const { return boundsOf(m_points); }

void Path::transform(const Matrix& m) {
    for (PointF& p : m_points)
        p = m.map(p);
    m_figureStart = m.map(m_figureStart);
}

} // namespace kit
