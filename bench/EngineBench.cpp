// The engine at work, measured on the stand-in desktop: how long from starting the engine until
// the renderer window sits in its host, how long a "loadtheme" command takes to reach the
// renderer beside a bare relay of the same command, how long a storm of such commands sent as fast
// as they are taken (alternating two themes, plain and then of a full-screen picture) takes to
// reach the renderer, and what the engine costs in CPU time and private memory while a theme
// plays, beside the smallest tray program loading the same libraries (BenchTray.exe).
//
//   engine_bench [seconds of playing, default 60] [commands in the storm, default 1000]
//
// Memory is read at the end of the playing time: with less than Win::SerialWorker::kIdleEnd the
// sender threads of the switches before are still there.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <psapi.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace EngineFixture;

// Rounds in close succession: between two, the engine's work after the hand-off (its settings
// save) is done, and the sender thread is still there.
constexpr int kSwitchRounds = 40;
constexpr auto kRoundGap = 150ms;
// Rounds after a quiet spell, when the sender thread has ended and the command starts another.
constexpr int kQuietRounds = 3;
constexpr auto kQuietGap = Win::SerialWorker::kIdleEnd + 500ms;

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

// --- Delivery times, from the performance counter: the bench reads it before sending, the
// renderer stand-in when the command arrives.

std::int64_t CounterNow() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double CounterMs(std::int64_t ticks) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    const double median = values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
    return {median, values.front(), values.back()};
}

std::vector<Json> ThemeLoadsOf(const EngineInstall& install, DWORD renderer) {
    return install.rendererEvents([renderer](const Json& e) {
        return e.value("pid", 0u) == renderer && e.value("ev", "") == "copydata" &&
               e.value("cmd", "") == "theme.load";
    });
}

// Sends, then waits for the renderer's next "theme.load"; the milliseconds from before the send
// to its receipt, or nothing when it did not come within 10 s.
template <typename Send>
std::optional<double> TimeDelivery(const EngineInstall& install, DWORD renderer, Send send) {
    const std::size_t before = ThemeLoadsOf(install, renderer).size();
    const std::int64_t sentAt = CounterNow();
    send();
    std::optional<Json> received;
    PollUntil(
        [&] {
            const auto loads = ThemeLoadsOf(install, renderer);
            if (loads.size() > before)
                received = loads[before];
            return received.has_value();
        },
        10s);
    if (!received || !received->contains("qpc"))
        return std::nullopt;
    return CounterMs(received->value("qpc", std::int64_t{0}) - sentAt);
}

// Each round plays the other of two themes, so every command changes the theme; the gap comes
// before each round.
template <typename Send>
std::vector<double> TimeRounds(const EngineInstall& install, DWORD renderer, int rounds,
                               std::chrono::milliseconds gap, Send sendTheme) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_for(gap);
        const bool sea = round % 2 == 0;
        if (const auto ms = TimeDelivery(install, renderer, [&] { sendTheme(sea); }))
            times.push_back(*ms);
    }
    return times;
}

// --- A storm: many switches sent as fast as the engine takes them.

struct StormFigures {
    double acceptedMs = 0;  // the last command taken by the engine
    double deliveredMs = 0; // the last "theme.load" received by the renderer
    std::size_t delivered = 0;
    std::size_t outOfOrder = 0; // loads whose folder is not the one sent at that place
    Spread gaps;                // between one receipt and the next
};

// Sends `count` commands, each to the other of two themes, and waits (bounded) for the renderer
// to receive as many loads; times from before the first send, from the performance counter.
template <typename Send>
StormFigures TimeStorm(const EngineInstall& install, DWORD renderer, int count, const std::string& seaFolder,
                       const std::string& fallbackFolder, Send sendTheme) {
    const std::size_t before = ThemeLoadsOf(install, renderer).size();
    StormFigures figures;
    const std::int64_t sentAt = CounterNow();
    for (int i = 0; i < count; ++i)
        sendTheme(i % 2 == 0);
    figures.acceptedMs = CounterMs(CounterNow() - sentAt);
    const auto loads = install.waitForRenderer(
        [renderer](const Json& e) {
            return e.value("pid", 0u) == renderer && e.value("ev", "") == "copydata" &&
                   e.value("cmd", "") == "theme.load";
        },
        before + static_cast<std::size_t>(count), 300000);
    std::vector<double> gaps;
    std::int64_t previous = sentAt;
    for (std::size_t i = before; i < loads.size(); ++i) {
        const std::int64_t at = loads[i].value("qpc", std::int64_t{0});
        const std::string expected = (i - before) % 2 == 0 ? seaFolder : fallbackFolder;
        figures.outOfOrder += loads[i].value("param", "") != expected;
        if (i > before)
            gaps.push_back(CounterMs(at - previous));
        previous = at;
        ++figures.delivered;
    }
    figures.deliveredMs = CounterMs(previous - sentAt);
    figures.gaps = SpreadOf(std::move(gaps));
    return figures;
}

void PrintStorm(const char* what, int count, const StormFigures& storm) {
    std::printf("%s: %d sent in %.0f ms, %zu received in %.0f ms (%.2f ms a command; between receipts "
                "median %.2f ms, %.2f to %.2f), %zu out of order\n",
                what, count, storm.acceptedMs, storm.delivered, storm.deliveredMs,
                storm.delivered ? storm.deliveredMs / static_cast<double>(storm.delivered) : 0.0,
                storm.gaps.median, storm.gaps.least, storm.gaps.most, storm.outOfOrder);
}

// The demo theme's 1920 x 1080 picture and a theme.json naming it, written into the theme folder by
// the demo's own painter.
bool PaintDemoPicture(const std::string& themeFolder) {
    wchar_t painter[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\demo\\DemoTheme.exe", MAX_PATH, painter, nullptr);
    RecorderFixture::ChildProcess paint(Win::fromWide(painter),
                                        "\"" + themeFolder.substr(0, themeFolder.size() - 1) + "\"");
    DWORD code = 1;
    return paint.waitExit(30000) && GetExitCodeProcess(paint.handle(), &code) && code == 0;
}

// --- The yardstick: BenchTray.exe with the engine's imports loaded.

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The names of the libraries a program imports, from its import table.
std::vector<std::string> ImportedLibraries(const std::string& exePath) {
    const std::string image = ReadWhole(exePath);
    const auto at = [&](std::size_t offset, std::size_t size) {
        return offset + size <= image.size() ? image.data() + offset : nullptr;
    };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    const auto* nt = dos ? reinterpret_cast<const IMAGE_NT_HEADERS64*>(
                               at(static_cast<std::size_t>(dos->e_lfanew), sizeof(IMAGE_NT_HEADERS64)))
                         : nullptr;
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE)
        return {};
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    const auto fileOffset = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const auto& section = sections[i];
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return image.size();
    };
    std::vector<std::string> names;
    const DWORD table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t offset = fileOffset(table);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(offset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!entry || entry->Name == 0)
            break;
        const std::size_t name = fileOffset(entry->Name);
        if (name < image.size())
            names.emplace_back(image.c_str() + name);
    }
    return names;
}

std::string BenchTrayExe() {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(L"bench\\BenchTray.exe", MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

HWND WaitTrayWindow(DWORD pid) {
    HWND found = nullptr;
    PollUntil(
        [&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, L"LumivoBenchTray", nullptr); w && !found;
                 w = FindWindowExW(nullptr, w, L"LumivoBenchTray", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid)
                    found = w;
            }
            return found != nullptr;
        },
        10s);
    return found;
}

// --- Figures of another process. Wine reports no times or memory of another process; the
// Linux process that runs it has them. It is the one whose command line begins with the
// program's Windows path and which runs in this bench's own Wine prefix (another copy of the
// build may run the same path in its own prefix).
struct HostFigures {
    double cpuMs = 0;
    double privateMiB = 0;
};

// A value of an environment block as /proc gives it: "NAME=value" entries, each ending in NUL.
std::string EnvironmentValue(const std::string& block, std::string_view name) {
    const std::string prefix = std::string(name) + "=";
    for (std::size_t begin = 0; begin < block.size();) {
        const std::size_t end = std::min(block.find('\0', begin), block.size());
        if (block.compare(begin, prefix.size(), prefix) == 0)
            return block.substr(begin + prefix.size(), end - begin - prefix.size());
        begin = end + 1;
    }
    return {};
}

const std::string& OwnWinePrefix() {
    static const std::string prefix = EnvironmentValue(ReadWhole("Z:\\proc\\self\\environ"), "WINEPREFIX");
    return prefix;
}

HostFigures FiguresOf(const std::string& folder) {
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
    return found;
}

std::optional<HostFigures> WineHostFigures(const std::string& exePath) {
    if (OwnWinePrefix().empty())
        return std::nullopt;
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
            lstrcmpiA(commandLine.substr(0, exePath.size()).c_str(), exePath.c_str()) != 0 ||
            EnvironmentValue(ReadWhole(folder + "environ"), "WINEPREFIX") != OwnWinePrefix())
            continue;
        figures = FiguresOf(folder);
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

void PrintDelivery(const char* what, const std::vector<double>& times) {
    if (times.empty()) {
        std::printf("%s: nothing arrived\n", what);
        return;
    }
    const Spread spread = SpreadOf(times);
    std::printf("%s: median %6.2f ms (%.2f to %.2f, %zu rounds)\n", what, spread.median, spread.least,
                spread.most, times.size());
}

} // namespace

int main(int argc, char** argv) {
    const int playSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int stormSize = argc > 2 ? std::max(2, std::atoi(argv[2])) : 1000;
    const auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    if (!shell) {
        std::fprintf(stderr, "the desktop shell stand-in did not start\n");
        return 1;
    }
    EngineInstall install;
    const std::string sea = install.addTheme("Sea");
    const std::string fallback = install.themesPath() + "Default\\";
    install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Default\r\n");

    const auto started = Clock::now();
    EngineProcess engine(install);
    if (!PollUntil(RendererEmbedded, 30s)) {
        std::fprintf(stderr, "no renderer was embedded within 30 s\n");
        return 1;
    }
    const double embedMs = MsSince(started);
    const DWORD renderer = install.waitForRenderer(RendererEvent("parent")).at(0).value("pid", 0u);
    const auto windows = install.waitForRenderer(RendererEventOf("window", renderer));
    const auto rendererWindow = windows.at(0).value("hwnd", std::uintptr_t{0});

    const std::string enginePath = install.appPath() + "Lumivo.exe";
    std::string libraries;
    for (const std::string& library : ImportedLibraries(enginePath))
        libraries += (libraries.empty() ? "" : " ") + library;
    RecorderFixture::ChildProcess tray(BenchTrayExe(), libraries);
    const HWND trayWindow = WaitTrayWindow(tray.pid());
    if (!trayWindow) {
        std::fprintf(stderr, "BenchTray.exe did not start\n");
        return 1;
    }

    const auto viaEngine = [&](bool toSea) { engine.sendCommand(toSea ? "loadtheme:Sea" : "loadtheme:Default"); };
    const auto viaRelay = [&](bool toSea) {
        Win::KSystem::SendCopyDataMsgByHWND(trayWindow, "relay:" + std::to_string(rendererWindow) + "|theme.load:" +
                                                            (toSea ? sea : fallback));
    };
    const auto switches = TimeRounds(install, renderer, kSwitchRounds, kRoundGap, viaEngine);
    const auto relays = TimeRounds(install, renderer, kSwitchRounds, kRoundGap, viaRelay);
    const auto storm = TimeStorm(install, renderer, stormSize, sea, fallback, viaEngine);
    const auto relayStorm = TimeStorm(install, renderer, stormSize, sea, fallback, viaRelay);
    // The same with themes of a full-screen picture, which the renderer reads and draws.
    const bool pictures = PaintDemoPicture(sea) && PaintDemoPicture(fallback);
    const auto pictureStorm = TimeStorm(install, renderer, stormSize, sea, fallback, viaEngine);
    const auto pictureRelayStorm = TimeStorm(install, renderer, stormSize, sea, fallback, viaRelay);
    const auto quietSwitches = TimeRounds(install, renderer, kQuietRounds, kQuietGap, viaEngine);
    const auto quietRelays = TimeRounds(install, renderer, kQuietRounds, kQuietGap, viaRelay);

    // Under Wine the Linux process has the true figures; on Windows the process itself.
    const auto cpuNow = [&] {
        const auto host = WineHostFigures(enginePath);
        return host ? host->cpuMs : CpuMs(engine.handle());
    };
    const double cpuBefore = cpuNow();
    std::this_thread::sleep_for(std::chrono::seconds(playSeconds));
    const double cpuMs = cpuNow() - cpuBefore;
    const auto memoryOf = [](const std::string& exePath, HANDLE process) {
        const auto host = WineHostFigures(exePath);
        return host ? host->privateMiB : PrivateMiB(process);
    };
    const double engineMiB = memoryOf(enginePath, engine.handle());
    const double trayMiB = memoryOf(BenchTrayExe(), tray.handle());

    std::printf("engine start to renderer embedded in its host: %8.0f ms\n", embedMs);
    PrintDelivery("\"loadtheme\" through the engine to the renderer", switches);
    PrintDelivery("the same command through a bare relay        ", relays);
    PrintStorm("a storm of plain themes through the engine     ", stormSize, storm);
    PrintStorm("the same through the bare relay                ", stormSize, relayStorm);
    if (pictures) {
        PrintStorm("a storm of picture themes through the engine   ", stormSize, pictureStorm);
        PrintStorm("the same through the bare relay                ", stormSize, pictureRelayStorm);
    } else {
        std::printf("the demo's picture could not be painted into the themes\n");
    }
    PrintDelivery("after a quiet spell, through the engine       ", quietSwitches);
    PrintDelivery("after a quiet spell, through the bare relay   ", quietRelays);
    std::printf("engine CPU time over %d s of playing: %8.1f ms (%.2f %% of one core)\n", playSeconds, cpuMs,
                cpuMs / (playSeconds * 10.0));
    std::printf("private memory after playing: engine %.1f MiB, minimal tray program %.1f MiB (%.2fx)\n",
                engineMiB, trayMiB, trayMiB > 0 ? engineMiB / trayMiB : 0.0);
    engine.exitByMenu();
    PostMessageW(trayWindow, WM_CLOSE, 0, 0);
    tray.waitExit(5000);
    EndStrays();
    return 0;
}
