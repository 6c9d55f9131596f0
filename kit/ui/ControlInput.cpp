// The control's input hooks (each default calls its user handler), focus and capture requests.
#include "kit/ui/Control.h"

namespace kit {

bool Control::isFocused() const {
    const ControlHost* h = host();
    return h && h->focused() == this;
}

bool Control::setFocus() {
    if (!m_canFocus || !isVisibleInTree() || !isEnabledInTree())
        return false;
    ControlHost* h = host();
    return h && h->setFocus(this);
}

void Control::captureMouse() {
    if (ControlHost* h = host())
        h->setCapture(this);
}

void Control::releaseCapture() {
    ControlHost* h = host();
    if (h && h->capture() == this)
        h->setCapture(nullptr);
}

bool Control::isCaptured() const {
    const ControlHost* h = host();
    return h && h->capture() == this;
}

void Control::mouseDown(MouseEvent& e) {
    if (onMouseDown)
        onMouseDown(*this, e);
}

void Control::mouseMove(MouseEvent& e) {
    if (onMouseMove)
        onMouseMove(*this, e);
}

void Control::mouseUp(MouseEvent& e) {
    if (onMouseUp)
        onMouseUp(*this, e);
}

void Control::click() {
    if (onClick)
        onClick(*this);
}

void Control::dblClick() {
    if (onDblClick)
        onDblClick(*this);
}

void Control::mouseEnter() {
    if (onMouseEnter)
        onMouseEnter(*this);
}

void Control::mouseLeave() {
    if (onMouseLeave)
        onMouseLeave(*this);
}

void Control::mouseWheel(MouseWheelEvent& e) {
    if (onMouseWheel)
        onMouseWheel(*this, e);
}

void Control::captureLost() {
    if (onCaptureLost)
        onCaptureLost(*this);
}

void Control::keyDown(KeyEvent& e) {
    if (onKeyDown)
        onKeyDown(*this, e);
}

void Control::keyUp(KeyEvent& e) {
    if (onKeyUp)
        onKeyUp(*this, e);
}

void Control::focusGained() {
    if (onFocusGained)
        onFocusGained(*this);
}

void Control::focusLost() {
    if (onFocusLost)
        onFocusLost(*this);
}

void Control::dragOver(DragEvent& e) {
    if (onDragOver)
        onDragOver(*this, e);
}

void Control::dragDrop(DragEvent& e) {
    if (onDragDrop)
        onDragDrop(*this, e);
}

} // namespace kit
