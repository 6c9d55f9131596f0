/*
 * Thin wrappers over window class and style calls for a given window handle.
 */
#include "shared/win/KForm.h"

#include "base/win/WideText.h"

namespace Win::KForm {

std::string GetClassNameByHandle(HWND window) {
    wchar_t name[1025] = {};
    // GetClassNameW returns 0 on failure, which yields an empty string.
    const int length = GetClassNameW(window, name, 1025);
    return fromWide(std::wstring_view(name, length > 0 ? static_cast<std::size_t>(length) : 0));
}

void setFormMouseThrough(bool on, HWND window) {
    constexpr LONG_PTR kThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    constexpr LONG_PTR kSolid = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    // Pins the combined flag values so any change to them is caught at compile time.
    static_assert(kThrough == 0x80020 && kSolid == 0x80080);
    const LONG_PTR exStyle = on ? GetWindowLongPtrW(window, GWL_EXSTYLE) | kThrough : kSolid;
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle);
}

void setFormTopmost(bool on, HWND window) {
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOSENDCHANGING;
    static_assert(kFlags == 0x413);
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
}

} // namespace Win::KForm
