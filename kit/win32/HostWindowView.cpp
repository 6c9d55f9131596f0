#include "kit/win32/HostWindowView.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/ChildWindowPlacement.h"
#include "kit/win32/ContainerWindow.h"

namespace kit::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"LumivoKitNativeHost";
constexpr LONG_PTR kFrameStyles =
    WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Another thread's window is moved without waiting for it: a hung program must not hang the form.
UINT crossThreadFlags(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ? 0 : SWP_ASYNCWINDOWPOS;
}

} // namespace

HostWindowView& HostWindowView::attach(Form& form, NativeHost& host) {
    auto view = std::make_unique<HostWindowView>(form);
    HostWindowView& made = *view;
    host.setView(std::move(view));
    form.trackNative(host);
    return made;
}

// Made in the body: the container's first messages reach a view whose members are all there.
HostWindowView::HostWindowView(Form& form) {
    m_container = ContainerWindow::create(kContainerClass, reinterpret_cast<HWND>(form.window().handle()),
                                          [this](HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
                                              return handleMessage(container, message, wParam, lParam);
                                          });
}

HostWindowView::~HostWindowView() {
    giveBack();
}

void HostWindowView::place(const NativePlacement& p) {
    HWND container = handle();
    if (!container)
        return;
    if (!p.visible) {
        ShowWindow(container, SW_HIDE);
        return;
    }
    placeChildWindow(container, p);
}

void HostWindowView::setHosted(NativeHandle window) {
    giveBack();
    if (window)
        take(reinterpret_cast<HWND>(window));
}

// ---- taking in and giving back

void HostWindowView::take(HWND window) {
    if (!handle() || !IsWindow(window))
        return;
    m_hostedStyle = GetWindowLongPtrW(window, GWL_STYLE);
    HWND parent = GetAncestor(window, GA_PARENT);
    m_hostedParent = parent == GetDesktopWindow() ? nullptr : parent;
    GetWindowRect(window, &m_hostedRect);
    MapWindowPoints(nullptr, m_hostedParent, reinterpret_cast<POINT*>(&m_hostedRect), 2);
    // A child without a frame; the style goes first, as a window turning child must.
    SetWindowLongPtrW(window, GWL_STYLE, (m_hostedStyle & ~kFrameStyles) | WS_CHILD);
    if (!SetParent(window, handle())) {
        KDebug::klog("SetParent (native host): " + Win::lastErrorText());
        SetWindowLongPtrW(window, GWL_STYLE, m_hostedStyle);
        return;
    }
    m_hosted = window;
    fitHosted();
}

// A window that went meanwhile is only forgotten.
void HostWindowView::giveBack() {
    HWND window = std::exchange(m_hosted, nullptr);
    if (!window || !IsWindow(window))
        return;
    if (!SetParent(window, m_hostedParent))
        KDebug::klog("SetParent (native host release): " + Win::lastErrorText());
    SetWindowLongPtrW(window, GWL_STYLE, m_hostedStyle);
    SetWindowPos(window, nullptr, m_hostedRect.left, m_hostedRect.top, m_hostedRect.right - m_hostedRect.left,
                 m_hostedRect.bottom - m_hostedRect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | crossThreadFlags(window));
}

void HostWindowView::fitHosted() {
    RECT client{};
    GetClientRect(handle(), &client);
    SetWindowPos(m_hosted, nullptr, 0, 0, client.right, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | crossThreadFlags(m_hosted));
}

// ---- messages

LRESULT HostWindowView::handleMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; onMessage && onMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SIZE:
        if (m_hosted && handle())
            fitHosted();
        break;
    case WM_DESTROY: // the form's window goes first: the hosted window must not go with it
        giveBack();
        break;
    default:
        break;
    }
    return DefWindowProcW(container, message, wParam, lParam);
}

} // namespace kit::win32
