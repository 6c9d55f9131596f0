#include "kit/widgets/Rectangle.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& Rectangle::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Rectangle::xRadius, &Rectangle::setXRadius>("XRadius"),
        prop<&Rectangle::yRadius, &Rectangle::setYRadius>("YRadius"),
        prop<&Rectangle::cornerTypeOrdinal, &Rectangle::setCornerTypeOrdinal>("CornerType"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Rectangle", &Shape::staticClass, props};
    return info;
}

void Rectangle::setXRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (radius == m_xRadius)
        return;
    m_xRadius = radius;
    repaint();
}

void Rectangle::setYRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (radius == m_yRadius)
        return;
    m_yRadius = radius;
    repaint();
}

void Rectangle::setCorners(Corners corners) {
    if (corners == m_corners)
        return;
    m_corners = corners;
    repaint();
}

void Rectangle::setCornerType(CornerType type) {
    if (type == m_cornerType)
        return;
    m_cornerType = type;
    repaint();
}

void Rectangle::setCornerTypeOrdinal(int ordinal) {
    if (ordinal >= 0 && ordinal <= static_cast<int>(CornerType::InnerLine))
        setCornerType(static_cast<CornerType>(ordinal));
}

void Rectangle::setSides(Sides sides) {
    if (sides == m_sides)
        return;
    m_sides = sides;
    repaint();
}

void Rectangle::paint(Canvas& canvas) {
    const RoundRect r(shapeRect(), m_xRadius, m_yRadius, m_corners, m_cornerType);
    if (hasFill())
        canvas.fillRect(r, fill().brush(), paintOpacity());
    if (stroke().isVisible() && !m_sides.empty())
        canvas.drawRect(r, stroke().stroke(), paintOpacity(), m_sides);
}

} // namespace kit
