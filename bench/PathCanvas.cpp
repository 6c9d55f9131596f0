/*
 * Turns each shape call of the kit's canvas into a kit path and hands it, with the current matrix,
 * the device clip and the premultiplied colour faded by the opacity, to a subclass's fill or
 * stroke. The state is a matrix and an integer clip rectangle, saved and restored as a stack, and
 * clips only ever shrink. Brushes that are not solid, zero opacity, zero thickness and an empty
 * clip draw nothing.
 */
#include "bench/PathCanvas.h"

#include "kit/gfx/raster/Painters.h"
#include "kit/gfx/raster/Polyline.h"

#include <algorithm>
#include <cmath>

namespace bench {

using namespace kit;

PathCanvas::PathCanvas(Rect bounds, const TextMetrics& metrics) : m_metrics(metrics) {
    m_state.clip = bounds;
}

void PathCanvas::saveState() {
    m_saved.push_back(m_state);
}

void PathCanvas::restoreState() {
    // A restore with nothing saved is ignored, leaving the current state as it is.
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

void PathCanvas::intersectClipRect(const RectF& r) {
    // The clip stays an upright device rectangle: the mapped rectangle's bounds are taken, so
    // under a rotation the clip covers more than the rectangle itself.
    const RectF d = m_state.matrix.mapBounds(r);
    Rect& clip = m_state.clip;
    clip.left = std::max(clip.left, static_cast<int>(std::round(d.left)));
    clip.top = std::max(clip.top, static_cast<int>(std::round(d.top)));
    // Right and bottom are held at least at left and top, so a clip outside the current one
    // collapses to zero size instead of going negative; with clip 0..100 and a rectangle 150..200,
    // left becomes 150 and right max(150, min(100, 200)) = 150.
    clip.right = std::max(clip.left, std::min(clip.right, static_cast<int>(std::round(d.right))));
    clip.bottom = std::max(clip.top, std::min(clip.bottom, static_cast<int>(std::round(d.bottom))));
}

void PathCanvas::fillSolid(const Path& path, const Brush& brush, float opacity) {
    // An empty clip is tested here, so fill never receives one.
    if (brush.kind == BrushKind::Solid && opacity > 0 && m_state.clip.width() > 0 &&
        m_state.clip.height() > 0)
        fill(path, m_state.matrix, m_state.clip, raster::Fade(Premultiply(brush.color), opacity));
}

void PathCanvas::strokeSolid(const Path& path, const Stroke& s, float opacity) {
    if (s.brush.kind == BrushKind::Solid && s.thickness > 0 && opacity > 0 && m_state.clip.width() > 0 &&
        m_state.clip.height() > 0)
        stroke(path, s, m_state.matrix, m_state.clip, raster::Fade(Premultiply(s.brush.color), opacity));
}

void PathCanvas::fillRect(const RoundRect& r, const Brush& brush, float opacity) {
    fillSolid(raster::RoundRectPath(r), brush, opacity);
}

void PathCanvas::drawRect(const RoundRect& r, const Stroke& stroke, float opacity, Sides sides) {
    strokeSolid(raster::RoundRectSidesPath(r, sides), stroke, opacity);
}

void PathCanvas::fillEllipse(const RectF& bounds, const Brush& brush, float opacity) {
    Path path;
    path.addEllipse(bounds);
    fillSolid(path, brush, opacity);
}

void PathCanvas::drawEllipse(const RectF& bounds, const Stroke& stroke, float opacity) {
    Path path;
    path.addEllipse(bounds);
    strokeSolid(path, stroke, opacity);
}

void PathCanvas::drawArc(PointF centre, PointF radii, float startDegrees, float sweepDegrees,
                         const Stroke& stroke, float opacity) {
    Path path;
    path.addArc(centre, radii, startDegrees, sweepDegrees);
    strokeSolid(path, stroke, opacity);
}

void PathCanvas::fillPie(PointF centre, PointF radii, float startDegrees, float endDegrees,
                         const Brush& brush, float opacity) {
    fillSolid(raster::PiePath(centre, radii, startDegrees, endDegrees), brush, opacity);
}

void PathCanvas::drawLine(PointF from, PointF to, const Stroke& stroke, float opacity) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    strokeSolid(path, stroke, opacity);
}

void PathCanvas::fillPath(const Path& path, const Brush& brush, float opacity) {
    fillSolid(path, brush, opacity);
}

void PathCanvas::drawPath(const Path& path, const Stroke& stroke, float opacity) {
    strokeSolid(path, stroke, opacity);
}

} // namespace bench
