#include "kit/widgets/Popup.h"

#include <algorithm>

namespace kit {

namespace {

// Covers the root under an open pop-up; a press on it closes the pop-up.
class Backdrop final : public Control {
public:
    explicit Backdrop(Popup& popup) : m_popup(popup) { setAlign(Align::Contents); }

protected:
    void mouseDown(MouseEvent& e) override {
        Control::mouseDown(e);
        m_popup.closePopup();
    }

private:
    Popup& m_popup;
};

// The rectangle of control in the coordinates of ancestor (axis-aligned bounds).
RectF rectIn(const Control& control, const Control& ancestor) {
    const PointF corners[] = {
        ancestor.absoluteToLocal(control.localToAbsolute({0, 0})),
        ancestor.absoluteToLocal(control.localToAbsolute({control.width(), control.height()})),
    };
    return boundsOf(corners);
}

} // namespace

const meta::ClassInfo& Popup::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Popup::placementOrdinal, &Popup::setPlacementOrdinal>("Placement"),
        prop<&Popup::isOpen>("IsOpen"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Popup", &Panel::staticClass, props};
    return info;
}

Popup::Popup() : m_backdrop(std::make_unique<Backdrop>(*this)) {
    setCanFocus(true);
}

// The backdrop goes first: it refers to this pop-up.
Popup::~Popup() {
    m_backdrop.reset();
}

void Popup::setPlacementOrdinal(int ordinal) {
    if (ordinal >= 0 && ordinal <= static_cast<int>(PopupPlacement::Center))
        m_placement = static_cast<PopupPlacement>(ordinal);
}

void Popup::popup(Control& target) {
    if (isOpen())
        closePopup();
    Control& root = target.root();
    root.attach(*m_backdrop);
    const RectF area = root.localRect();
    setBounds(placedOver(rectIn(target, root), area));
    root.attach(*this);
    if (canFocus())
        setFocus();
    if (onPopup)
        onPopup(*this);
}

void Popup::closePopup() {
    if (!isOpen())
        return;
    if (Control* p = m_backdrop->parent())
        p->remove(*m_backdrop);
    parent()->remove(*this);
    if (onClosePopup)
        onClosePopup(*this);
}

void Popup::keyDown(KeyEvent& e) {
    Control::keyDown(e);
    if (e.handled || e.key != kKeyEscape)
        return;
    e.handled = true;
    closePopup();
}

RectF Popup::placedOver(const RectF& t, const RectF& area) const {
    const float w = width();
    const float h = height();
    PointF at;
    switch (m_placement) {
    case PopupPlacement::Bottom:
        at = {t.left, t.bottom + h <= area.bottom || t.top - h < area.top ? t.bottom : t.top - h};
        break;
    case PopupPlacement::Top:
        at = {t.left, t.top - h >= area.top || t.bottom + h > area.bottom ? t.top - h : t.bottom};
        break;
    case PopupPlacement::Left:
        at = {t.left - w >= area.left || t.right + w > area.right ? t.left - w : t.right, t.top};
        break;
    case PopupPlacement::Right:
        at = {t.right + w <= area.right || t.left - w < area.left ? t.right : t.left - w, t.top};
        break;
    case PopupPlacement::Center:
        at = {(t.left + t.right - w) / 2, (t.top + t.bottom - h) / 2};
        break;
    }
    at.x = std::max(area.left, std::min(at.x, area.right - w));
    at.y = std::max(area.top, std::min(at.y, area.bottom - h));
    return {at.x, at.y, at.x + w, at.y + h};
}

} // namespace kit
