// The painting traversal: matrix, clip and opacity per control, hooks, children in z-order.
#include "kit/ui/Control.h"

#include "kit/gfx/Canvas.h"
#include "kit/ui/Effect.h"

#include <algorithm>
#include <limits>

namespace kit {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

bool intersects(const RectF& a, const RectF& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RectF intersection(const RectF& a, const RectF& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RectF unite(const RectF& a, const RectF& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

void Control::paintTree(Canvas& canvas) {
    PaintState state;
    if (m_parent) {
        state.opacity = m_parent->absoluteOpacity();
        state.enabled = m_parent->isEnabledInTree();
    }
    state.clip = {-kFar, -kFar, kFar, kFar};
    paintSubtree(canvas, state);
}

// canvas's matrix maps the parent's coordinates to the device; state.clip is in device units.
void Control::paintSubtree(Canvas& canvas, const PaintState& parent) {
    if (!m_visible || m_opacity <= 0)
        return;
    const Matrix m = localMatrix() * canvas.matrix();
    const bool selfShown = intersects(m.mapBounds(localRect()), parent.clip);
    if (!selfShown && (m_clipChildren || m_children.empty()))
        return;
    PaintState state{parent.opacity * m_opacity, parent.enabled && m_enabled, parent.clip};
    CanvasStateSaver saver(canvas);
    canvas.setMatrix(m);
    if (selfShown)
        paintSelf(canvas, state.opacity * (state.enabled ? 1 : kDisabledOpacity));
    if (m_clipChildren) {
        canvas.intersectClipRect(localRect());
        state.clip = intersection(state.clip, m.mapBounds(localRect()));
    }
    for (Control* child : m_children)
        child->paintSubtree(canvas, state);
}

void Control::paintSelf(Canvas& canvas, float opacity) {
    m_paintOpacity = opacity;
    const RectF r = localRect();
    if (onPainting)
        onPainting(*this, canvas, r);
    paint(canvas);
    if (onPaint)
        onPaint(*this, canvas, r);
}

// The local area this subtree may draw on: the control, its effects, and unclipped children.
RectF Control::paintBounds() const {
    RectF r = localRect();
    for (const auto& effect : m_effects)
        if (effect->isEnabled())
            r = unite(r, effect->reservedRect(localRect()));
    if (m_clipChildren)
        return r;
    for (const Control* child : m_children)
        if (child->m_visible)
            r = unite(r, child->localMatrix().mapBounds(child->paintBounds()));
    return r;
}

void Control::repaint() {
    if (!m_visible || isUpdating())
        return;
    ControlHost* h = host();
    if (!h)
        return;
    h->invalidate(absoluteMatrix().mapBounds(paintBounds()));
}

} // namespace kit
