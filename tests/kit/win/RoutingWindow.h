// A hidden top-level test window whose procedure offers every message to `route` first, as the
// owner of a tray icon or a menu does, and notes the application messages nobody took.
#pragma once

#include <windows.h>

#include "kit/win32/WindowProcedure.h"
#include "base/win/UniqueHandle.h"

#include <functional>
#include <vector>

class RoutingWindow {
public:
    RoutingWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &kit::win32::objectWindowProc<RoutingWindow>;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LumivoKitRoutingWindow";
        RegisterClassW(&wc); // fails harmlessly when an earlier test registered it
        m_window.reset(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"routing", WS_POPUP, 0, 0, 10, 10,
                                       nullptr, nullptr, wc.hInstance, this));
    }
    RoutingWindow(const RoutingWindow&) = delete;
    RoutingWindow& operator=(const RoutingWindow&) = delete;

    HWND get() const { return m_window.get(); }

    std::function<bool(UINT, WPARAM, LPARAM)> route;
    std::vector<UINT> unhandled; // WM_APP and registered messages that reached the default handling

private:
    template <class Owner>
    friend LRESULT CALLBACK kit::win32::objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (route && route(message, wParam, lParam))
            return 0;
        if (message >= WM_APP)
            unhandled.push_back(message);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    Win::UniqueWindow m_window;
};
