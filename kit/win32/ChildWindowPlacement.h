// Putting a native control's child window where its NativePlacement says.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/ui/NativeControl.h"

namespace kit::win32 {

// Moves and sizes the window to the placement's bounds in the parent's pixels and shows or hides
// it. A shown one is cut to the visible part by a window region and enabled as the placement says.
void placeChildWindow(HWND window, const NativePlacement& p);

} // namespace kit::win32
