// The Win32 window of a form: one top-level HWND of the form's kind and class, whose messages
// become the form's input and placement, painted from a back buffer in a DIB section.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "base/win/UniqueHandle.h"
#include "kit/gfx/Bitmap.h"
#include "kit/ui/Form.h"
#include "kit/ui/WindowBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {
class RasterCanvas;
}

namespace kit::win32 {

class FormWindowFactory;

// Whether window is top or one of its descendants. The keyboard moving among a form's windows (to
// or from its edits) stays with the form; only a move to or from another window is the form's.
bool isWithinWindow(HWND top, HWND window);

// Main thread only. Rectangles are in screen pixels unless said otherwise.
//
// The window exists from construction on, but it reaches its form only from the form's first call
// on it (the form is still being built while its window is made); from then on every message
// that concerns the form is handed to it, after the raw hook has had its say.
//
// Forms without a task-bar button are owned by the factory's hidden window while they have no
// owner of their own; a chosen form gets its button (WS_EX_APPWINDOW) whatever its owner.
class FormWindow final : public WindowBackend {
public:
    FormWindow(Form& form, FormWindowFactory& factory);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // The window of a form made through a FormWindowFactory.
    static FormWindow& of(Form& form) { return static_cast<FormWindow&>(form.window()); }
    HWND hwnd() const { return m_hwnd; }

    // Window state the portable form does not model.
    bool isTopmost() const;
    // Into or out of the topmost band without moving, sizing or activating.
    void setTopmost(bool topmost);
    bool isClickThrough() const { return m_clickThrough; }
    // Clicks pass through to the windows below (WS_EX_TRANSPARENT; meant for layered forms).
    void setClickThrough(bool clickThrough);
    bool hasTaskbarButton() const { return m_taskbarButton; }
    void setTaskbarButton(bool shown);

    // Placement.
    void setClientSize(int width, int height); // pixels, the frame added around
    // Centred in area (a monitor's work area, say), size kept: left = L + (W - w) / 2, truncated.
    void centreOn(const Rect& area);
    void centreOnScreen(); // the primary monitor
    void centreOnOwner();  // the screen when there is none
    void restore();        // from minimised or maximised
    void bringToFront();   // top of its band, not activated
    void activate();       // the foreground window

    // Sees every message first; returning true with result set means it was handled and the
    // window does nothing more with it.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> onMessage;

    // The client area as last painted (premultiplied, client pixels).
    const Bitmap& backBuffer() const { return m_buffer; }
    // Paints what is invalid now and puts it on screen, without waiting for the message.
    void paintNow();
    // The tooltip control that shows the hovered control's hint; none before the first hint.
    HWND tooltip() const { return m_tooltip.get(); }

    // WindowBackend.
    NativeHandle handle() const override { return reinterpret_cast<NativeHandle>(m_hwnd); }
    void setKind(FormKind kind) override;
    void setCaption(std::string_view caption) override;
    void setBounds(const Rect& bounds) override;
    void setOwner(NativeHandle owner) override;
    void setVisible(bool visible) override;
    void requestPaint() override;
    void setMouseCapture(bool captured) override;
    void setCursor(Cursor cursor) override;
    void runModal(const std::function<bool()>& done) override;

private:
    template <class Owner>
    friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;

    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool handleInput(UINT message, WPARAM wParam, LPARAM lParam);
    void attach();
    void applyStyles();
    void applyOwner();
    void reportPlacement();
    void dpiChanged(UINT dpi, const RECT& suggested);

    // Input (FormWindowInput.cpp).
    PointF toForm(int x, int y) const;
    void mouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    void mouseMoved(WPARAM wParam, LPARAM lParam);
    bool mouseWheel(WPARAM wParam, LPARAM lParam);
    bool key(UINT message, WPARAM wParam);
    bool character(WPARAM wParam);
    void captureChanged(HWND newCapture);
    bool showCursor();
    void createTooltip();
    void updateTooltip();

    // Painting (FormWindowPaint.cpp).
    static UINT paintLayeredMessage();
    void resizeBuffer(int width, int height);
    RECT pixelRect(const RectF& formRect) const;
    void paintBuffer();
    void paintMessage();
    void presentLayered();

    Form& m_form;
    FormWindowFactory& m_factory;
    HWND m_hwnd = nullptr; // destroyed by m_window; cleared at WM_NCDESTROY
    Win::UniqueWindow m_window;
    bool m_attached = false;

    FormKind m_kind = FormKind::Normal;
    HWND m_owner = nullptr; // not owned; the form's own owner, not the hidden one
    bool m_clickThrough = false;
    bool m_taskbarButton = false;

    bool m_trackingLeave = false;
    bool m_releasingCapture = false;
    wchar_t m_highSurrogate = 0;
    Cursor m_cursor = Cursor::Default;
    Win::UniqueWindow m_tooltip;
    std::string m_tipText; // the hint shown now

    std::unique_ptr<Win::DibSurface> m_surface;
    Bitmap m_buffer; // over m_surface's pixels
    std::unique_ptr<RasterCanvas> m_canvas;
    bool m_layeredPaintPosted = false;
};

} // namespace kit::win32
