// The one window procedure of every window made for an object of ours. The object comes as the
// creation parameter (or is attached once the window exists), is kept in GWLP_USERDATA and
// answers through its handleMessage(window, message, wParam, lParam).
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"

#include <exception>
#include <string>

namespace kit::win32 {

// For an owner made after its window: messages until now had the default handling.
inline void attachWindowOwner(HWND window, void* owner) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
}

// From now on the window's messages get the default handling: for an owner about to be freed
// while its window lives on, or about to destroy it without hearing of it.
inline void detachWindowOwner(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

// Messages before the owner is attached (WM_GETMINMAXINFO comes before WM_NCCREATE) and after it
// is detached get the default handling, as does a message whose handler threw (logged). The owner
// is detached at WM_NCDESTROY, the window's last message, before it hears of it: an owner may be
// freed as soon as its window is gone. The owner's handler may be private with this a friend:
//     template <class Owner> friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;
template <class Owner>
LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE)
        attachWindowOwner(window, reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        detachWindowOwner(window);
    try {
        return owner->handleMessage(window, message, wParam, lParam);
    } catch (const std::exception& e) {
        KDebug::klog(std::string("a window's message handler threw: ") + e.what());
    } catch (...) {
        KDebug::klog("a window's message handler threw");
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kit::win32
