#include "base/win/MessageLoop.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "base/win/WideText.h"

namespace Win::Program {

int RunMessageLoop(const std::function<void()>& onIdle) {
    MSG msg{};
    for (;;) {
        if (onIdle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            onIdle();
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got == -1) {
            // Wine fails the fetch of a message whose data it cannot pass (a WM_COPYDATA of
            // megabytes); the message is gone and the program goes on.
            KDebug::klog("GetMessageW failed: " + lastErrorText());
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace Win::Program
