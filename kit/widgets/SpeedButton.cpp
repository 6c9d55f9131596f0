#include "kit/widgets/SpeedButton.h"

#include "kit/widgets/ImageList.h"

namespace kit {

namespace {

template <class Visit> void forEachSpeedButton(Control& c, Visit&& visit) {
    if (auto* b = dynamic_cast<SpeedButton*>(&c))
        visit(*b);
    for (Control* child : c.children())
        forEachSpeedButton(*child, visit);
}

} // namespace

const meta::ClassInfo& SpeedButton::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&SpeedButton::isStaysPressed, &SpeedButton::setStaysPressed>("StaysPressed"),
        prop<&SpeedButton::groupName, &SpeedButton::setGroupName>("GroupName"),
        prop<&SpeedButton::isDown, &SpeedButton::setDownNotifying>("IsPressed"),
        prop<&SpeedButton::imageIndex, &SpeedButton::setImageIndex>("ImageIndex"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"SpeedButton", &Button::staticClass, props};
    return info;
}

SpeedButton::SpeedButton() {
    setCanFocus(false);
}

void SpeedButton::setStaysPressed(bool stays) {
    m_staysPressed = stays;
    if (!stays)
        setDown(false, Notify::No);
}

void SpeedButton::setDown(bool down, Notify notify) {
    if (down && !m_staysPressed)
        return;
    if (down == m_down)
        return;
    m_down = down;
    repaint();
    if (down)
        releaseGroup(notify);
    if (notify == Notify::Yes && onChange)
        onChange(*this);
}

void SpeedButton::releaseGroup(Notify notify) {
    if (m_groupName.empty())
        return;
    forEachSpeedButton(root(), [this, notify](SpeedButton& other) {
        if (&other != this && meta::iequals(other.m_groupName, m_groupName))
            other.setDown(false, notify);
    });
}

void SpeedButton::setImages(const ImageList* images) {
    m_images = images;
    repaint();
}

void SpeedButton::setImageIndex(int index) {
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    repaint();
}

void SpeedButton::click() {
    if (m_staysPressed) {
        const AliveToken alive = token();
        setDown(m_groupName.empty() ? !m_down : true);
        if (!alive.isAlive())
            return;
    }
    Button::click();
}

const Bitmap* SpeedButton::glyph() const {
    if (const Bitmap* own = Button::glyph())
        return own;
    return m_images ? m_images->bitmap(m_imageIndex) : nullptr;
}

} // namespace kit
