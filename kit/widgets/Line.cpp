#include "kit/widgets/Line.h"

#include "kit/gfx/Canvas.h"

namespace kit {

const meta::ClassInfo& Line::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Line::lineTypeOrdinal, &Line::setLineTypeOrdinal>("LineType"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Line", &Shape::staticClass, props};
    return info;
}

void Line::setLineType(LineType type) {
    if (type == m_lineType)
        return;
    m_lineType = type;
    repaint();
}

void Line::setLineTypeOrdinal(int ordinal) {
    if (ordinal >= 0 && ordinal <= static_cast<int>(LineType::Left))
        setLineType(static_cast<LineType>(ordinal));
}

// Edge lines lie half the thickness inside the box, so the whole stroke shows.
void Line::paint(Canvas& canvas) {
    if (!stroke().isVisible())
        return;
    const float half = stroke().thickness() / 2;
    PointF from{0, 0};
    PointF to{width(), height()};
    if (m_lineType == LineType::Top)
        from.y = to.y = half;
    else if (m_lineType == LineType::Left)
        from.x = to.x = half;
    canvas.drawLine(from, to, stroke().stroke(), paintOpacity());
}

} // namespace kit
