#include "win/Program.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "win/WideText.h"

#include <shellapi.h>

namespace Win::Program {

std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; argv && i < count; ++i)
        args.push_back(fromWide(argv[i]));
    LocalFree(argv);
    return args;
}

int RunMessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace Win::Program
