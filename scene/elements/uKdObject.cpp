/*
 * Implements the rectangle base: the constructor asks the owner for the host's services and keeps
 * a liveness token only for an owner that is a control, which ia() and iw() check. Path calls pass
 * through the host when it is reachable. Each mouse handler runs the base handler first and stops
 * if the element died there, then drives the RootDrag.
 */
#include "scene/elements/uKdObject.h"

#include "shared/kStrings.h"

namespace uKdObject {

TKdRectangle::TKdRectangle(kit::meta::Object* owner) {
    if (owner) {
        m_ia = UKIntf::QueryOwner<UKIntf::IKAppIntf>(owner);
        m_iw = UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner);
        // An owner that is not a control leaves m_ownerAlive empty, so ownerLives() stays true and
        // the interfaces are returned as long as the element lives.
        if (const auto* control = dynamic_cast<const kit::Control*>(owner))
            m_ownerAlive = control->token();
    }
    // Capture keeps mouse moves and the release coming to this element while it drags the root.
    setAutoCapture(true);
}

const kit::meta::ClassInfo& TKdRectangle::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdRectangle;
    static constexpr PropInfo props[] = {
        prop<&C::isAllowDrag, &C::setAllowDrag>("IsAllowDrag"),
        object<&C::RootObj>("RootObj"),
        prop<&C::isEditMode, &C::setEditMode>("IsEditMode"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdRectangle", &kit::Rectangle::staticClass, props};
    return info;
}

std::string TKdRectangle::FullPath(std::string_view path) const {
    // A blank path returns empty before the host is asked.
    if (kStrings::Trim(path).empty())
        return {};
    UKIntf::IKAppIntf* app = ia();
    return app ? app->FullPath(path) : std::string(path);
}

std::string TKdRectangle::ShortPath(std::string_view path) const {
    UKIntf::IKAppIntf* app = ia();
    return app ? app->ShortPath(path) : std::string(path);
}

void TKdRectangle::setRootObj(kit::meta::Object* root) {
    // dynamic_cast gives nullptr for anything but a control, which clears the root.
    m_drag.setRoot(dynamic_cast<kit::Control*>(root));
}

void TKdRectangle::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseDown(e);
    // The base handler may free the element, so the token is checked before touching m_drag.
    if (!alive.isAlive() || e.button != kit::MouseButton::Left || !m_allowDrag)
        return;
    m_drag.begin(e.point);
}

// The root moves with position and size in one step.
void TKdRectangle::mouseMove(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseMove(e);
    if (!alive.isAlive())
        return;
    // rootOrigin gives a value only while a drag is running.
    if (const std::optional<kit::PointF> origin = m_drag.rootOrigin(e.point)) {
        kit::Control* root = RootObj();
        root->setBounds(origin->x, origin->y, root->width(), root->height());
    }
}

void TKdRectangle::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseUp(e);
    if (alive.isAlive())
        m_drag.end();
}

void TKdRectangle::captureLost() {
    // Ending the drag first means a lost capture never leaves the root following a later move.
    m_drag.end();
    Rectangle::captureLost();
}

} // namespace uKdObject
