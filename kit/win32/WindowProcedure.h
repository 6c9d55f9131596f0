// The window procedure of a window made for an object of ours: the object comes as the creation
// parameter, is kept in GWLP_USERDATA and answers through its handleMessage(window, message,
// wParam, lParam). Messages before it is set, and those whose handler threw, get the default.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"

namespace kit::win32 {

template <class Owner>
LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return owner->handleMessage(window, message, wParam, lParam);
    } catch (...) {
        KDebug::klog("a window's message handler threw");
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace kit::win32
