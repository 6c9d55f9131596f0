#include "kit/widgets/Drawer.h"

#include "kit/anim/FloatAnimation.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Panel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kit {

const meta::ClassInfo& Drawer::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Drawer::progress, &Drawer::setProgress>("Progress"),
        prop<&Drawer::drawerSize, &Drawer::setDrawerSize>("DrawerSize"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Drawer", &Control::staticClass, props};
    return info;
}

Drawer::Drawer(AnimationDriver& driver) {
    setHitTestable(false);
    setClipChildren(true);
    m_content = &add(std::make_unique<Layout>());
    m_content->setName("content");
    m_panel = &add(std::make_unique<Panel>());
    m_panel->setName("panel");
    m_panel->setVisible(false);
    m_slide = &addAnimation(std::make_unique<FloatAnimation>(driver, *this, token(), "Progress"));
    m_slide->setInterpolation(Interpolation::Quadratic);
    m_slide->setAnimationType(AnimationType::Out);
    // A slide stopped half-way (setOpen jumping to an end) settles nothing.
    m_slide->onFinish = [this] {
        if (m_progress >= 1 || m_progress <= 0)
            setState(m_progress >= 1 ? DrawerState::Open : DrawerState::Closed);
    };
}

void Drawer::setSide(DrawerSide side) {
    m_side = side;
    place();
}

void Drawer::setMode(DrawerMode mode) {
    m_mode = mode;
    place();
}

void Drawer::setDrawerSize(float size) {
    m_size = std::max(0.0f, size);
    place();
}

void Drawer::show() {
    if (m_state != DrawerState::Open)
        slideTo(1, DrawerState::Opening);
}

void Drawer::hide() {
    if (m_state != DrawerState::Closed)
        slideTo(0, DrawerState::Closing);
}

void Drawer::slideTo(float target, DrawerState during) {
    if (m_state != during)
        setState(during);
    m_slide->setStartValue(m_progress);
    m_slide->setStopValue(target);
    m_slide->setDuration(kSlideSeconds * std::abs(target - m_progress));
    m_slide->start();
}

void Drawer::setOpen(bool open) {
    const DrawerState end = open ? DrawerState::Open : DrawerState::Closed;
    if (m_state == end)
        return;
    if (m_slide->isRunning())
        m_slide->stopAtCurrent();
    setState(open ? DrawerState::Opening : DrawerState::Closing);
    setProgress(open ? 1 : 0);
    setState(end);
}

void Drawer::setState(DrawerState state) {
    if (state == m_state)
        return;
    m_state = state;
    if (onStateChange)
        onStateChange(*this, state);
}

void Drawer::setProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress == m_progress)
        return;
    m_progress = progress;
    place();
}

void Drawer::resized() {
    place();
    Control::resized();
}

// Shown is the part of the panel inside the drawer's area; beside the content it takes that
// much from the content's side.
void Drawer::place() {
    const float w = width();
    const float h = height();
    const float s = m_size;
    const float shown = s * m_progress;
    RectF panel;
    RectF content{0, 0, w, h};
    switch (m_side) {
    case DrawerSide::Left:
        panel = {shown - s, 0, shown, h};
        content.left = shown;
        break;
    case DrawerSide::Top:
        panel = {0, shown - s, w, shown};
        content.top = shown;
        break;
    case DrawerSide::Right:
        panel = {w - shown, 0, w - shown + s, h};
        content.right = w - shown;
        break;
    case DrawerSide::Bottom:
        panel = {0, h - shown, w, h - shown + s};
        content.bottom = h - shown;
        break;
    }
    m_panel->setBounds(panel);
    m_panel->setVisible(m_progress > 0);
    m_content->setBounds(m_mode == DrawerMode::Beside ? content : RectF{0, 0, w, h});
}

} // namespace kit
