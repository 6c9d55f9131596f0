#include "kit/win32/MainLoop.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/MessageLoop.h"

namespace kit::win32 {

// One loop for every program of the system, kit or not: the foundation's.
int runMainLoop(const std::function<void()>& onIdle) {
    return Win::Program::RunMessageLoop(onIdle);
}

void quitMainLoop(int exitCode) {
    PostQuitMessage(exitCode);
}

} // namespace kit::win32
