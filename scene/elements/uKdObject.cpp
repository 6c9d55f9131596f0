#include "scene/elements/uKdObject.h"

#include "shared/kStrings.h"

namespace uKdObject {

TKdRectangle::TKdRectangle(kit::meta::Object* owner) {
    if (owner) {
        m_ia = UKIntf::QueryOwner<UKIntf::IKAppIntf>(owner);
        m_iw = UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner);
    }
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
    if (kStrings::Trim(path).empty())
        return {};
    return m_ia ? m_ia->FullPath(path) : std::string(path);
}

std::string TKdRectangle::ShortPath(std::string_view path) const {
    return m_ia ? m_ia->ShortPath(path) : std::string(path);
}

void TKdRectangle::setRootObj(kit::meta::Object* root) {
    m_root = dynamic_cast<kit::Control*>(root);
    m_rootAlive = m_root ? m_root->token() : kit::AliveToken();
}

void TKdRectangle::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseDown(e);
    if (!alive.isAlive() || e.button != kit::MouseButton::Left || !m_allowDrag)
        return;
    if (kit::Control* root = RootObj()) {
        m_ptDown = e.point;
        m_isDown = true;
        root->bringToFront();
    }
}

// The root moves by the pointer's distance from the press point, position and size in one step,
// so an element the root carries keeps the press point under the pointer.
void TKdRectangle::mouseMove(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseMove(e);
    if (!alive.isAlive() || !m_isDown)
        return;
    if (kit::Control* root = RootObj())
        root->setBounds(e.point.x + root->x() - m_ptDown.x, e.point.y + root->y() - m_ptDown.y, root->width(),
                        root->height());
}

void TKdRectangle::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Rectangle::mouseUp(e);
    if (alive.isAlive())
        endDrag();
}

void TKdRectangle::captureLost() {
    endDrag();
    Rectangle::captureLost();
}

void TKdRectangle::endDrag() {
    m_isDown = false;
    m_ptDown = {};
}

} // namespace uKdObject
