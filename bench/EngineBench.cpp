// The engine at work, measured on the stand-in desktop: how long from starting the engine until
// the renderer window sits in its host, how long a "loadtheme" command takes to reach the
// renderer, and what the engine costs in CPU time and private memory while a theme plays.
//
//   engine_bench [seconds of playing, default 60]
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <psapi.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace EngineFixture;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A renderer window that is the child of a host window.
bool RendererEmbedded() {
    for (HWND host = FindWindowExW(nullptr, nullptr, L"TFrmVarnet", nullptr); host;
         host = FindWindowExW(nullptr, host, L"TFrmVarnet", nullptr))
        if (FindWindowExW(host, nullptr, L"UnityWndClass", nullptr))
            return true;
    // Pinned hosts are children of the desktop's windows, not top-level.
    bool found = false;
    EnumWindows(
        [](HWND top, LPARAM param) -> BOOL {
            EnumChildWindows(
                top,
                [](HWND child, LPARAM param) -> BOOL {
                    wchar_t name[32] = {};
                    GetClassNameW(child, name, 32);
                    if (lstrcmpW(name, L"TFrmVarnet") == 0 &&
                        FindWindowExW(child, nullptr, L"UnityWndClass", nullptr)) {
                        *reinterpret_cast<bool*>(param) = true;
                        return FALSE;
                    }
                    return TRUE;
                },
                param);
            return !*reinterpret_cast<bool*>(param);
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

template <typename Done> bool PollUntil(Done done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

double CpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Wine reports no times or memory of another process; the Linux process that runs it has them.
// Found by its command line, which begins with the program's Windows path.
struct HostFigures {
    double cpuMs = 0;
    double privateMiB = 0;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::optional<HostFigures> WineHostFigures(const std::string& exePath) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<HostFigures> figures;
    do {
        const std::wstring name = entry.cFileName;
        if (name.empty() || name.find_first_not_of(L"0123456789") != std::wstring::npos)
            continue;
        const std::string folder = "Z:\\proc\\" + std::string(name.begin(), name.end()) + "\\";
        const std::string commandLine = ReadWhole(folder + "cmdline");
        if (commandLine.size() < exePath.size() ||
            lstrcmpiA(commandLine.substr(0, exePath.size()).c_str(), exePath.c_str()) != 0)
            continue;
        // utime and stime are the 14th and 15th fields, counted after the parenthesised name.
        const std::string statText = ReadWhole(folder + "stat");
        std::istringstream stat(statText.substr(statText.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && stat >> field; ++i)
            if (i >= 14)
                ticks += std::atof(field.c_str());
        HostFigures found;
        found.cpuMs = ticks * 10.0; // USER_HZ is 100
        const std::string status = ReadWhole(folder + "status");
        if (const auto at = status.find("RssAnon:"); at != std::string::npos)
            found.privateMiB = std::atof(status.c_str() + at + 8) / 1024.0;
        figures = found;
        break;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return figures;
}

double PrivateMiB(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return 0;
    return static_cast<double>(counters.PrivateUsage) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const int playSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    if (!shell) {
        std::fprintf(stderr, "the desktop shell stand-in did not start\n");
        return 1;
    }
    EngineInstall install;
    install.addTheme("Sea");
    install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Default\r\n");

    const auto started = Clock::now();
    EngineProcess engine(install);
    if (!PollUntil(RendererEmbedded, 30s)) {
        std::fprintf(stderr, "no renderer was embedded within 30 s\n");
        return 1;
    }
    const double embedMs = MsSince(started);
    const DWORD renderer = install.waitForRenderer(RendererEvent("parent")).at(0).value("pid", 0u);

    const auto sent = Clock::now();
    engine.sendCommand("loadtheme:Sea");
    const bool loaded = PollUntil(
        [&] {
            return !install
                        .rendererEvents([renderer](const Json& e) {
                            return e.value("pid", 0u) == renderer && e.value("cmd", "") == "theme.load";
                        })
                        .empty();
        },
        10s);
    const double loadMs = MsSince(sent);

    const std::string exePath = install.appPath() + "Lumivo.exe";
    // Under Wine the Linux process has the true figures; on Windows the process itself.
    const auto cpuNow = [&] {
        const auto host = WineHostFigures(exePath);
        return host ? host->cpuMs : CpuMs(engine.handle());
    };
    const double cpuBefore = cpuNow();
    std::this_thread::sleep_for(std::chrono::seconds(playSeconds));
    const double cpuMs = cpuNow() - cpuBefore;
    const auto host = WineHostFigures(exePath);
    const double privateMiB = host ? host->privateMiB : PrivateMiB(engine.handle());

    std::printf("engine start to renderer embedded in its host: %8.0f ms\n", embedMs);
    if (loaded)
        std::printf(
            "\"loadtheme\" command to the renderer's \"theme.load\": %6.1f ms (log polled every 2 ms)\n",
            loadMs);
    else
        std::printf("\"loadtheme\" command: no \"theme.load\" within 10 s\n");
    std::printf("engine CPU time over %d s of playing: %8.1f ms (%.2f %% of one core)\n", playSeconds, cpuMs,
                cpuMs / (playSeconds * 10.0));
    std::printf("engine private memory after playing: %8.1f MiB\n", privateMiB);
    engine.exitByMenu();
    EndStrays();
    return 0;
}
