#include "kit/widgets/Ellipse.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& Ellipse::staticClass() noexcept {
    static constexpr meta::ClassInfo info{"Ellipse", &Shape::staticClass, {}};
    return info;
}

bool Ellipse::pointInObject(PointF p) const {
    const std::optional<PointF> u = inEllipseUnits(ellipseRect(), p);
    return u && u->x * u->x + u->y * u->y <= 1;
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
