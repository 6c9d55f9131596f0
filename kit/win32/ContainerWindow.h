// The window a native view keeps on its form's window: a clipping child that holds the view's own
// windows (a hosted program's window, the browser) and hands its messages to the view.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"

#include <functional>
#include <memory>

namespace kit::win32 {

// Main thread only. Made hidden and without size; the view places it. When the form's window
// takes it along first, its handle is let go at WM_NCDESTROY (handle() turns null); otherwise
// freeing this destroys it without the view hearing of the destruction.
class ContainerWindow {
public:
    // Every message of the window, from its creation on; the default handling is left to it.
    using Handler = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

    // A child of parent in the window class className (one per kind of view); nothing when the
    // system makes no window (logged).
    static std::unique_ptr<ContainerWindow> create(const wchar_t* className, HWND parent, Handler handler);
    ~ContainerWindow();
    ContainerWindow(const ContainerWindow&) = delete;
    ContainerWindow& operator=(const ContainerWindow&) = delete;

    HWND handle() const { return m_window.get(); }

private:
    explicit ContainerWindow(Handler handler) : m_handler(std::move(handler)) {}
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Owner> friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;

    Handler m_handler;
    Win::UniqueWindow m_window; // released unowned once its parent destroyed it
};

} // namespace kit::win32
