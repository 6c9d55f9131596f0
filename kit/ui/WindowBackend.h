// The window a form is shown in, as a platform backend provides it: the form says what to show,
// the backend passes the user's input and the window's moves back to the form.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace kit {

class Form;
class TextMetrics;

// A platform window (an HWND) as an opaque integer; 0 is none.
using NativeHandle = std::uintptr_t;

// Normal: caption, resizable, a task-bar button. Tool: fixed single border, close only, no
// task-bar button. Borderless: no frame at all. Layered: borderless with per-pixel alpha.
enum class FormKind : std::uint8_t { Normal, Tool, Borderless, Layered };

// Main thread only. Bounds are the outer window in screen pixels.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // 0 before the platform window exists.
    virtual NativeHandle handle() const = 0;

    virtual void setKind(FormKind kind) = 0;
    virtual void setCaption(std::string_view caption) = 0;
    // The backend moves the window, then reports where it ended up through Form::placed.
    virtual void setBounds(const Rect& bounds) = 0;
    virtual void setOwner(NativeHandle owner) = 0;
    virtual void setVisible(bool visible) = 0;

    // The form has an area to paint again: call Form::paint soon.
    virtual void requestPaint() = 0;
    // Keep sending the mouse to this window while a control holds the capture, also outside it.
    virtual void setMouseCapture(bool captured) = 0;
    virtual void setCursor(Cursor cursor) = 0;

    // Runs a nested loop, with the owner disabled, until done() holds. done() is asked after each
    // event the loop handles.
    virtual void runModal(const std::function<bool()>& done) = 0;
};

// Makes the window of each new form; one per program, outliving its forms.
class WindowFactory {
public:
    virtual ~WindowFactory() = default;
    virtual std::unique_ptr<WindowBackend> createWindow(Form& form) = 0;
    // How the forms' text is measured: what their controls size themselves to.
    virtual const TextMetrics& textMetrics() const = 0;
};

} // namespace kit
