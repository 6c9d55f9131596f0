#include "kit/ui/InputRouter.h"

#include "kit/time/Clock.h"
#include "kit/ui/Form.h"
#include "kit/ui/InputSettings.h"
#include "kit/ui/WindowBackend.h"

#include <cmath>

namespace kit {

namespace {

// The one place where input for disabled controls is dropped. Runs call on c; false once c is
// gone, so the caller touches neither c nor what it knew of c's tree.
template <class Call> bool deliver(Control& c, Call&& call) {
    if (!c.isEnabledInTree())
        return true;
    const AliveToken alive = c.token();
    call(c);
    return alive.isAlive();
}

std::uint8_t buttonBit(MouseButton button) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(button));
}

bool isWithin(const Control& subtree, const Control* c) {
    return c && (c == &subtree || subtree.isAncestorOf(*c));
}

} // namespace

InputRouter::InputRouter(Form& form, const Clock& clock, const InputSettings& settings)
    : m_form(form), m_root(form.root()), m_window(form.window()), m_clock(clock), m_settings(settings) {}

// ---- mouse

void InputRouter::mouseDown(PointF p, MouseButton button, ShiftState shift) {
    const std::int64_t now = m_clock.milliseconds();
    const bool isDouble = isDoublePress(p, button, now);
    m_lastPress = {true, isDouble, button, p, now};
    if (isDouble)
        shift.insert(ShiftKey::Double);
    m_buttonsDown |= buttonBit(button);

    updateHover(p);
    Control* target = mouseTarget(p);
    if (!target || !target->isEnabledInTree())
        return;
    const std::optional<PointF> local = target->mapAbsoluteToLocal(p);
    if (!local)
        return; // the capture's holder has no image of the point
    if (button == MouseButton::Left) {
        endPress();
        m_pressed = target;
        m_pressIsDouble = isDouble;
        target->m_pressed = true;
        target->repaint();
        if (!m_capture && target->isAutoCapture())
            setCapture(target);
    }
    MouseEvent e{button, shift, *local};
    if (!deliver(*target, [&](Control& c) { c.mouseDown(e); }))
        return;
    if (isDouble && button == MouseButton::Left)
        deliver(*target, [](Control& c) { c.dblClick(); });
}

void InputRouter::mouseMove(PointF p, ShiftState shift) {
    updateHover(p);
    Control* target = mouseTarget(p);
    if (!target)
        return;
    const std::optional<PointF> local = target->mapAbsoluteToLocal(p);
    if (!local)
        return;
    MouseEvent e{MouseButton::Left, shift, *local};
    deliver(*target, [&](Control& c) { c.mouseMove(e); });
}

void InputRouter::mouseUp(PointF p, MouseButton button, ShiftState shift) {
    m_buttonsDown &= static_cast<std::uint8_t>(~buttonBit(button));
    bool unplaced = false; // only the capture's holder, not found under the point, can miss it
    if (Control* target = mouseTarget(p)) {
        if (const std::optional<PointF> local = target->mapAbsoluteToLocal(p)) {
            MouseEvent e{button, shift, *local};
            deliver(*target, [&](Control& c) { c.mouseUp(e); });
        } else {
            unplaced = true;
        }
    }
    // The release handler may have freed or moved anything: read the state afresh.
    Control* clicked = nullptr;
    if (button == MouseButton::Left && m_pressed && !m_pressIsDouble) {
        const std::optional<PointF> local = m_pressed->mapAbsoluteToLocal(p);
        if (local && m_pressed->pointInObject(*local))
            clicked = m_pressed;
    }
    if (button == MouseButton::Left)
        endPress();
    // Without a release to hear, the holder hears the capture end, so its drag still ends.
    if (m_capture && (unplaced || (m_captureEndsOnRelease && m_buttonsDown == 0)))
        endCapture(unplaced);
    if (clicked)
        deliver(*clicked, [](Control& c) { c.click(); });
    updateHover(p);
}

bool InputRouter::mouseWheel(PointF p, int delta, ShiftState shift) {
    updateHover(p);
    MouseWheelEvent e{delta, shift, {}};
    for (Control* c = mouseTarget(p); c && !e.handled; c = c->parent()) {
        const std::optional<PointF> local = c->mapAbsoluteToLocal(p);
        if (!local)
            continue;
        e.point = *local;
        if (!deliver(*c, [&](Control& t) { t.mouseWheel(e); }))
            break; // gone with its parents unknown: the wheel ends here
    }
    return e.handled;
}

void InputRouter::mouseLeft() {
    if (m_capture)
        return; // the captured window still gets the mouse
    // The release cannot reach this window any more.
    endPress();
    m_buttonsDown = 0;
    updateHover(std::nullopt);
}

void InputRouter::windowCaptureLost() {
    m_buttonsDown = 0;
    endPress();
    endCapture(true);
}

bool InputRouter::isDoublePress(PointF p, MouseButton button, std::int64_t now) const {
    const LastPress& last = m_lastPress;
    return last.valid && !last.wasDouble && last.button == button && now - last.ms <= m_settings.doubleClickMs &&
           std::abs(p.x - last.point.x) <= m_settings.doubleClickWidth / 2 &&
           std::abs(p.y - last.point.y) <= m_settings.doubleClickHeight / 2;
}

Control* InputRouter::controlAt(PointF p) const {
    const std::optional<PointF> local = m_root.mapAbsoluteToLocal(p);
    return local ? m_root.hitTest(*local) : nullptr;
}

Control* InputRouter::mouseTarget(PointF p) const {
    return m_capture ? m_capture : controlAt(p);
}

// Hover follows the mouse unless a control holds the capture. Nothing: the mouse is outside.
void InputRouter::updateHover(std::optional<PointF> p) {
    if (m_capture)
        return;
    Control* now = p ? controlAt(*p) : nullptr;
    if (now == m_hovered)
        return;
    Control* old = m_hovered;
    m_hovered = now;
    if (old) {
        old->m_mouseOver = false;
        old->repaint();
        deliver(*old, [](Control& c) { c.mouseLeave(); });
    }
    if (now && m_hovered == now) { // the leave handler may have moved on or freed it
        now->m_mouseOver = true;
        now->repaint();
        deliver(*now, [](Control& c) { c.mouseEnter(); });
    }
    updateCursor();
}

void InputRouter::endPress() {
    if (!m_pressed)
        return;
    m_pressed->m_pressed = false;
    m_pressed->repaint();
    m_pressed = nullptr;
    m_pressIsDouble = false;
}

// The window lets the mouse go before the holder hears of it: the platform may report its own
// capture change from inside that call, which must then find nothing to end.
void InputRouter::endCapture(bool tellHolder) {
    Control* holder = m_capture;
    if (!holder)
        return;
    m_capture = nullptr;
    m_captureEndsOnRelease = false;
    m_window.setMouseCapture(false);
    updateCursor();
    if (tellHolder) {
        if (holder == m_pressed)
            endPress();
        holder->captureLost();
    }
}

void InputRouter::setCapture(Control* control) {
    if (control == m_capture)
        return;
    if (!control) {
        endCapture(false);
        return;
    }
    if (!isOnForm(*control) || !control->isVisibleInTree() || !control->isEnabledInTree())
        return;
    Control* old = m_capture;
    m_capture = control;
    m_captureEndsOnRelease = m_buttonsDown != 0;
    if (!old)
        m_window.setMouseCapture(true);
    updateCursor();
    if (old) {
        if (old == m_pressed)
            endPress();
        old->captureLost();
    }
}

// ---- keyboard and focus

bool InputRouter::setFocus(Control* control) {
    if (control == m_focused)
        return true;
    if (control && (!isOnForm(*control) || !control->canFocus() || !control->isVisibleInTree() ||
                    !control->isEnabledInTree()))
        return false;
    Control* old = m_focused;
    m_focused = control;
    if (!m_windowFocused)
        return true;
    if (old)
        old->focusLost();
    if (control && m_focused == control) // the lost handler may have moved the focus on
        control->focusGained();
    return m_focused == control;
}

void InputRouter::windowFocusLost() {
    if (!m_windowFocused)
        return;
    m_windowFocused = false;
    if (m_focused)
        m_focused->focusLost();
}

void InputRouter::windowFocusGained() {
    if (m_windowFocused)
        return;
    m_windowFocused = true;
    if (m_focused)
        m_focused->focusGained();
}

void InputRouter::keyDown(KeyEvent& e) {
    routeKey(e, &Control::keyDown);
    if (!e.handled && m_form.onKeyDown)
        m_form.onKeyDown(m_form, e);
    if (!e.handled)
        clickDialogButton(e);
}

// Enter and Escape as a dialog's keys: they click the form's default or cancel control, unless
// the focused control takes Enter itself.
void InputRouter::clickDialogButton(KeyEvent& e) {
    if (e.key == kKeyEnter && e.wantsReturn)
        return;
    Control* button = e.key == kKeyEnter ? m_form.defaultControl() : e.key == kKeyEscape ? m_form.cancelControl() : nullptr;
    if (!button || !isOnForm(*button) || !button->isVisibleInTree() || !button->isEnabledInTree())
        return;
    e.handled = true;
    deliver(*button, [](Control& c) { c.click(); });
}

void InputRouter::keyUp(KeyEvent& e) {
    routeKey(e, &Control::keyUp);
    if (!e.handled && m_form.onKeyUp)
        m_form.onKeyUp(m_form, e);
}

void InputRouter::routeKey(KeyEvent& e, void (Control::*hook)(KeyEvent&)) {
    for (Control* c = m_focused; c && !e.handled; c = c->parent())
        if (!deliver(*c, [&](Control& t) { (t.*hook)(e); }))
            return;
}

// ---- file drop

Control* InputRouter::findDropTarget(DragEvent& e, PointF p) {
    for (Control* c = controlAt(p); c; c = c->parent()) {
        const std::optional<PointF> local = c->mapAbsoluteToLocal(p);
        if (!local)
            continue;
        e.point = *local;
        e.operation = DragOperation::None;
        if (!deliver(*c, [&](Control& t) { t.dragOver(e); }))
            return nullptr;
        if (e.operation != DragOperation::None)
            return c;
    }
    return nullptr;
}

DragOperation InputRouter::dragOver(const std::vector<std::string>& paths, PointF p, ShiftState shift) {
    DragEvent e{paths, {}, shift};
    return findDropTarget(e, p) ? e.operation : DragOperation::None;
}

DragOperation InputRouter::dragDrop(const std::vector<std::string>& paths, PointF p, ShiftState shift) {
    DragEvent e{paths, {}, shift};
    Control* target = findDropTarget(e, p);
    if (!target)
        return DragOperation::None;
    deliver(*target, [&](Control& t) { t.dragDrop(e); });
    return e.operation;
}

// ---- the host's notices

// State is cleared before anyone hears of it, so handlers see a consistent router. A control
// being freed hears nothing: its subclass parts are gone already. Nor does one that heard of its
// lost focus when the window lost the keyboard.
void InputRouter::inputWithdrawn(Control& control) {
    Control* lostCapture = isWithin(control, m_capture) ? m_capture : nullptr;
    Control* lostFocus = isWithin(control, m_focused) ? m_focused : nullptr;
    Control* lostHover = isWithin(control, m_hovered) ? m_hovered : nullptr;
    if (isWithin(control, m_pressed))
        endPress();
    if (lostCapture) {
        m_capture = nullptr;
        m_captureEndsOnRelease = false;
        m_window.setMouseCapture(false);
    }
    if (lostFocus)
        m_focused = nullptr;
    if (lostHover) {
        lostHover->m_mouseOver = false;
        m_hovered = nullptr;
    }
    updateCursor();
    if (!control.token().isAlive())
        return;
    // Each may free the others (they share a subtree): tokens first, then the notices.
    const AliveToken captureAlive = lostCapture ? lostCapture->token() : AliveToken();
    const AliveToken focusAlive = lostFocus && m_windowFocused ? lostFocus->token() : AliveToken();
    const AliveToken hoverAlive = lostHover ? lostHover->token() : AliveToken();
    if (captureAlive.isAlive())
        lostCapture->captureLost();
    if (focusAlive.isAlive())
        lostFocus->focusLost();
    if (hoverAlive.isAlive())
        lostHover->mouseLeave();
}

void InputRouter::cursorChanged(Control&) {
    updateCursor();
}

bool InputRouter::isOnForm(Control& control) const {
    return &control.root() == &m_root;
}

// The cursor of the control holding the capture, else of the hovered one; Default defers to
// the parent.
void InputRouter::updateCursor() {
    Cursor cursor = Cursor::Default;
    for (const Control* c = m_capture ? m_capture : m_hovered; c; c = c->parent())
        if (c->cursor() != Cursor::Default) {
            cursor = c->cursor();
            break;
        }
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    m_window.setCursor(cursor);
}

} // namespace kit
