#include "engine/win/ThemePlayer.h"

#include "shared/FileIO.h"
#include "base/KDebug.h"
#include "shared/KPath.h"
#include "shared/KUtils.h"
#include "shared/RendererArgs.h"
#include "engine/ThemeText.h"
#include "shared/kStrings.h"
#include "shared/uLib.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"

#include <algorithm>
#include <chrono>

namespace Lumivo {

namespace {

// How long an ending process may take before the engine goes on without waiting.
constexpr DWORD kEndWaitMs = 5000;
// How long the renderers may take to handle "save" at exit, together, and a web background to
// answer "close".
constexpr unsigned kFarewellTimeoutMs = 1000;
constexpr int kStretchedMode = 2;

HWND ToHwnd(uCfg::WindowId id) {
    return reinterpret_cast<HWND>(id);
}

uCfg::WindowId ToId(HWND window) {
    return reinterpret_cast<uCfg::WindowId>(window);
}

int MonitorCount() {
    return std::min(Win::KMonitor::MonitorCount(), uCfg::kMonitorCount);
}

uCfg::TMonitorThemeData& Stored(int monitor) {
    return uCfg::MonitorThemeArray[static_cast<std::size_t>(monitor)];
}

void ClearWindows(uCfg::TMonitorThemeData& record) {
    record.handle = 0;
    record.parentHandle = 0;
    record.backgroundHandle = 0;
    record.backgroundEventHandle = 0;
    record.varnetHandle = 0;
}

void EndProcess(Win::UniqueKernelHandle& process) {
    if (!process)
        return;
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), kEndWaitMs);
    process.reset();
}

} // namespace

ThemePlayer::ThemePlayer(HWND mainWindow, Callbacks callbacks)
    : m_mainWindow(mainWindow), m_callbacks(std::move(callbacks)) {}

// A renderer's command queue can stop only once its renderer, which may be suspended in the
// middle of a command, has ended.
ThemePlayer::~ThemePlayer() {
    for (int m = 0; m < uCfg::kMonitorCount; ++m)
        endProcesses(m);
}

HWND ThemePlayer::rendererWindow(int monitor) const {
    if (monitor < 0 || monitor >= uCfg::kMonitorCount)
        return nullptr;
    return m_rendererWindows[static_cast<std::size_t>(monitor)].load();
}

void ThemePlayer::publish(int monitor) {
    m_rendererWindows[static_cast<std::size_t>(monitor)] = ToHwnd(Stored(monitor).handle);
}

bool ThemePlayer::ownsRenderer(int monitor, HWND window) const {
    const DWORD expected = m_processes[static_cast<std::size_t>(monitor)].rendererId;
    if (expected == 0 || !window)
        return false;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == expected;
}

void ThemePlayer::LoadTheme(const uCfg::TMonitorThemeData& md, bool /*fully*/) {
    const int monitor = md.monitorIndex;
    if (m_isLoadingTheme || monitor < 0 || monitor >= MonitorCount())
        return;
    if (!FileIO::DirectoryExists(md.path)) {
        KDebug::klog("md path not exists:" + md.path);
        return;
    }
    play(monitor, md.path, [&md] { return std::optional(md); });
}

// The core road past its checks: a playing renderer is told the folder first, before any
// bookkeeping; otherwise the host and the renderer start with the record, when there is one.
void ThemePlayer::play(int monitor, const std::string& folder, const std::function<RecordToStart()>& record) {
    if (liveRenderer(monitor)) {
        Stored(monitor).path = folder;
        sendToRenderer(monitor, "theme.load:" + FileIO::WithTrailingDelimiter(folder));
        // Nothing waited here, so no message is held up: the message loop takes the pending
        // ones as soon as the command returns, while the sender thread is still delivering.
        if (m_callbacks.loadStarted)
            m_callbacks.loadStarted();
        if (m_callbacks.loadEnded)
            m_callbacks.loadEnded();
        return;
    }
    auto md = record();
    if (!md)
        return;
    m_isLoadingTheme = true;
    if (m_callbacks.loadStarted)
        m_callbacks.loadStarted();
    startCore(std::move(*md));
    finishLoad();
}

// A window handle alone could by now name another program's window: the renderer must still be
// the process this player started (a handle that names no window has no owner).
bool ThemePlayer::liveRenderer(int monitor) const {
    return ownsRenderer(monitor, ToHwnd(Stored(monitor).handle));
}

// Never waits: the renderer's own thread sends, one command after the other. The thread stays
// while the renderer plays: a user's switch comes after any pause, and starting a thread would
// cost it more than the rest of the switch.
void ThemePlayer::sendToRenderer(int monitor, std::string command) {
    auto& processes = m_processes[static_cast<std::size_t>(monitor)];
    if (!processes.commands)
        processes.commands = std::make_unique<Win::SerialWorker>(Win::SerialWorker::kKeepThread);
    processes.commands->post([window = ToHwnd(Stored(monitor).handle), command = std::move(command)] {
        Win::KSystem::SendCopyDataMsgByHWND(window, command);
    });
}

void ThemePlayer::startCore(uCfg::TMonitorThemeData md) {
    const int monitor = md.monitorIndex;
    endProcesses(monitor);
    ClearWindows(md);
    auto& processes = m_processes[static_cast<std::size_t>(monitor)];

    int width = 0;
    int height = 0;
    Win::KMonitor::GetMonitorSize(uCfg::MultiMonitorMode == kStretchedMode ? -1 : monitor, width, height);

    const std::string engineWindow = std::to_string(ToId(m_mainWindow));
    auto host = MorvaneUnt::RunCore(KPath::AppPath + "Varnet.exe",
                                    engineWindow + " " + std::to_string(monitor), "varnet");
    processes.host = std::move(host.process);
    if (!host.window) {
        // Without its host the renderer would cover the desktop icons.
        endProcesses(monitor);
        Stored(monitor) = md;
        publish(monitor);
        return;
    }
    md.varnetHandle = ToId(host.window);
    const HWND parent = MorvaneUnt::PinToWall(host.window);
    md.parentHandle = ToId(parent);
    SetHWNDToMonitor(host.window, parent, monitor);
    ShowWindow(host.window, SW_SHOW);
    KUtils::hotsleep(0);

    const std::string parameters = RendererArgs::ForEngine({.engineWindow = ToId(m_mainWindow),
                                                            .dataFolder = uCfg::AppDataPath,
                                                            .themeFolder = md.path,
                                                            .monitor = monitor,
                                                            .debug = uCfg::G_IsDebugMode,
                                                            .hostWindow = md.varnetHandle,
                                                            .width = width,
                                                            .height = height});
    auto renderer = MorvaneUnt::RunCore(KPath::AppPath + "Quellon\\Quellon.exe", parameters, "quellon");
    if (!renderer.window)
        renderer.window = announcedWindowOf(renderer.processId);
    md.handle = ToId(renderer.window);
    processes.renderer = std::move(renderer.process);
    processes.rendererId = processes.renderer ? renderer.processId : 0;
    processes.suspended = false;
    Stored(monitor) = md;
    publish(monitor);
    if (m_frozen)
        freezeTheme(monitor, true);
}

void ThemePlayer::rendererAnnounced(HWND window) {
    if (!window || !IsWindow(window))
        return;
    m_announced = window;
    for (int m = 0; m < uCfg::kMonitorCount; ++m) {
        if (ownsRenderer(m, window) && ToHwnd(Stored(m).handle) != window) {
            Stored(m).handle = ToId(window);
            publish(m);
        }
    }
}

HWND ThemePlayer::announcedWindowOf(DWORD processId) const {
    DWORD owner = 0;
    if (m_announced && IsWindow(m_announced))
        GetWindowThreadProcessId(m_announced, &owner);
    return processId != 0 && owner == processId ? m_announced : nullptr;
}

void ThemePlayer::finishLoad() {
    m_isLoadingTheme = false;
    KUtils::hotsleep(0);
    if (m_callbacks.loadEnded)
        m_callbacks.loadEnded();
}

std::optional<uCfg::TMonitorThemeData> ThemePlayer::recordForFolder(std::string_view folder, int monitor) {
    const auto full = uCfg::ExistingThemeFolder(folder);
    if (!full) {
        KDebug::klog("aPath not exists:" + kStrings::Trim(folder));
        return std::nullopt;
    }
    return recordOf(*full, monitor);
}

uCfg::TMonitorThemeData ThemePlayer::recordOf(const std::string& folder, int monitor) {
    uCfg::TMonitorThemeData md = uCfg::getThemeDataFromPath(folder);
    md.path = folder;
    md.kind = "xmv";
    md.monitorIndex = monitor;
    return md;
}

// The folder was found a moment ago. A playing renderer needs nothing but the folder, so neither
// theme.json nor the monitors are looked at unless the renderer has to start.
void ThemePlayer::loadFolder(const std::string& folder, int monitor) {
    play(monitor, folder, [&]() -> RecordToStart {
        if (monitor >= MonitorCount())
            return std::nullopt;
        return recordOf(folder, monitor);
    });
}

void ThemePlayer::LoadTheme(std::string_view folder, int monitor, bool /*fully*/) {
    if (m_isLoadingTheme)
        return;
    if (monitor < 0 || monitor >= MonitorCount())
        monitor = 0;
    const auto full = uCfg::ExistingThemeFolder(folder);
    if (!full) {
        KDebug::klog("aPath not exists:" + kStrings::Trim(folder));
        return;
    }
    loadFolder(*full, monitor);
    monitorsChanged();
}

void ThemePlayer::SetTheme(std::string_view folder, int monitor, bool fully) {
    if (m_isLoadingTheme)
        return;
    const int mode = uCfg::MultiMonitorMode;
    if (mode != 0 || monitor < 0 || monitor >= MonitorCount())
        monitor = 0;
    auto md = recordForFolder(folder, monitor);
    if (!md)
        return;
    closeEveryMonitorWhenModeChanged();
    switch (mode) {
    case 0:
        LoadTheme(*md, fully);
        break;
    case 1:
        for (int m = 0; m < MonitorCount(); ++m) {
            md->monitorIndex = m;
            ClearWindows(*md);
            LoadTheme(*md, false);
        }
        break;
    case kStretchedMode:
        LoadTheme(*md, false);
        for (int m = 1; m < MonitorCount(); ++m)
            CloseThemeByMonIndex(m);
        break;
    default:
        break;
    }
    monitorsChanged();
}

void ThemePlayer::LoadThemeFromStr(std::string_view text, bool /*fully*/) {
    if (m_isLoadingTheme)
        return;
    const auto target = ThemeText::Parse(text, [] { return MonitorCount(); });
    if (const auto folder = uCfg::ExistingThemeFolder(target.nameOrFolder)) {
        loadFolder(*folder, target.monitor);
        monitorsChanged();
    }
}

void ThemePlayer::LoadAllMonitorsTheme() {
    if (m_isLoadingTheme)
        return;
    closeEveryMonitorWhenModeChanged();
    const int count = MonitorCount();
    switch (uCfg::MultiMonitorMode) {
    case 0:
        for (int m = 0; m < count; ++m)
            LoadTheme(Stored(m), false);
        break;
    case 1: {
        uCfg::TMonitorThemeData md = Stored(0);
        for (int m = 0; m < count; ++m) {
            md.monitorIndex = m;
            ClearWindows(md);
            LoadTheme(md, false);
        }
        break;
    }
    case kStretchedMode:
        LoadTheme(Stored(0), false);
        for (int m = 1; m < count; ++m)
            CloseThemeByMonIndex(m);
        break;
    default:
        break;
    }
}

void ThemePlayer::closeEveryMonitorWhenModeChanged() {
    // A renderer kept across a change of mode would keep its old size and monitor.
    if (m_playedMode && *m_playedMode != uCfg::MultiMonitorMode) {
        for (int m = 0; m < uCfg::kMonitorCount; ++m) {
            endProcesses(m);
            ClearWindows(Stored(m));
            publish(m);
        }
    }
    m_playedMode = uCfg::MultiMonitorMode;
}

void ThemePlayer::LoadThemeByMonIndex(int monitor) {
    if (m_isLoadingTheme)
        return;
    LoadTheme(uLib::getMonitorThemeData(monitor), false);
}

void ThemePlayer::CloseThemeByMonIndex(int monitor) {
    if (monitor < 0 || monitor >= MonitorCount())
        return;
    const uCfg::TMonitorThemeData record = Stored(monitor);
    if (uLib::eq(record.kind, "web")) {
        if (Win::KMonitor::MonitorCount() == 1) {
            Win::KSystem::KillAppByExeName("pelliton.exe", true);
        } else {
            Win::KSystem::SendCopyDataMsgByHWNDWithin(ToHwnd(record.backgroundHandle), "close",
                                                      kFarewellTimeoutMs);
            KUtils::hotsleep(100);
        }
    }
    auto& processes = m_processes[static_cast<std::size_t>(monitor)];
    EndProcess(processes.host);
    if (record.backgroundHandle)
        Win::KSystem::KillAppByHandle(ToHwnd(record.backgroundHandle));
    endProcesses(monitor);

    uCfg::TMonitorThemeData cleared;
    cleared.monitorIndex = monitor;
    Stored(monitor) = cleared;
    publish(monitor);
    monitorsChanged();
}

void ThemePlayer::monitorsChanged() {
    if (m_callbacks.monitorsChanged)
        m_callbacks.monitorsChanged();
    else
        uCfg::SaveAllMonitorTheme();
}

void ThemePlayer::endProcesses(int monitor) {
    auto& processes = m_processes[static_cast<std::size_t>(monitor)];
    EndProcess(processes.host);
    EndProcess(processes.renderer);
    // The renderer has ended, so a send still waiting for it returns and the queue can stop.
    processes.commands.reset();
    processes.rendererId = 0;
    processes.suspended = false;
}

void ThemePlayer::FreezeAllTheme(bool freeze) {
    if (uCfg::isAppExiting)
        freeze = false;
    m_frozen = freeze;
    for (int m = 0; m < uCfg::kMonitorCount; ++m)
        freezeTheme(m, freeze);
}

void ThemePlayer::freezeTheme(int monitor, bool freeze) {
    auto& processes = m_processes[static_cast<std::size_t>(monitor)];
    // Suspensions are counted by the system: only a change is passed on.
    if (!processes.renderer || processes.suspended == freeze)
        return;
    const bool done = freeze ? Win::KSystem::DoSuspendProcess(processes.rendererId)
                             : Win::KSystem::DoResumeProcess(processes.rendererId);
    if (done)
        processes.suspended = freeze;
}

void ThemePlayer::EndAll() {
    FreezeAllTheme(false);
    for (int m = 0; m < uCfg::kMonitorCount; ++m) {
        const HWND renderer = ToHwnd(Stored(m).handle);
        if (renderer && ownsRenderer(m, renderer))
            sendToRenderer(m, "save"); // after the commands still queued for it
    }
    // A hung renderer must not keep the engine from ending.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFarewellTimeoutMs);
    for (auto& processes : m_processes)
        if (processes.commands)
            processes.commands->waitIdleUntil(deadline);
    KUtils::hotsleep(100);
    for (int m = 0; m < uCfg::kMonitorCount; ++m) {
        endProcesses(m);
        ClearWindows(Stored(m));
        publish(m);
    }
    // Hosts left behind by an earlier engine that did not end in order.
    Win::KSystem::KillAppByExeName("varnet.exe", true);
}

void ThemePlayer::SetHWNDToMonitor(HWND window, HWND parent, int monitor) {
    if (!window)
        return;
    if (uCfg::MultiMonitorMode == kStretchedMode)
        monitor = -1;
    const kit::Rect bounds =
        monitor < 0 ? Win::KMonitor::GetAllMonitoerRect() : Win::KMonitor::GetMonitorRect(monitor);
    POINT origin{bounds.left, bounds.top};
    if (parent)
        ScreenToClient(parent, &origin);
    MoveWindow(window, origin.x, origin.y, bounds.width(), bounds.height(), TRUE);
}

} // namespace Lumivo
