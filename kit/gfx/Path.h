// A figure of lines and cubic curves in local coordinates, filled with the non-zero winding rule.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Matrix.h"

#include <vector>

namespace kit {

enum class PathVerb : unsigned char {
    Move,  // one point: starts a new figure
    Line,  // one point
    Cubic, // three points: two control points and the end
    Close, // no point: back to the figure's start
};

class Path {
public:
    void moveTo(PointF p);
    // Without a current point these start a figure at (0, 0), as a pen at rest would.
    void lineTo(PointF p);
    void curveTo(PointF control1, PointF control2, PointF end);
    // The first control point is the previous curve's second one reflected through the current
    // point, or the current point itself after anything else.
    void smoothCurveTo(PointF control2, PointF end);
    void close();

    // Closed figures of common shapes, turning clockwise on screen.
    void addRect(const RectF& r);
    void addEllipse(const RectF& bounds);
    // An open arc on the ellipse of centre c and radii r; angles in degrees, 0 at three o'clock,
    // positive clockwise. It continues the figure with a line when one is open.
    void addArc(PointF c, PointF r, float startDegrees, float sweepDegrees);

    bool isEmpty() const { return m_verbs.empty(); }
    const std::vector<PathVerb>& verbs() const { return m_verbs; }
    const std::vector<PointF>& points() const { return m_points; }
    // Bounds of every point, control points included.
    RectF bounds() const;
    void transform(const Matrix& m);

    friend bool operator==(const Path&, const Path&) = default;

private:
    void ensureFigure();

    std::vector<PathVerb> m_verbs;
    std::vector<PointF> m_points;
    PointF m_figureStart;
    bool m_figureOpen = false;
};

} // namespace kit
