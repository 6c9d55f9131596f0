// Plays one theme per monitor behind the desktop icons: a host window per monitor, pinned into the
// desktop layer, with the renderer embedded in it; the handles go to uCfg::MonitorThemeArray.
// Every process it starts is kept by handle, so it can be ended (or suspended) exactly, also when
// its window never appeared. Main thread only, except rendererWindow().
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/uCfg.h"
#include "shared/win/SerialWorker.h"
#include "base/win/UniqueHandle.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Lumivo {

class ThemePlayer {
public:
    struct Callbacks {
        std::function<void()> loadStarted; // a theme load begins: the task bar shows "loading"
        std::function<void()> loadEnded;   // it ended, successfully or not
        // The monitor table changed and is to be saved; the owner saves it when it suits (after
        // the command at hand). Without it the table is saved at once.
        std::function<void()> monitorsChanged;
    };

    ThemePlayer(HWND mainWindow, Callbacks callbacks);
    // Ends whatever EndAll has not ended.
    ~ThemePlayer();
    ThemePlayer(const ThemePlayer&) = delete;
    ThemePlayer& operator=(const ThemePlayer&) = delete;

    bool isLoadingTheme() const { return m_isLoadingTheme; }

    // The core road: plays the record on its monitor. `fully` has no effect. A live renderer is
    // told to load the theme, also while suspended: it reads its commands in order once resumed.
    void LoadTheme(const uCfg::TMonitorThemeData& md, bool fully);
    // The theme of a folder (or a name below the themes folder) on one monitor; the table changes.
    void LoadTheme(std::string_view folder, int monitor, bool fully);
    // Like LoadTheme, but following uCfg::MultiMonitorMode.
    void SetTheme(std::string_view folder, int monitor, bool fully);
    // "[monitor|]folder or name".
    void LoadThemeFromStr(std::string_view text, bool fully);
    void LoadAllMonitorsTheme();
    void LoadThemeByMonIndex(int monitor);
    void CloseThemeByMonIndex(int monitor);

    // Suspends (true) or resumes every renderer process; a renderer started later follows the
    // last request. Repeating a request changes nothing. Always resumes once uCfg::isAppExiting.
    void FreezeAllTheme(bool freeze);

    // The exit: resumes everything, tells the renderers to "save", and ends every host and
    // renderer process, waiting (bounded) until they are gone.
    void EndAll();

    // Moves the window over the monitor (-1: all monitors), in the parent's client coordinates.
    static void SetHWNDToMonitor(HWND window, HWND parent, int monitor);

    // A renderer named its window ("CoreHandle"). Taken as a monitor's renderer window when it
    // belongs to the renderer process started for that monitor, also when that process's
    // search is still running or found nothing.
    void rendererAnnounced(HWND window);

    // The renderer window of a monitor as last published; any thread.
    HWND rendererWindow(int monitor) const;

private:
    // The processes this player started for one monitor.
    struct MonitorProcesses {
        Win::UniqueKernelHandle host;
        Win::UniqueKernelHandle renderer;
        DWORD rendererId = 0;
        bool suspended = false;
        // The renderer's one path for commands, in the order given. Each send waits until the
        // renderer has handled it, however long it stays suspended: a time-out would drop it.
        std::unique_ptr<Win::SerialWorker> commands;
    };

    std::optional<uCfg::TMonitorThemeData> recordForFolder(std::string_view folder, int monitor);
    static uCfg::TMonitorThemeData recordOf(const std::string& folder, int monitor);
    void loadFolder(const std::string& folder, int monitor);
    // The record a monitor's renderer starts with; nothing: it does not start.
    using RecordToStart = std::optional<uCfg::TMonitorThemeData>;
    void play(int monitor, const std::string& folder, const std::function<RecordToStart()>& record);
    bool liveRenderer(int monitor) const;
    bool ownsRenderer(int monitor, HWND window) const;
    void startCore(uCfg::TMonitorThemeData md);
    void endProcesses(int monitor);
    void freezeTheme(int monitor, bool freeze);
    void sendToRenderer(int monitor, std::string command);
    void finishLoad();
    void publish(int monitor);
    void closeEveryMonitorWhenModeChanged();
    void monitorsChanged();
    HWND announcedWindowOf(DWORD processId) const;

    HWND m_mainWindow;
    Callbacks m_callbacks;
    bool m_isLoadingTheme = false;
    bool m_frozen = false;
    HWND m_announced = nullptr; // the last window a renderer named, also while its search runs
    std::optional<int> m_playedMode; // the multi-monitor mode of the last replay of every monitor
    std::array<MonitorProcesses, uCfg::kMonitorCount> m_processes;
    std::array<std::atomic<HWND>, uCfg::kMonitorCount> m_rendererWindows{};
};

} // namespace Lumivo
