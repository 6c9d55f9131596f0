#include "kit/widgets/Pie.h"

#include "kit/gfx/Canvas.h"

#include <cmath>
#include <numbers>

namespace kit {

namespace {

float normalized(float degrees) {
    const float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

PointF onEllipse(PointF c, PointF r, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)};
}

} // namespace

const meta::ClassInfo& Pie::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Pie::startAngle, &Pie::setStartAngle>("StartAngle"),
        prop<&Pie::endAngle, &Pie::setEndAngle>("EndAngle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Pie", &Shape::staticClass, props};
    return info;
}

void Pie::setStartAngle(float degrees) {
    if (degrees == m_startAngle)
        return;
    m_startAngle = degrees;
    repaint();
}

void Pie::setEndAngle(float degrees) {
    if (degrees == m_endAngle)
        return;
    m_endAngle = degrees;
    repaint();
}

float Pie::sweep() const {
    if (m_startAngle != m_endAngle && std::fmod(m_endAngle - m_startAngle, 360.0f) == 0)
        return 360;
    return normalized(m_endAngle - m_startAngle);
}

bool Pie::pointInObject(PointF p) const {
    const std::optional<PointF> u = inEllipseUnits(shapeRect(), p);
    if (!u || u->x * u->x + u->y * u->y > 1)
        return false;
    // y grows downwards, so atan2 already turns clockwise from three o'clock.
    const float angle = std::atan2(u->y, u->x) * 180 / std::numbers::pi_v<float>;
    return normalized(angle - m_startAngle) <= sweep();
}

void Pie::paint(Canvas& canvas) {
    const float turn = sweep();
    if (turn <= 0)
        return;
    const RectF r = shapeRect();
    const PointF c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const PointF radii{r.width() / 2, r.height() / 2};
    if (hasFill())
        canvas.fillPie(c, radii, m_startAngle, m_startAngle + turn, fill().brush(), paintOpacity());
    if (!stroke().isVisible())
        return;
    Path outline;
    outline.moveTo(c);
    outline.lineTo(onEllipse(c, radii, m_startAngle));
    outline.addArc(c, radii, m_startAngle, turn);
    outline.close();
    canvas.drawPath(outline, stroke().stroke(), paintOpacity());
}

} // namespace kit
