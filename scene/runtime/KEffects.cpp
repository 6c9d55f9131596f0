/*
 * Implements the scale effect. Both setters repaint before and after changing a value, so the area
 * drawn with the old value and the area drawn with the new one are both refreshed. scaledRect
 * anchors the picture per Direction. reservedRect asks for extra room only when the effect grows
 * the picture, and process redraws the content into the scaled rect.
 */
#include "scene/runtime/KEffects.h"

#include "scene/runtime/EffectDrawing.h"

#include "kit/meta/Reflection.h"

#include <algorithm>
#include <cmath>

namespace KEffects {

const kit::meta::ClassInfo& TScaleEffect::staticClass() noexcept {
    using namespace kit::meta;
    using T = TScaleEffect;
    static constexpr PropInfo props[] = {
        prop<&T::direction, &T::setDirection>("Direction"),
        prop<&T::size, &T::setSize>("Size"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TScaleEffect", &kit::Effect::staticClass, props};
    return info;
}

void TScaleEffect::setDirection(TScaleDirection direction) {
    if (direction == m_direction)
        return;
    repaintControl();
    m_direction = direction;
    repaintControl();
}

// A size that is no number (an animation or a command gone wrong) is refused: an endless one would
// reserve an endless area to paint into.
void TScaleEffect::setSize(float size) {
    if (!std::isfinite(size) || size == m_size)
        return;
    repaintControl();
    m_size = size;
    repaintControl();
}

kit::RectF TScaleEffect::scaledRect(const kit::RectF& r) const {
    // A negative Size acts as 0. Example: Size 150 and width 40 give factor 1.5 and dw 20, so
    // center spreads it 10 to each side while right adds all 20 on the right.
    const float factor = std::max(m_size, 0.0f) / 100;
    const float dw = r.width() * factor - r.width();
    const float dh = r.height() * factor - r.height();
    switch (m_direction) {
    case TScaleDirection::top:
        return {r.left - dw / 2, r.top - dh, r.right + dw / 2, r.bottom};
    case TScaleDirection::bottom:
        return {r.left - dw / 2, r.top, r.right + dw / 2, r.bottom + dh};
    case TScaleDirection::left:
        return {r.left - dw, r.top - dh / 2, r.right, r.bottom + dh / 2};
    case TScaleDirection::right:
        return {r.left, r.top - dh / 2, r.right + dw, r.bottom + dh / 2};
    case TScaleDirection::center:
        break;
    }
    // Center falls through to here and grows evenly on all four sides.
    return {r.left - dw / 2, r.top - dh / 2, r.right + dw / 2, r.bottom + dh / 2};
}

kit::RectF TScaleEffect::reservedRect(const kit::RectF& r) const {
    // At or below 100 the picture stays inside the control, so no extra room is reserved.
    return m_size > 100 ? scaledRect(r) : r;
}

void TScaleEffect::process(kit::Bitmap& bitmap, const kit::RectF& content) {
    if (m_size == 100)
        return;
    EffectDrawing::redraw(bitmap, content, scaledRect(content), 1, kit::Sampling::Smooth);
}

void registerEffects(EffectRegistry& registry) {
    registry.add<TScaleEffect>("ScaleEffect");
}

} // namespace KEffects

