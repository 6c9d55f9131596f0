// A window without a platform, for tests: it records what its form asks of the window and feeds
// input to the form the way a platform backend does.
#pragma once

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/ui/Form.h"
#include "kit/ui/WindowBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Points are in form coordinates (dips). The window has no frame: its client area is its bounds.
// Like a platform, it adds the buttons held to each shift set, and sends a press that the
// previous one turned into a double click through the router's own timing (tests move the clock).
class HeadlessWindow final : public WindowBackend {
public:
    explicit HeadlessWindow(Form& form);
    // The headless window of a form made through HeadlessWindowFactory.
    static HeadlessWindow& of(Form& form) { return static_cast<HeadlessWindow&>(form.window()); }

    // What the form asked for.
    NativeHandle handle() const override { return m_handle; }
    FormKind kind() const { return m_kind; }
    const std::string& caption() const { return m_caption; }
    const Rect& bounds() const { return m_bounds; }
    NativeHandle owner() const { return m_owner; }
    bool isVisible() const { return m_visible; }
    bool hasMouseCapture() const { return m_mouseCaptured; }
    Cursor cursor() const { return m_cursor; }
    int paintRequests() const { return m_paintRequests; }
    int modalRuns() const { return m_modalRuns; }

    // The platform's side: the user moves the window, or it changes monitor.
    void moveTo(const Rect& bounds);
    void changeScale(float scale) { m_form.setScale(scale); }

    // Input.
    void press(PointF p, MouseButton button = MouseButton::Left, ShiftState keys = {});
    void move(PointF p, ShiftState keys = {});
    void release(PointF p, MouseButton button = MouseButton::Left, ShiftState keys = {});
    void click(PointF p, MouseButton button = MouseButton::Left, ShiftState keys = {});
    bool wheel(PointF p, int delta, ShiftState keys = {});
    void leave() { m_form.input().mouseLeft(); }
    // Another window took the mouse (the platform's capture moved on).
    void loseCapture();
    // Returns the event as the form left it (handled or not).
    KeyEvent keyDown(int key, ShiftState keys = {}, char32_t ch = 0);
    KeyEvent keyUp(int key, ShiftState keys = {});
    DragOperation dragOver(const std::vector<std::string>& paths, PointF p, ShiftState keys = {});
    DragOperation drop(const std::vector<std::string>& paths, PointF p, ShiftState keys = {});

    // The user's part of a modal loop: runs when the form goes modal, and the loop ends when it
    // returns, asking the form once more whether it is done.
    std::function<void(HeadlessWindow&)> onModal;

    // WindowBackend.
    void setKind(FormKind kind) override { m_kind = kind; }
    void setCaption(std::string_view caption) override { m_caption = caption; }
    void setBounds(const Rect& bounds) override { moveTo(bounds); }
    void setOwner(NativeHandle owner) override { m_owner = owner; }
    void setVisible(bool visible) override { m_visible = visible; }
    void requestPaint() override { ++m_paintRequests; }
    void setMouseCapture(bool captured) override;
    void setCursor(Cursor cursor) override { m_cursor = cursor; }
    void runModal(const std::function<bool()>& done) override;

private:
    ShiftState withButtons(ShiftState keys) const;

    Form& m_form;
    NativeHandle m_handle;
    FormKind m_kind = FormKind::Normal;
    std::string m_caption;
    Rect m_bounds;
    NativeHandle m_owner = 0;
    bool m_visible = false;
    bool m_mouseCaptured = false;
    Cursor m_cursor = Cursor::Default;
    int m_paintRequests = 0;
    int m_modalRuns = 0;
    bool m_buttons[3] = {};
};

// Its forms measure text with the fixed fake metrics, as the tests' recording canvases do.
class HeadlessWindowFactory final : public WindowFactory {
public:
    std::unique_ptr<WindowBackend> createWindow(Form& form) override {
        return std::make_unique<HeadlessWindow>(form);
    }
    const TextMetrics& textMetrics() const override { return m_metrics; }

private:
    FakeTextMetrics m_metrics;
};

} // namespace kit
