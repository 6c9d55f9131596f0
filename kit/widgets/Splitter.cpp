#include "kit/widgets/Splitter.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Palette.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& Splitter::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Splitter::minSize, &Splitter::setMinSize>("MinSize"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Splitter", &Control::staticClass, props};
    return info;
}

Splitter::Splitter() {
    setAlign(Align::Left);
    setSize({kDefaultThickness, kDefaultThickness});
}

void Splitter::setMinSize(float size) {
    m_minSize = std::max(0.0f, size);
}

bool Splitter::isVertical() const {
    return align() == Align::Left || align() == Align::Right;
}

Control* Splitter::neighbour() const {
    if (!parent())
        return nullptr;
    const auto siblings = parent()->children();
    for (int i = index() - 1; i >= 0; --i) {
        Control* c = siblings[static_cast<std::size_t>(i)];
        if (c->isVisible() && c->align() == align())
            return c;
    }
    return nullptr;
}

float Splitter::neighbourSize(const Control& n) const {
    return isVertical() ? n.width() : n.height();
}

// What the parent has on the splitter's axis, less every other child docked on that axis.
float Splitter::maxNeighbourSize(const Control& n) const {
    const bool vertical = isVertical();
    float room = vertical ? parent()->width() : parent()->height();
    const Insets& pad = parent()->padding().insets();
    room -= vertical ? pad.left + pad.right : pad.top + pad.bottom;
    for (Control* c : parent()->children()) {
        if (c == &n || !c->isVisible())
            continue;
        const Align a = c->align();
        const bool docked = vertical ? (a == Align::Left || a == Align::Right || a == Align::MostLeft || a == Align::MostRight)
                                     : (a == Align::Top || a == Align::Bottom || a == Align::MostTop || a == Align::MostBottom);
        if (docked)
            room -= vertical ? c->width() : c->height();
    }
    return std::max(m_minSize, room - m_minSize);
}

void Splitter::paint(Canvas& canvas) {
    Brush face;
    face.color = palette::kFace;
    canvas.fillRect(RoundRect(localRect()), face, paintOpacity());
}

void Splitter::mouseDown(MouseEvent& e) {
    Control::mouseDown(e);
    m_pressPoint = e.point;
}

// The splitter moves with the neighbour's edge, so the press point stays under the mouse and
// each move's distance from it is the change still wanted.
void Splitter::mouseMove(MouseEvent& e) {
    Control::mouseMove(e);
    Control* n = neighbour();
    if (!isPressed() || !n)
        return;
    float delta = isVertical() ? e.point.x - m_pressPoint.x : e.point.y - m_pressPoint.y;
    if (align() == Align::Right || align() == Align::Bottom)
        delta = -delta;
    const float wanted = std::clamp(neighbourSize(*n) + delta, m_minSize, maxNeighbourSize(*n));
    if (wanted == neighbourSize(*n))
        return;
    isVertical() ? n->setWidth(wanted) : n->setHeight(wanted);
    if (onMoved)
        onMoved(*this);
}

} // namespace kit
