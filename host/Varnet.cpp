// The host program: one per monitor, started by the engine with its main window's handle and
// the monitor index.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "host/FrmVarnet.h"
#include "host/HostArgs.h"
#include "shared/ProgramClasses.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/Program.h"

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const auto args = Varnet::ParseHostArgs(Win::Program::Arguments());
    if (!args)
        return 0;
    ProgramClasses::RegisterSharedControls();
    const Win::GdiplusSession gdiplus;
    const auto form = Varnet::TFrmVarnet::create(instance, *args);
    if (!form)
        return 1;
    return Win::Program::RunMessageLoop();
}
