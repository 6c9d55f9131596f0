/*
 * Creates and drives the top-level Win32 window of one form. The constructor registers the form's
 * class through the factory and creates the window, passing this object as the creation parameter.
 * handleMessage then routes each message in order: the onMessage hook, the input handlers, then
 * painting, placement, DPI and close handling. Until the first setter call runs attach(), messages
 * get only default handling, because the form is still being built. The window styles come from
 * m_kind plus the click-through and task-bar flags. The owner is the form's own owner, or the
 * factory's hidden owner. runModal disables the owner and pumps messages until done() reports
 * true.
 */
#include "kit/win32/FormWindow.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/base/MonitorLayout.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Form.h"
#include "kit/win32/FormWindowFactory.h"

namespace kit::win32 {

namespace {

struct Styles {
    DWORD style = 0;
    DWORD exStyle = 0;
};

// WS_CLIPCHILDREN keeps the blit of the back buffer off native children.
Styles stylesOf(FormKind kind) {
    // Normal gets the full resizable frame and Tool a caption with only the system menu.
    // Borderless and Layered are pop-ups, and Layered adds WS_EX_LAYERED. A kind outside the
    // switch yields zero styles.
    switch (kind) {
    case FormKind::Normal:
        return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0};
    case FormKind::Tool:
        return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW};
    case FormKind::Borderless:
        return {WS_POPUP | WS_CLIPCHILDREN, 0};
    case FormKind::Layered:
        return {WS_POPUP | WS_CLIPCHILDREN, WS_EX_LAYERED};
    }
    return {};
}

Rect rectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

Rect windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return rectOf(r);
}

void logFailure(const char* call) {
    KDebug::klog(std::string("form window: ") + call + " failed: " + Win::lastErrorText());
}

} // namespace

FormWindow::FormWindow(Form& form, FormWindowFactory& factory) : m_form(form), m_factory(factory) {
    const std::wstring className = Win::toWide(form.windowClass());
    // When registration fails no window is made, so m_hwnd stays null and attach() returns early
    // from then on.
    if (!factory.registerClass(className))
        return;
    const Styles styles = stylesOf(m_kind);
    // Passing this as the creation parameter lets the class procedure find this object. The window
    // starts at zero size, with the hidden owner that applyOwner also picks while there is no
    // owner and no task-bar button.
    m_window.reset(CreateWindowExW(styles.exStyle, className.c_str(), L"", styles.style, 0, 0, 0, 0,
                                   factory.hiddenOwner(), nullptr, GetModuleHandleW(nullptr), this));
    if (!m_window)
        logFailure("CreateWindowExW");
}

// The form is going: the messages of the destruction must not reach it.
FormWindow::~FormWindow() {
    // Cleared first so that the messages sent while the window is destroyed take the unattached
    // path in handleMessage.
    m_attached = false;
    m_tooltip.reset();
    m_window.reset();
}

LRESULT FormWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Stored at WM_NCCREATE so that messages sent during CreateWindowExW already see the
        // handle.
        m_hwnd = window;
    } else if (message == WM_NCDESTROY) { // the window is gone: nothing of the form hears of it
        m_hwnd = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (!m_attached) // closing is the form's decision, even before it has spoken to its window
        return message == WM_CLOSE ? 0 : DefWindowProcW(m_hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (onMessage && onMessage(message, wParam, lParam, result))
        return result;
    if (handleInput(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the back buffer covers everything
    case WM_PAINT:
        paintMessage();
        return 0;
    case WM_WINDOWPOSCHANGED:
        reportPlacement();
        break;
    case WM_SETTINGCHANGE: // the double-click limits may be among what changed
        m_form.services().input = systemInputSettings();
        break;
    case WM_DPICHANGED:
        // The high word of wParam is the new vertical DPI, and lParam points to the rectangle the
        // system suggests for that DPI.
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        m_form.close();
        return 0;
    case WM_SETCURSOR:
        // The cursor is set only over this window's client area; over the frame the default
        // handling picks the sizing cursors.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hwnd && showCursor())
            return TRUE;
        break;
    default:
        // The paint message is a runtime value, not a constant, so it cannot be a case label.
        if (message == paintLayeredMessage()) {
            presentLayered();
            return 0;
        }
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// The form exists whole now: tell it where its window is, at which scale, and that the keyboard
// is elsewhere (its focused control hears of it when the window is activated).
void FormWindow::attach() {
    if (m_attached || !m_hwnd)
        return;
    m_attached = true;
    // The scale is the DPI over 96; for example, 144 DPI gives 1.5.
    m_form.setScale(static_cast<float>(GetDpiForWindow(m_hwnd)) / USER_DEFAULT_SCREEN_DPI);
    reportPlacement();
    if (!isWithinWindow(m_hwnd, GetFocus()))
        m_form.input().windowFocusLost();
}

void FormWindow::reportPlacement() {
    if (IsIconic(m_hwnd))
        return; // a minimised window keeps its layout for the restore
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The client rectangle always starts at 0,0, so right and bottom are its width and height.
    resizeBuffer(client.right, client.bottom);
    POINT origin{0, 0};
    ClientToScreen(m_hwnd, &origin);
    // For example, a client origin at (100,50) and an 800x600 client area give {100,50,900,650}.
    m_form.placed(windowRect(m_hwnd), {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

void FormWindow::dpiChanged(UINT dpi, const RECT& suggested) {
    // The scale is set before the move so that the WM_WINDOWPOSCHANGED it causes reports placement
    // at the new scale.
    m_form.setScale(static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI);
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- styles and owner

void FormWindow::applyStyles() {
    const Styles styles = stylesOf(m_kind);
    const auto oldStyle = static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
    const auto oldEx = static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE));
    // The topmost bit is carried over because setTopmost, not stylesOf, owns it.
    DWORD ex = styles.exStyle | (oldEx & WS_EX_TOPMOST);
    if (m_clickThrough)
        ex |= WS_EX_TRANSPARENT;
    if (m_taskbarButton)
        ex |= WS_EX_APPWINDOW;
    // The visible and disabled bits are kept, or replacing the style would hide or enable the
    // window.
    SetWindowLongPtrW(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(styles.style | (oldStyle & (WS_VISIBLE | WS_DISABLED))));
    SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
    // SWP_FRAMECHANGED makes the system recompute the frame for the new styles.
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Turning layering on or off changes how the content reaches the screen, so it is painted
    // again.
    if (((oldEx ^ ex) & WS_EX_LAYERED) != 0)
        requestPaint();
}

void FormWindow::applyOwner() {
    // A form with a task-bar button and no owner of its own gets a null owner. A form with neither
    // gets the hidden owner.
    const HWND owner = m_owner || m_taskbarButton ? m_owner : m_factory.hiddenOwner();
    SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void FormWindow::setKind(FormKind kind) {
    attach();
    if (kind == m_kind)
        return;
    m_kind = kind;
    applyStyles();
    // A new kind can change the whole look, so the entire root is invalidated.
    m_form.invalidate(m_form.root().localRect());
}

bool FormWindow::isTopmost() const {
    return (GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void FormWindow::setTopmost(bool topmost) {
    attach();
    SetWindowPos(m_hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::setClickThrough(bool clickThrough) {
    attach();
    if (clickThrough == m_clickThrough)
        return;
    m_clickThrough = clickThrough;
    applyStyles();
}

void FormWindow::setTaskbarButton(bool shown) {
    attach();
    if (shown == m_taskbarButton)
        return;
    m_taskbarButton = shown;
    applyStyles();
    applyOwner();
}

void FormWindow::setOwner(NativeHandle owner) {
    attach();
    m_owner = reinterpret_cast<HWND>(owner);
    applyOwner();
}

void FormWindow::setCaption(std::string_view caption) {
    attach();
    if (!SetWindowTextW(m_hwnd, Win::toWide(caption).c_str()))
        logFailure("SetWindowTextW");
}

// ---- placement

void FormWindow::setBounds(const Rect& bounds) {
    attach();
    SetWindowPos(m_hwnd, nullptr, bounds.left, bounds.top, bounds.width(), bounds.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::setClientSize(int width, int height) {
    attach();
    RECT r{0, 0, width, height};
    // The frame for the current styles is added at this window's DPI; no menu is assumed.
    AdjustWindowRectExForDpi(&r, static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE)), GetDpiForWindow(m_hwnd));
    SetWindowPos(m_hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::centreOn(const Rect& area) {
    attach();
    const Rect bounds = windowRect(m_hwnd);
    // A factor of 1 is passed because the window size is already in pixels.
    const Point at = MonitorLayout::CenterScaledInWorkArea(area, bounds.width(), bounds.height(), 1);
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::centreOnScreen() {
    centreOn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void FormWindow::centreOnOwner() {
    // IsWindow guards against an owner handle whose window has since been destroyed.
    if (m_owner && IsWindow(m_owner))
        centreOn(windowRect(m_owner));
    else
        centreOnScreen();
}

void FormWindow::restore() {
    attach();
    if (IsIconic(m_hwnd) || IsZoomed(m_hwnd))
        ShowWindow(m_hwnd, SW_RESTORE);
}

void FormWindow::bringToFront() {
    attach();
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::activate() {
    attach();
    // When foreground activation is refused, SetActiveWindow still activates the window within
    // this thread.
    if (!SetForegroundWindow(m_hwnd))
        SetActiveWindow(m_hwnd);
}

// A layered form shows without taking the activation: it floats over what the user works in.
void FormWindow::setVisible(bool visible) {
    attach();
    if (!visible) {
        ShowWindow(m_hwnd, SW_HIDE);
        return;
    }
    if (m_kind == FormKind::Layered)
        presentLayered();
    ShowWindow(m_hwnd, m_kind == FormKind::Layered ? SW_SHOWNA : SW_SHOW);
}

// ---- the modal loop

// done() is true once the form is freed, and this window with it: after the loop only locals.
void FormWindow::runModal(const std::function<bool()>& done) {
    attach();
    // The handle is copied because this object may be gone by the time the loop ends.
    const HWND self = m_hwnd;
    // Only an owner that is enabled now is disabled, so an owner already disabled by an outer
    // modal loop stays disabled.
    const HWND owner = m_owner && IsWindow(m_owner) && IsWindowEnabled(m_owner) ? m_owner : nullptr;
    if (owner)
        EnableWindow(owner, FALSE);
    MSG msg{};
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW took the WM_QUIT off the queue, so it is posted again with its exit
            // code.
            PostQuitMessage(static_cast<int>(msg.wParam)); // the program's loop must see it too
            break;
        }
        if (got == -1) {
            logFailure("GetMessageW");
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!owner)
        return;
    // Enabled again before this window hides, so the activation goes back to the owner.
    EnableWindow(owner, TRUE);
    // The owner is activated when this window is gone, is still active, or nothing is active.
    if (!IsWindow(self) || GetActiveWindow() == self || !GetActiveWindow())
        SetActiveWindow(owner);
}

} // namespace kit::win32
