// The painting traversal: matrix, clip and opacity per control, hooks, children in z-order,
// offscreen rendering for effects and snapshots.
#include "kit/ui/Control.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Effect.h"

#include "base/KDebug.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace kit {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();
constexpr RectF kUnclipped{-kFar, -kFar, kFar, kFar};

// The most pixels an effect's offscreen bitmap may have: four 4K screens (128 MB). The effects in
// use move pixels across the whole picture (a scale, a slide, a perspective), so the bitmap
// cannot be cut to what is in view without changing what they draw; a larger effect area (an
// absurd size from a scene file) is not drawn, rather than ending the program for memory.
constexpr double kMaxOffscreenPixels = 1 << 25;

bool fitsOffscreen(const RectF& r, float scale) {
    const double width = std::ceil(static_cast<double>(r.width()) * scale);
    const double height = std::ceil(static_cast<double>(r.height()) * scale);
    return width * height <= kMaxOffscreenPixels;
}

// One line for the first such control: painting repeats it every frame.
void logOversizedEffects(const RectF& r, float scale) {
    static bool logged = false;
    if (std::exchange(logged, true))
        return;
    KDebug::klog("a control's effects need an offscreen bitmap of " + std::to_string(r.width() * scale) + " x " +
                 std::to_string(r.height() * scale) + " pixels, over the limit: such controls are not drawn");
}

// Device pixels per local unit, averaged over both axes (rotation keeps it).
float deviceScale(const Matrix& m) {
    return std::sqrt(std::abs(m.determinant()));
}

// A bitmap of r (local units) at scale pixels per unit, with a raster canvas mapping r onto it.
struct Offscreen {
    Offscreen(const RectF& r, float scale, const TextMetrics& metrics, const GlyphSource* glyphs)
        : bitmap(static_cast<int>(std::ceil(r.width() * scale)), static_cast<int>(std::ceil(r.height() * scale))),
          canvas(bitmap, metrics, glyphs) {
        bitmap.setBitmapScale(scale);
        canvas.setPaintingOffscreen(true);
        canvas.setMatrix(Matrix::translation(-r.left, -r.top) * Matrix::scaling(scale, scale));
    }
    Bitmap bitmap;
    RasterCanvas canvas;
};

} // namespace

void Control::paintTree(Canvas& canvas, const GlyphSource* glyphs, const RectF* deviceClip) {
    PaintState state;
    if (m_parent) {
        for (const Control* c = m_parent; c; c = c->m_parent)
            state.opacity *= c->drawnOpacity();
        state.enabled = m_parent->isEnabledInTree();
    }
    state.clip = deviceClip ? *deviceClip : kUnclipped;
    state.glyphs = glyphs;
    paintSubtree(canvas, state);
}

// canvas's matrix maps the parent's coordinates to the device; parent.clip is in device units.
void Control::paintSubtree(Canvas& canvas, const PaintState& parent) {
    const float drawn = drawnOpacity();
    if (!m_visible || drawn <= 0)
        return;
    const Matrix m = localMatrix() * canvas.matrix();
    const bool effects = hasActiveEffects();
    const RectF area = effects ? effectsRect() : localRect();
    const bool selfShown = intersects(m.mapBounds(area), parent.clip);
    if (!selfShown && (m_clipChildren || m_children.empty() || effects))
        return;
    PaintState state = parent;
    state.opacity *= drawn;
    state.enabled = state.enabled && m_enabled;
    CanvasStateSaver saver(canvas);
    canvas.setMatrix(m);
    if (effects)
        paintWithEffects(canvas, state, deviceScale(m));
    else
        paintContent(canvas, state, selfShown);
}

// Under a matrix already set to this control's local coordinates: itself, then its children.
void Control::paintContent(Canvas& canvas, PaintState state, bool selfShown) {
    if (selfShown)
        paintSelf(canvas, state.opacity * (state.enabled ? 1 : kDisabledOpacity));
    if (!paintsChildren())
        return;
    if (m_clipChildren) {
        canvas.intersectClipRect(localRect());
        state.clip = intersection(state.clip, canvas.matrix().mapBounds(localRect()));
    }
    for (Control* child : m_children)
        child->paintSubtree(canvas, state);
}

// The subtree goes into a bitmap at full opacity, the effects process it, and the bitmap is drawn
// with the control's opacity over the rectangle the effects reserve.
void Control::paintWithEffects(Canvas& canvas, const PaintState& state, float scale) {
    const RectF r = effectsRect();
    if (scale <= 0 || r.width() <= 0 || r.height() <= 0)
        return;
    if (!fitsOffscreen(r, scale)) {
        logOversizedEffects(r, scale);
        return;
    }
    Offscreen off(r, scale, canvas.textMetrics(), state.glyphs);
    PaintState inner = state;
    inner.opacity = 1;
    inner.clip = kUnclipped;
    paintContent(off.canvas, inner, true);
    const RectF content{-r.left * scale, -r.top * scale, (width() - r.left) * scale, (height() - r.top) * scale};
    for (const auto& effect : m_effects)
        if (effect->isEnabled())
            effect->process(off.bitmap, content);
    const RectF source{0, 0, static_cast<float>(off.bitmap.width()), static_cast<float>(off.bitmap.height())};
    canvas.drawBitmap(off.bitmap, source, r, state.opacity);
}

Bitmap Control::renderToBitmap(float scale, const TextMetrics& metrics, const GlyphSource* glyphs) {
    if (scale <= 0 || width() <= 0 || height() <= 0)
        return {};
    Offscreen off(localRect(), scale, metrics, glyphs);
    PaintState state;
    state.enabled = isEnabledInTree();
    state.clip = kUnclipped;
    state.glyphs = glyphs;
    paintContent(off.canvas, state, true);
    return std::move(off.bitmap);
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

RectF Control::effectsRect() const {
    RectF r = localRect();
    for (const auto& effect : m_effects)
        if (effect->isEnabled())
            r = unite(r, effect->reservedRect(localRect()));
    return r;
}

// The local area this subtree may draw on: the control, its effects, and unclipped children.
RectF Control::paintBounds() const {
    RectF r = effectsRect();
    if (m_clipChildren)
        return r;
    for (const Control* child : m_children)
        if (child->m_visible)
            r = unite(r, child->localMatrix().mapBounds(child->paintBounds()));
    return r;
}

// One walk up finds the host and whether painting waits: an ancestor updating, one placing its
// children (it repaints what they covered before and after all at once), or one ending an update.
ControlHost* Control::paintHost() const {
    const Control* c = this;
    for (;; c = c->m_parent) {
        if (c->m_updateCount > 0 || c->m_aligning || c->m_holdingPaint)
            return nullptr;
        if (!c->m_parent)
            return c->m_host;
    }
}

void Control::repaint() {
    if (m_visible)
        invalidateLocal(paintBounds());
}

void Control::repaint(const RectF& local) {
    if (m_visible)
        invalidateLocal(local);
}

// What a control draws reaches the screen through its ancestors' effects, which may spread or
// move it (a glow, a perspective): below the outermost such ancestor, that ancestor repaints whole.
void Control::invalidateLocal(const RectF& r) const {
    ControlHost* h = paintHost();
    if (!h)
        return;
    const Control* drawn = this;
    RectF area = r;
    for (const Control* c = m_parent; c; c = c->m_parent)
        if (c->hasActiveEffects()) {
            drawn = c;
            area = c->paintBounds();
        }
    h->invalidate(drawn->absoluteMatrix().mapBounds(area));
}

RectF Control::paintBoundsInParent() const {
    return localMatrix().mapBounds(paintBounds());
}

} // namespace kit
