#include "kit/win32/ChildWindowPlacement.h"

#include <cmath>

namespace kit::win32 {

namespace {

int toPixels(float dips, float scale) {
    return static_cast<int>(std::lround(dips * scale));
}

} // namespace

void placeChildWindow(HWND window, const NativePlacement& p) {
    const int x = toPixels(p.bounds.left, p.scale), y = toPixels(p.bounds.top, p.scale);
    const int w = toPixels(p.bounds.right, p.scale) - x, h = toPixels(p.bounds.bottom, p.scale) - y;
    SetWindowPos(window, nullptr, x, y, w, h,
                 (p.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!p.visible)
        return;
    // Window regions are relative to the window's own top left; the system owns the region.
    HRGN visible = p.visibleRect == p.bounds
                       ? nullptr
                       : CreateRectRgn(toPixels(p.visibleRect.left, p.scale) - x,
                                       toPixels(p.visibleRect.top, p.scale) - y,
                                       toPixels(p.visibleRect.right, p.scale) - x,
                                       toPixels(p.visibleRect.bottom, p.scale) - y);
    SetWindowRgn(window, visible, TRUE);
    EnableWindow(window, p.enabled);
}

} // namespace kit::win32
