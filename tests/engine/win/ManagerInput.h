// Driving the engine's theme manager from outside, as a user would: its window found by class,
// clicks and keys posted at places computed from its layout (dips from its client area's top
// left), the pop-up menus it opens, and what the renderer stand-in was told to load.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/engine/win/EngineFixture.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace EngineFixture {

inline constexpr wchar_t kManagerClass[] = L"FMTFrmManageThemes";

// The lists' first card and the cards' pitch (four columns of 258 x 146), the same on the
// Installed and the WorkShop tab, and a point of a card clear of the play picture centred on it.
inline constexpr int kListLeft = 8;
inline constexpr int kListTop = 78;
inline constexpr int kCardWidth = 258;
inline constexpr int kCardHeight = 146;
inline constexpr int kColumns = 4;
inline constexpr POINT kOffCentre = {60, 40};

inline std::uintptr_t Number(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// The process's top-level manager window, visible or not as asked; null when none came in time.
inline HWND WaitManagerWindow(DWORD pid, bool visible, int timeoutMs = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (HWND w = FindWindowW(kManagerClass, nullptr); w;
             w = FindWindowExW(nullptr, w, kManagerClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && (IsWindowVisible(w) != FALSE) == visible)
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

// A point of the window's client area, in client pixels, from dips.
inline LPARAM ClientPoint(HWND window, int x, int y) {
    const UINT dpi = GetDpiForWindow(window);
    const auto pixels = [dpi](int dips) { return static_cast<int>(dips * (dpi ? dpi : 96) / 96); };
    return MAKELPARAM(pixels(x), pixels(y));
}

inline LPARAM CardPoint(HWND manager, int index) {
    return ClientPoint(manager, kListLeft + index % kColumns * kCardWidth + kOffCentre.x,
                       kListTop + index / kColumns * kCardHeight + kOffCentre.y);
}

// Two clicks within the double-click time, as the mouse makes them.
inline void DoubleClick(HWND window, LPARAM at) {
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

inline void Click(HWND window, LPARAM at) {
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

inline void PressKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0xC0000000);
}

inline void RightClick(HWND window, LPARAM at) {
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(window, WM_RBUTTONUP, 0, at);
}

// The shown pop-up menu of the process; null when none came in time.
inline HWND WaitMenuWindow(DWORD pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    do {
        for (HWND w = FindWindowW(L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

// Picks the item at `position` (1 for the first, separators not counted) of the shown menu by keys;
// false when the menu did not close on them. Home first: the item under the pointer may be
// highlighted already. The keys go at once: the menu's loop takes those queued before it starts.
inline bool PickMenuItem(HWND menu, int position) {
    bool posted = PostMessageW(menu, WM_KEYDOWN, VK_HOME, 0) != FALSE;
    for (int i = 1; i < position; ++i)
        posted = posted && PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0) != FALSE;
    posted = posted && PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0) != FALSE;
    return posted && WaitUntil([menu] { return !IsWindow(menu); });
}

// Chooses the item at `position` of the process's pop-up menu once it is shown; false when none
// opened or it did not take the keys.
inline bool ChooseMenuItem(DWORD pid, int position) {
    const HWND menu = WaitMenuWindow(pid);
    return menu && PickMenuItem(menu, position);
}

// Makes the theme's date (its theme.json's time) older, so the list's date order is known.
inline void Age(const std::string& folder, int hours) {
    const Win::UniqueFile file(CreateFileW(Win::toWide(folder + "theme.json").c_str(), FILE_WRITE_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                           nullptr));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= static_cast<ULONGLONG>(hours) * 3600 * 10000000;
    const FILETIME aged{time.LowPart, time.HighPart};
    SetFileTime(file.get(), nullptr, nullptr, &aged);
}

// A renderer (any when pid is 0) told to load the folder.
inline Match LoadOf(const std::string& folder, DWORD pid = 0) {
    return [folder, pid](const Json& e) {
        return e.value("ev", "") == "copydata" && e.value("cmd", "") == "theme.load" &&
               e.value("param", "") == folder && (pid == 0 || e.value("pid", 0u) == pid);
    };
}

} // namespace EngineFixture
