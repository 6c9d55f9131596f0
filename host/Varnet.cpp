// The host program: one per monitor, started by the engine with its main window's handle and
// the monitor index.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmVarnet.h"
#include "HostArgs.h"
#include "win/GdiplusSession.h"
#include "win/WideText.h"

#include <shellapi.h>
#include <string>
#include <vector>

namespace {

// The arguments after the program's path, split by the system's rule (quotes group, "\" is
// literal), so a path with blanks never shifts them.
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
    const auto args = Varnet::ParseHostArgs(CommandLineArguments());
    if (!args)
        return 0;
    const Win::GdiplusSession gdiplus;
    const auto form = Varnet::TFrmVarnet::create(instance, *args);
    if (!form)
        return 1;
    return RunMessageLoop();
}
