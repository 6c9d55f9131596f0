#include "kit/widgets/Shape.h"

#include "kit/widgets/Palette.h"

namespace kit {

namespace {

Brush defaultFill() {
    Brush brush;
    brush.color = palette::kShapeFill;
    return brush;
}

Stroke defaultStroke() {
    Stroke stroke;
    stroke.brush.color = palette::kShapeStroke;
    return stroke;
}

} // namespace

const meta::ClassInfo& Shape::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<static_cast<BrushValue& (Shape::*)()>(&Shape::fill)>("Fill"),
        object<static_cast<StrokeValue& (Shape::*)()>(&Shape::stroke)>("Stroke"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Shape", &Control::staticClass, props};
    return info;
}

Shape::Shape() : m_fill(defaultFill(), [this] { repaint(); }), m_stroke(defaultStroke(), [this] { repaint(); }) {}

RectF Shape::shapeRect() const {
    const float half = m_stroke.isVisible() ? m_stroke.thickness() / 2 : 0;
    return inset(localRect(), {half, half, half, half});
}

std::optional<PointF> inEllipseUnits(const RectF& r, PointF p) {
    const float rx = r.width() / 2;
    const float ry = r.height() / 2;
    if (rx <= 0 || ry <= 0)
        return std::nullopt;
    return PointF{(p.x - (r.left + rx)) / rx, (p.y - (r.top + ry)) / ry};
}

} // namespace kit
