#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KScreen.h"

namespace KScreen {

void InitScreen() {
    HDC screen = GetDC(nullptr);
    const int physicalWidth = GetDeviceCaps(screen, DESKTOPHORZRES);
    ReleaseDC(nullptr, screen);
    ApplyScreenSize(physicalWidth, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

} // namespace KScreen
