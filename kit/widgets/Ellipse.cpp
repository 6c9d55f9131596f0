#include "kit/widgets/Ellipse.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& Ellipse::staticClass() noexcept {
    static constexpr meta::ClassInfo info{"Ellipse", &Shape::staticClass, {}};
    return info;
}

bool Ellipse::pointInObject(PointF p) const {
    const RectF r = ellipseRect();
    const float rx = r.width() / 2;
    const float ry = r.height() / 2;
    if (rx <= 0 || ry <= 0)
        return false;
    const float dx = (p.x - (r.left + rx)) / rx;
    const float dy = (p.y - (r.top + ry)) / ry;
    return dx * dx + dy * dy <= 1;
}

void Ellipse::paint(Canvas& canvas) {
    const RectF r = ellipseRect();
    if (hasFill())
        canvas.fillEllipse(r, fill().brush(), paintOpacity());
    if (stroke().isVisible())
        canvas.drawEllipse(r, stroke().stroke(), paintOpacity());
}

const meta::ClassInfo& Circle::staticClass() noexcept {
    static constexpr meta::ClassInfo info{"Circle", &Ellipse::staticClass, {}};
    return info;
}

RectF Circle::ellipseRect() const {
    const RectF r = shapeRect();
    const float d = std::max(0.0f, std::min(r.width(), r.height()));
    const float left = r.left + (r.width() - d) / 2;
    const float top = r.top + (r.height() - d) / 2;
    return {left, top, left + d, top + d};
}

} // namespace kit
