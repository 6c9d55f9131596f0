/*
 * Records each Canvas call as a DrawCall instead of drawing it. Every call captures the current
 * matrix, clip, opacity and offscreen flag along with its own arguments. The clip is kept as a
 * device-space bounding rectangle, absent until the first intersectClipRect, so a rotated clip is
 * recorded as the bounds of its mapped rectangle. A DrawCall stores the bitmap's address, so
 * reading it later needs that bitmap still alive. Text calls also carry the layout computed when
 * they are recorded.
 */
#include "kit/gfx/RecordingCanvas.h"

#include <algorithm>

namespace kit {

// The whole state is copied, clip included.
void RecordingCanvas::saveState() { m_saved.push_back(m_state); }

// An unbalanced restore is ignored.
void RecordingCanvas::restoreState() {
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

void RecordingCanvas::intersectClipRect(const RectF& r) {
    const RectF device = m_state.matrix.mapBounds(r);
    // With no clip yet, the first one is taken as is.
    if (!m_state.clip) {
        m_state.clip = device;
        return;
    }
    RectF& c = *m_state.clip;
    c = intersection(c, device);
    // Collapses an empty intersection to zero size, so the clip never has negative width or
    // height.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
}

// Fills the fields shared by every call; callers then set their own fields through the returned
// reference before recording anything else.
DrawCall& RecordingCanvas::record(DrawOp op, float opacity) {
    DrawCall& call = m_calls.emplace_back();
    call.op = op;
    call.matrix = m_state.matrix;
    call.clip = m_state.clip;
    call.opacity = opacity;
    call.offscreen = isPaintingOffscreen();
    return call;
}

DrawCall& RecordingCanvas::recordRect(DrawOp op, const RoundRect& r, float opacity) {
    DrawCall& call = record(op, opacity);
    call.rect = r.rect;
    call.xRadius = r.xRadius;
    call.yRadius = r.yRadius;
    call.corners = r.corners;
    call.cornerType = r.cornerType;
    return call;
}

DrawCall& RecordingCanvas::recordArc(DrawOp op, PointF centre, PointF radii, float angle1, float angle2,
                                     float opacity) {
    DrawCall& call = record(op, opacity);
    call.point1 = centre;
    // For arcs and pies, point2 holds the radii; angle2 is a sweep for drawArc but an end angle
    // for fillPie.
    call.point2 = radii;
    call.angle1 = angle1;
    call.angle2 = angle2;
    return call;
}

void RecordingCanvas::fillRect(const RoundRect& r, const Brush& brush, float opacity) {
    DrawCall& c = recordRect(DrawOp::FillRect, r, opacity);
    c.brush = brush;
}

void RecordingCanvas::drawRect(const RoundRect& r, const Stroke& stroke, float opacity, Sides sides) {
    DrawCall& c = recordRect(DrawOp::DrawRect, r, opacity);
    c.stroke = stroke;
    c.sides = sides;
}

void RecordingCanvas::fillEllipse(const RectF& bounds, const Brush& brush, float opacity) {
    DrawCall& c = record(DrawOp::FillEllipse, opacity);
    c.rect = bounds;
    c.brush = brush;
}

void RecordingCanvas::drawEllipse(const RectF& bounds, const Stroke& stroke, float opacity) {
    DrawCall& c = record(DrawOp::DrawEllipse, opacity);
    c.rect = bounds;
    c.stroke = stroke;
}

void RecordingCanvas::drawArc(PointF centre, PointF radii, float startDegrees, float sweepDegrees,
                              const Stroke& stroke, float opacity) {
    DrawCall& c = recordArc(DrawOp::DrawArc, centre, radii, startDegrees, sweepDegrees, opacity);
    c.stroke = stroke;
}

void RecordingCanvas::fillPie(PointF centre, PointF radii, float startDegrees, float endDegrees, const Brush& brush,
                              float opacity) {
    DrawCall& c = recordArc(DrawOp::FillPie, centre, radii, startDegrees, endDegrees, opacity);
    c.brush = brush;
}

void RecordingCanvas::drawLine(PointF from, PointF to, const Stroke& stroke, float opacity) {
    DrawCall& c = record(DrawOp::DrawLine, opacity);
    c.point1 = from;
    c.point2 = to;
    c.stroke = stroke;
}

void RecordingCanvas::fillPath(const Path& path, const Brush& brush, float opacity) {
    DrawCall& c = record(DrawOp::FillPath, opacity);
    c.path = path;
    c.brush = brush;
}

void RecordingCanvas::drawPath(const Path& path, const Stroke& stroke, float opacity) {
    DrawCall& c = record(DrawOp::DrawPath, opacity);
    c.path = path;
    c.stroke = stroke;
}

void RecordingCanvas::drawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& destination, float opacity,
                                 Sampling sampling) {
    DrawCall& c = record(DrawOp::DrawBitmap, opacity);
    c.bitmap = &bitmap;
    // The bitmap's size is recorded alongside its address.
    c.bitmapSize = {static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
    c.source = source;
    c.rect = destination;
    c.sampling = sampling;
}

void RecordingCanvas::drawBitmapProjected(const Bitmap& bitmap, const RectF& source, const RectF& destination,
                                          const Projection& projection, float opacity, Sampling sampling) {
    // Reuses drawBitmap's recording and then retags that last call with the projection.
    drawBitmap(bitmap, source, destination, opacity, sampling);
    DrawCall& c = m_calls.back();
    c.op = DrawOp::DrawBitmapProjected;
    c.projection = projection;
}

void RecordingCanvas::fillText(const RectF& r, std::string_view text, const TextSettings& settings, float opacity) {
    DrawCall& c = record(DrawOp::FillText, opacity);
    c.rect = r;
    c.text = text;
    c.textSettings = settings;
    // Laid out at record time with the canvas's own metrics.
    c.layout = LayoutText(m_metrics, text, settings, r);
}

} // namespace kit
