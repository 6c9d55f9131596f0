#include "kit/ui/ControlValues.h"

namespace kit {

const meta::ClassInfo& PointValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&PointValue::x, &PointValue::setX>("X"),
        prop<&PointValue::y, &PointValue::setY>("Y"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"PointValue", nullptr, props};
    return info;
}

void PointValue::setPoint(PointF p) {
    if (p == m_point)
        return;
    m_point = p;
    if (m_changed)
        m_changed();
}

const meta::ClassInfo& BoundsValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&BoundsValue::left, &BoundsValue::setLeft>("Left"),
        prop<&BoundsValue::top, &BoundsValue::setTop>("Top"),
        prop<&BoundsValue::right, &BoundsValue::setRight>("Right"),
        prop<&BoundsValue::bottom, &BoundsValue::setBottom>("Bottom"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Bounds", nullptr, props};
    return info;
}

void BoundsValue::setInsets(const Insets& insets) {
    if (insets == m_insets)
        return;
    m_insets = insets;
    if (m_changed)
        m_changed();
}

} // namespace kit
