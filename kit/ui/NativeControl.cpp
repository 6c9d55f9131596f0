#include "kit/ui/NativeControl.h"

namespace kit {

NativePlacement nativePlacement(const Control& control) {
    NativePlacement p;
    p.bounds = control.absoluteRect();
    p.enabled = control.isEnabledInTree();
    RectF visible = p.bounds;
    const Control* c = control.parent();
    for (; c && c->parent(); c = c->parent())
        if (c->isClipChildren())
            visible = intersection(visible, c->absoluteRect());
    const ControlHost* host = control.host();
    const bool onForm = host != nullptr;
    if (host)
        p.scale = host->scale();
    if (c) // the root: the form's client area
        visible = intersection(visible, c->absoluteRect());
    p.visible = onForm && control.isVisibleInTree() && !isEmpty(visible);
    p.visibleRect = p.visible ? visible : RectF{};
    return p;
}

void NativeControl::updatePlacement() {
    NativeView* view = nativeView();
    if (!view)
        return;
    NativePlacement now = nativePlacement(*this);
    if (!isViewWanted()) {
        now.visible = false;
        now.visibleRect = {};
    }
    if (m_placed && now == m_placement)
        return;
    m_placement = now;
    m_placed = true;
    view->place(now);
}

void NativeControl::withdrawPlacement() {
    NativeView* view = nativeView();
    if (!view || (m_placed && !m_placement.visible))
        return;
    m_placement.visible = false;
    m_placement.visibleRect = {};
    m_placed = true;
    view->place(m_placement);
}

void NativeControl::viewReplaced() {
    m_placed = false;
}

} // namespace kit
