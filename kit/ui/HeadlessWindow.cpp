#include "kit/ui/HeadlessWindow.h"

namespace kit {

namespace {

// Distinct fake handles, so owners can be told apart.
NativeHandle nextHandle() {
    static NativeHandle last = 0x1000;
    return last += 4;
}

constexpr ShiftKey kButtonKeys[] = {ShiftKey::Left, ShiftKey::Right, ShiftKey::Middle};

} // namespace

HeadlessWindow::HeadlessWindow(Form& form) : m_form(form), m_handle(nextHandle()) {}

void HeadlessWindow::moveTo(const Rect& bounds) {
    m_bounds = bounds;
    m_form.placed(bounds, bounds);
}

ShiftState HeadlessWindow::withButtons(ShiftState keys) const {
    for (int i = 0; i < 3; ++i)
        if (m_buttons[i])
            keys.insert(kButtonKeys[i]);
    return keys;
}

void HeadlessWindow::press(PointF p, MouseButton button, ShiftState keys) {
    m_buttons[static_cast<int>(button)] = true;
    m_form.input().mouseDown(p, button, withButtons(keys));
}

void HeadlessWindow::move(PointF p, ShiftState keys) {
    m_form.input().mouseMove(p, withButtons(keys));
}

void HeadlessWindow::release(PointF p, MouseButton button, ShiftState keys) {
    m_buttons[static_cast<int>(button)] = false;
    m_form.input().mouseUp(p, button, withButtons(keys));
}

void HeadlessWindow::click(PointF p, MouseButton button, ShiftState keys) {
    press(p, button, keys);
    release(p, button, keys);
}

bool HeadlessWindow::wheel(PointF p, int delta, ShiftState keys) {
    return m_form.input().mouseWheel(p, delta, withButtons(keys));
}

void HeadlessWindow::loseCapture() {
    for (bool& held : m_buttons)
        held = false;
    m_mouseCaptured = false;
    m_form.input().windowCaptureLost();
}

void HeadlessWindow::setMouseCapture(bool captured) {
    m_mouseCaptured = captured;
}

KeyEvent HeadlessWindow::keyDown(int key, ShiftState keys, char32_t ch) {
    KeyEvent e{key, ch, keys};
    m_form.input().keyDown(e);
    return e;
}

KeyEvent HeadlessWindow::keyUp(int key, ShiftState keys) {
    KeyEvent e{key, 0, keys};
    m_form.input().keyUp(e);
    return e;
}

DragOperation HeadlessWindow::dragOver(const std::vector<std::string>& paths, PointF p, ShiftState keys) {
    return m_form.input().dragOver(paths, p, keys);
}

DragOperation HeadlessWindow::drop(const std::vector<std::string>& paths, PointF p, ShiftState keys) {
    return m_form.input().dragDrop(paths, p, keys);
}

void HeadlessWindow::runModal(const std::function<bool()>& done) {
    ++m_modalRuns;
    if (onModal)
        onModal(*this);
    done();
}

} // namespace kit
