// A form's input router: turns the window's mouse, keyboard and drop input into the controls'
// events, with hover, press, click and double-click synthesis, capture and keyboard focus.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Control.h"
#include "kit/ui/Events.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class Clock;
class Form;
class WindowBackend;
struct InputSettings;

// Main thread only. Points are in form coordinates (the root's absolute coordinates, dips); the
// shift sets come from the backend and hold the buttons down at the time.
//
// Mouse: a press, move or release goes to the control holding the capture, else to the control
// under the point, at the point mapped into it level by level through Control::parentToLocal, the
// step hitTest takes too. A point the capture's holder has no image of (past a turned plane's
// horizon) is not delivered; a release there ends the capture with captureLost, so the drag still
// ends. Only the control under the mouse is hovered (isMouseOver); while a control holds the
// capture the hover stays as it was. A left press marks its control pressed and, when the
// control's AutoCapture is on, captures the mouse for it until the last button is released.
// A left release inside the pressed control clicks it. A press of the same button within the
// double-click time and rectangle of the previous single press carries ShiftKey::Double and,
// when left, double-clicks its control; its release does not click again.
//
// Capture: a control that loses the capture other than by its own release or the end of its
// press gets captureLost(), so a drag always ends. Focus: one control, which has canFocus and is
// visible and enabled; keys go to it, bubble to its parents while unhandled, then to the form.
// When the window loses the keyboard to another window, the focused control hears focusLost but
// stays the form's focus, and hears focusGained when the keyboard comes back; focus moved in
// between is heard of only then. A window starts with the keyboard unless its backend says not.
//
// Disabled controls get no input: hitTest skips them and dispatch drops it here. A handler may
// free its control (even the form's tree): every dispatch takes a token first and stops once the
// control is gone.
class InputRouter {
public:
    InputRouter(Form& form, const Clock& clock, const InputSettings& settings);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void mouseDown(PointF p, MouseButton button, ShiftState shift);
    void mouseMove(PointF p, ShiftState shift);
    void mouseUp(PointF p, MouseButton button, ShiftState shift);
    // To the control under the point (or holding the capture), then its parents until handled.
    bool mouseWheel(PointF p, int delta, ShiftState shift);
    // The mouse left the window: the hover ends.
    void mouseLeft();
    // The platform took the mouse away from the window: the capture and any press end.
    void windowCaptureLost();

    // Sets e.handled when a control or the form's handler took the key.
    void keyDown(KeyEvent& e);
    void keyUp(KeyEvent& e);

    // Files dragged over the window: the control under the point, then its parents until one
    // answers an operation. The drop asks the same way, then delivers to the control that
    // answered, whose dragDrop may change the operation. None: nobody takes the files.
    DragOperation dragOver(const std::vector<std::string>& paths, PointF p, ShiftState shift);
    DragOperation dragDrop(const std::vector<std::string>& paths, PointF p, ShiftState shift);

    Control* hovered() const { return m_hovered; }
    Control* pressed() const { return m_pressed; }
    Control* capture() const { return m_capture; }
    // nullptr releases the capture without telling its holder. A control that is not visible and
    // enabled on this form cannot take it.
    void setCapture(Control* control);
    Control* focused() const { return m_focused; }
    // nullptr clears the focus. False when the control cannot take it.
    bool setFocus(Control* control);
    // The platform moved the keyboard from this window to another, or back.
    void windowFocusLost();
    void windowFocusGained();
    bool hasWindowFocus() const { return m_windowFocused; }

    // From the form's host interface: see ControlHost.
    void inputWithdrawn(Control& control);
    void cursorChanged(Control& control);

private:
    struct LastPress {
        bool valid = false;
        bool wasDouble = false;
        MouseButton button = MouseButton::Left;
        PointF point;
        std::int64_t ms = 0;
    };

    Control* controlAt(PointF p) const;
    Control* mouseTarget(PointF p) const;
    bool isDoublePress(PointF p, MouseButton button, std::int64_t now) const;
    void updateHover(std::optional<PointF> p);
    void endCapture(bool tellHolder);
    void endPress();
    bool isOnForm(Control& control) const;
    void updateCursor();
    void routeKey(KeyEvent& e, void (Control::*hook)(KeyEvent&));
    void clickDialogButton(KeyEvent& e);
    Control* findDropTarget(DragEvent& e, PointF p);

    Form& m_form;
    Control& m_root;
    WindowBackend& m_window;
    const Clock& m_clock;
    const InputSettings& m_settings;

    // Not owned; cleared through inputWithdrawn before any of them goes.
    Control* m_hovered = nullptr;
    Control* m_pressed = nullptr;
    Control* m_capture = nullptr;
    Control* m_focused = nullptr;

    bool m_windowFocused = true;
    bool m_captureEndsOnRelease = false; // taken while a button was down
    bool m_pressIsDouble = false;        // the left press held now was a double click
    std::uint8_t m_buttonsDown = 0; // a bit per MouseButton
    LastPress m_lastPress;
    Cursor m_cursor = Cursor::Default;
};

} // namespace kit
