// The mask painter's picture.
#include "designer/MaskPaintView.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Tessary {

namespace {

constexpr kit::AlphaColor kCircleColor = 0xC0FFFFFFu;

} // namespace

MaskPaintView::MaskPaintView(MaskPainting& painting, kit::TimerService& timers)
    : m_painting(painting), tmEraser(timers) {
    tmEraser.setInterval(kStrokeIntervalMs);
    // Each tick stops the timer and strokes once at the last point mouseMove stored, so all moves
    // within one interval make a single stroke.
    tmEraser.onTimer = [this] {
        tmEraser.stop();
        Eraser({std::trunc(m_pendingPoint.x), m_pendingPoint.y});
    };
}

float MaskPaintView::FitScale() const {
    const kit::Bitmap& picture = m_painting.background();
    if (picture.isEmpty() || width() <= 0 || height() <= 0)
        return 1;
    // The smaller axis ratio, so the whole picture fits with its aspect kept.
    return std::min(width() / picture.width(), height() / picture.height());
}

kit::RectF MaskPaintView::pictureRect() const {
    const float scale = FitScale();
    const float w = m_painting.background().width() * scale;
    const float h = m_painting.background().height() * scale;
    const float left = (width() - w) / 2;
    const float top = (height() - h) / 2;
    return {left, top, left + w, top + h};
}

kit::PointF MaskPaintView::ClientToBitmapLocal(kit::PointF p) const {
    const kit::RectF r = pictureRect();
    const float scale = FitScale();
    // This is the inverse of the mapping that pictureRect and FitScale draw with, so a click lands
    // on the picture pixel under it.
    return {(p.x - r.left) / scale, (p.y - r.top) / scale};
}

void MaskPaintView::setPenSize(int size) {
    if (size == m_penSize)
        return;
    m_penSize = size;
    // The circle's size follows the pen, so a visible circle needs a full repaint to clear the old
    // size and show the new one.
    if (m_circleVisible)
        repaint();
}

void MaskPaintView::setBrushMode(BrushMode mode) {
    m_mode = mode;
    repaint(circleRect());
}

void MaskPaintView::Eraser(kit::PointF local) {
    const kit::PointF p = ClientToBitmapLocal(local);
    // Flooring picks the picture pixel containing the point, also for points left of or above the
    // picture.
    const kit::Rect changed = m_painting.Stroke(
        {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), m_penSize, m_mode});
    // The changed area comes back in picture pixels and is mapped back to local units before
    // repainting.
    if (changed.width() > 0) {
        const kit::RectF r = pictureRect();
        const float scale = FitScale();
        // A pixel more each way: smooth scaling reaches into the neighbours.
        repaint({r.left + (changed.left - 1) * scale, r.top + (changed.top - 1) * scale,
                 r.left + (changed.right + 1) * scale, r.top + (changed.bottom + 1) * scale});
    }
    if (onStroked)
        onStroked();
}

kit::RectF MaskPaintView::circleRect() const {
    // Radius in local units; the extra 1 each way leaves room for the ring's edge, which paint
    // draws 1 inside.
    const float radius = m_penSize * FitScale();
    return {m_mouse.x - radius - 1, m_mouse.y - radius - 1, m_mouse.x + radius + 1, m_mouse.y + radius + 1};
}

void MaskPaintView::moveCircle(kit::PointF local) {
    // The old place is repainted before the point moves so no circle is left behind.
    if (m_circleVisible)
        repaint(circleRect());
    m_mouse = local;
    m_circleVisible = true;
    repaint(circleRect());
}

void MaskPaintView::paint(kit::Canvas& canvas) {
    if (!m_painting.hasBackground())
        return;
    const kit::RectF r = pictureRect();
    const kit::RectF source{0, 0, static_cast<float>(m_painting.background().width()),
                            static_cast<float>(m_painting.background().height())};
    canvas.drawBitmap(m_painting.background(), source, r, paintOpacity());
    // Both bitmaps share source and target rectangles, so overlay pixels lie exactly over their
    // background pixels.
    canvas.drawBitmap(m_painting.overlay(), source, r, paintOpacity());
    if (!m_circleVisible)
        return;
    const kit::RectF circle = circleRect();
    const kit::RectF inner{circle.left + 1, circle.top + 1, circle.right - 1, circle.bottom - 1};
    if (m_mode == BrushMode::Fill) {
        kit::Brush fill;
        fill.color = kCircleColor;
        canvas.fillEllipse(inner, fill, paintOpacity());
    } else {
        kit::Stroke ring;
        ring.brush.color = kCircleColor;
        canvas.drawEllipse(inner, ring, paintOpacity());
    }
}

void MaskPaintView::mouseDown(kit::MouseEvent& e) {
    if (e.button != kit::MouseButton::Left)
        return;
    isPaintMouseDown = true;
    // Capture keeps moves arriving outside the control; the first stroke is immediate rather than
    // waiting for the timer.
    captureMouse();
    moveCircle(e.point);
    Eraser(e.point);
}

void MaskPaintView::mouseMove(kit::MouseEvent& e) {
    moveCircle(e.point);
    if (!isPaintMouseDown)
        return;
    m_pendingPoint = e.point;
    // Only started when idle, so continuous moves do not keep pushing the tick back.
    if (!tmEraser.isEnabled())
        tmEraser.start();
}

void MaskPaintView::mouseUp(kit::MouseEvent&) {
    isPaintMouseDown = false;
    releaseCapture();
}

void MaskPaintView::captureLost() {
    isPaintMouseDown = false;
}

void MaskPaintView::mouseLeave() {
    if (!m_circleVisible)
        return;
    repaint(circleRect());
    m_circleVisible = false;
}

void MaskPaintView::mouseWheel(kit::MouseWheelEvent& e) {
    if (e.delta == 0 || !onWheel)
        return;
    onWheel(e.delta > 0 ? 1 : -1, e.shift.contains(kit::ShiftKey::Ctrl));
    e.handled = true;
}

} // namespace Tessary
