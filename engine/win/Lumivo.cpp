// The engine: a tray program that plays a theme on every monitor behind the desktop icons. One
// instance per session; a second start ends at once unless it is the engine reloading itself.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmLMVMain.h"
#include "KPath.h"
#include "uCfg.h"
#include "win/GdiplusSession.h"
#include "win/KMonitor.h"
#include "win/Program.h"
#include "win/UniqueHandle.h"

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const auto arguments = Win::Program::Arguments();
    // Held, never released, until the process ends.
    const Win::UniqueKernelHandle mutex(CreateMutexW(nullptr, TRUE, L"LumivoMutexFlag"));
    const bool anotherInstance = GetLastError() == ERROR_ALREADY_EXISTS;
    if (anotherInstance && (arguments.empty() || arguments.front() != "reload"))
        return 0;

    KPath::InitSysPath();
    uCfg::InitAppVar(uCfg::Program::Engine);
    Win::KMonitor::SetCurMonitor(0);
    const Win::GdiplusSession gdiplus;
    const auto form = Lumivo::TfrmLMVMain::create(instance, arguments);
    if (!form)
        return 1;
    return Win::Program::RunMessageLoop();
}
