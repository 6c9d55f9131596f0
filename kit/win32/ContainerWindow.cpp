#include "kit/win32/ContainerWindow.h"

#include "base/KDebug.h"
#include "kit/win32/WindowProcedure.h"
#include "base/win/WideText.h"

#include <string>

namespace kit::win32 {

namespace {

// Every kind of view shares the procedure; a second view of a kind finds its class registered.
bool registerClass(const wchar_t* className, HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &objectWindowProc<ContainerWindow>;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        return true;
    KDebug::klog("RegisterClassW (" + Win::fromWide(className) + "): " + Win::lastErrorText());
    return false;
}

} // namespace

std::unique_ptr<ContainerWindow> ContainerWindow::create(const wchar_t* className, HWND parent,
                                                         Handler handler) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerClass(className, instance))
        return nullptr;
    std::unique_ptr<ContainerWindow> container(new ContainerWindow(std::move(handler)));
    container->m_window.reset(CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                              0, 0, 0, 0, parent, nullptr, instance, container.get()));
    if (!container->m_window) {
        KDebug::klog("CreateWindowExW (" + Win::fromWide(className) + "): " + Win::lastErrorText());
        return nullptr;
    }
    return container;
}

// The view is going: the messages of the destruction must not reach it.
ContainerWindow::~ContainerWindow() {
    if (m_window)
        detachWindowOwner(m_window.get());
}

LRESULT ContainerWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY)
        m_window.release();
    return m_handler(window, message, wParam, lParam);
}

} // namespace kit::win32
