// The engine: a tray program that plays a theme on every monitor behind the desktop icons. One
// instance per session; a second start ends at once unless it is the engine reloading itself.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmLMVMain.h"
#include "KPath.h"
#include "uCfg.h"
#include "win/GdiplusSession.h"
#include "win/KMonitor.h"
#include "win/UniqueHandle.h"
#include "win/WideText.h"

#include <shellapi.h>
#include <string>
#include <vector>

namespace {

// The arguments after the program's path, split by the system's rule.
std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; argv && i < count; ++i)
        args.push_back(Win::fromWide(argv[i]));
    LocalFree(argv);
    return args;
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const auto arguments = CommandLineArguments();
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
    return RunMessageLoop();
}
