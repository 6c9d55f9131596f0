// The form: a top-level window's model (kind, bounds, scale, owner, caption, showing and closing)
// with the control tree it shows and the router of its input. A WindowBackend makes it real.
#pragma once

#include "kit/base/Color.h"
#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlHost.h"
#include "kit/ui/Events.h"
#include "kit/ui/InputRouter.h"
#include "kit/ui/InputSettings.h"
#include "kit/ui/WindowBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Canvas;
class Clock;
class Dispatcher;
class NativeControl;

// The platform's dialog answers; the ordinals are the system's own.
enum class ModalResult : int { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Close = 8 };

// What closing a modeless form does: hide it for reuse, or free it.
enum class CloseAction : std::uint8_t { Hide, Free };

struct CloseQueryEvent {
    bool canClose = true; // out: false keeps the form open
};

// What every form of a program shares. It outlives the forms; the backend keeps input current.
struct FormServices {
    WindowFactory& windows;
    const Clock& clock;
    Dispatcher& dispatcher;
    InputSettings input;
};

// The platform window class of a form the program names none for: "FM" and the form's class name,
// the convention other programs use to find forms ("FMTFrmManageThemes").
std::string formWindowClass(std::string_view formClassName);

// Main thread only. The root control fills the client area (dips); form coordinates are the
// root's. Bounds are the outer window in screen pixels, as the backend last reported them.
class Form : public ControlHost {
public:
    // windowClass: the platform window class, exactly (other programs find windows by it); empty
    // gives formWindowClass("Form").
    explicit Form(FormServices& services, std::string_view windowClass = {});
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    AliveToken token() const { return m_life.token(); }
    // What the program's forms share; the backend refreshes the input settings when the system's do.
    FormServices& services() { return m_services; }
    Control& root() { return m_root; }
    InputRouter& input() { return m_router; }
    WindowBackend& window() { return *m_window; }
    const std::string& windowClass() const { return m_windowClass; }

    FormKind kind() const { return m_kind; }
    void setKind(FormKind kind);
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption);
    // The window's background, painted under the tree; 0 paints none (a layered form's default).
    AlphaColor fill() const { return m_fill; }
    void setFill(AlphaColor fill);

    const Rect& bounds() const { return m_bounds; }
    // Asks the backend to move the window; bounds() follows once the backend reports it.
    void setBounds(const Rect& bounds);
    const Rect& clientRect() const { return m_client; } // screen pixels
    float scale() const override { return m_scale; }   // pixels per dip

    // The owner: another form, or any platform window by its handle.
    void setOwner(Form* owner);
    void setOwnerHandle(NativeHandle owner);
    Form* ownerForm() const { return m_ownerAlive.isAlive() ? m_ownerForm : nullptr; }
    NativeHandle ownerHandle() const { return m_ownerHandle; }

    bool isVisible() const { return m_visible; }
    void show();
    void hide();
    // Shows the form and runs until a modal result is set (and the close query allows it); the
    // form is hidden again. A loop that ends without a result answers Cancel.
    ModalResult showModal();
    bool isModal() const { return m_modal; }
    ModalResult modalResult() const { return m_modalResult; }
    void setModalResult(ModalResult result);
    // Enter clicks the default control and Escape the cancel control when no control and no
    // onKeyDown handler took the key; either may be none.
    Control* defaultControl() const { return m_defaultAlive.isAlive() ? m_defaultControl : nullptr; }
    void setDefaultControl(Control* control);
    Control* cancelControl() const { return m_cancelAlive.isAlive() ? m_cancelControl : nullptr; }
    void setCancelControl(Control* control);
    CloseAction closeAction() const { return m_closeAction; }
    void setCloseAction(CloseAction action) { m_closeAction = action; }
    // Asks onCloseQuery; false when it vetoed. A modal form ends its loop (Cancel unless a result
    // is set). A modeless one hides; with CloseAction::Free a form shown by showModeless is freed
    // once the closing handler has returned.
    bool close();

    // Paints the area invalidated since the last paint, clipped to it, and returns it (form
    // coordinates; empty when nothing was invalid). The canvas maps device pixels of the client.
    RectF paint(Canvas& canvas);
    const RectF& invalidRect() const { return m_invalid; }

    // From the backend: where the window is now (outer bounds and client area, screen pixels),
    // and its scale after a change of monitor or DPI.
    void placed(const Rect& bounds, const Rect& client);
    void setScale(float scale);

    // A control shown by a platform window over this form's: placed now and again after each
    // paint while it is alive and on this form's tree (the platform calls this when it makes the
    // control's window).
    void trackNative(NativeControl& control);

    std::function<void(Form&, CloseQueryEvent&)> onCloseQuery;
    // Keys no control took: the last stop of the bubbling.
    std::function<void(Form&, KeyEvent&)> onKeyDown;
    std::function<void(Form&, KeyEvent&)> onKeyUp;

    // ControlHost.
    void invalidate(const RectF& r) override;
    PointF screenOrigin() const override;
    void setCapture(Control* control) override { m_router.setCapture(control); }
    Control* capture() const override { return m_router.capture(); }
    bool setFocus(Control* control) override { return m_router.setFocus(control); }
    Control* focused() const override { return m_router.focused(); }
    void inputWithdrawn(Control& control) override { m_router.inputWithdrawn(control); }
    void cursorChanged(Control& control) override { m_router.cursorChanged(control); }
    const TextMetrics& textMetrics() const override { return m_services.windows.textMetrics(); }

private:
    friend Form& showModeless(std::unique_ptr<Form> form);

    bool queryClose();
    bool isModalDone();
    void layoutRoot();
    void placeNatives();

    FormServices& m_services;
    std::string m_windowClass; // before the window, which is made with it
    Liveness m_life;
    Control m_root;
    std::unique_ptr<WindowBackend> m_window;
    InputRouter m_router; // after the root and the window, which it refers to

    FormKind m_kind = FormKind::Normal;
    std::string m_caption;
    AlphaColor m_fill = 0xFFFFFFFF;
    Rect m_bounds;
    Rect m_client;
    float m_scale = 1;
    Form* m_ownerForm = nullptr; // not owned
    AliveToken m_ownerAlive;
    NativeHandle m_ownerHandle = 0;

    bool m_visible = false;
    bool m_modal = false;
    bool m_closeApproved = false; // the running modal loop's close query already said yes
    ModalResult m_modalResult = ModalResult::None;
    Control* m_defaultControl = nullptr; // not owned
    AliveToken m_defaultAlive;
    Control* m_cancelControl = nullptr; // not owned
    AliveToken m_cancelAlive;
    CloseAction m_closeAction = CloseAction::Hide;
    RectF m_invalid;
    struct TrackedNative {
        NativeControl* control; // not owned: checked through alive first
        AliveToken alive;
    };
    std::vector<TrackedNative> m_natives;
    std::unique_ptr<Form> m_self; // set by showModeless: the form owns itself
};

// Shows a form nobody else owns. It keeps itself: closed with CloseAction::Free it is freed on
// the dispatcher after the closing handler returns; with Hide it stays for reuse (take token()
// to know whether it is still there).
Form& showModeless(std::unique_ptr<Form> form);

} // namespace kit
