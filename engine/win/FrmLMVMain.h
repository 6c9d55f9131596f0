// The engine's main window: hidden, of class "TfrmLMVMain" so other programs find it. It owns the
// tray icon and its menu, takes text commands by WM_COPYDATA, the fullscreen watcher's message and
// the power and session notifications, runs the engine's timers, and plays the themes through
// its ThemePlayer. Commands and menu actions run one at a time in the order they came. It opens
// the theme manager, made on first use and kept until the engine ends.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/manager/FrmManageThemes.h"
#include "engine/manager/win/ManagerHostWin.h"
#include "engine/PauseState.h"
#include "engine/win/ThemePlayer.h"
#include "engine/win/TrayMenu.h"
#include "kit/time/Timer.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "kit/win32/PopupMenu.h"
#include "kit/win32/TrayIcon.h"
#include "kit/win32/WindowProcedure.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumivo {

class CheckUpdateWindow;
class GalleryUploadWindow;
class ManagerWindow;
class PreferencesHostWin;
class TFrmAboutFmx;
class TFrmPreferences;
class TMouseEventThread;

inline constexpr wchar_t kMainWindowClass[] = L"TfrmLMVMain";
// From the fullscreen watcher: wParam non-zero while a fullscreen program is present.
inline constexpr UINT kFullscreenMessage = 0x2340;
// The tray icon's notifications: wParam the icon's id, lParam the mouse message.
inline constexpr UINT kTrayMessage = WM_APP + 1;
inline constexpr UINT kTrayIconId = 1;

// The kit's services the engine's windows share: made in the program's main function in the
// order kit/Kit.h gives, they outlive the main window.
struct KitServices {
    kit::FormServices& forms;
    kit::TimerService& timers;
    kit::Dialogs& dialogs;
};

class TfrmLMVMain {
public:
    // Creates the hidden window, the tray icon, the mouse thread and the timers, takes the
    // command line's theme and queues the start: play every monitor, start the watcher.
    static std::unique_ptr<TfrmLMVMain> create(HINSTANCE instance, const std::vector<std::string>& arguments,
                                               const KitServices& kit);
    // Runs the exit path when nothing has run it yet, however the message loop ended.
    ~TfrmLMVMain();
    TfrmLMVMain(const TfrmLMVMain&) = delete;
    TfrmLMVMain& operator=(const TfrmLMVMain&) = delete;

    HWND handle() const { return m_window; }
    ThemePlayer& player() { return *m_player; }

    // The command dispatcher: "refresh", "reload", "loadtheme", "debugtheme", "fullyloadtheme".
    void DoCmd(std::string_view word, std::string_view param);

    // The theme manager on that tab, made on first use: in the foreground, restored, in front.
    void openManager(ManagerTab tab);
    // The preferences and about windows, made when not open (FrmLMVMainPreferences.cpp).
    void openPreferences();
    void openAbout();
    // The update check (FrmLMVMainUpdate.cpp): silent, it shows a window only for a new version.
    void checkUpdate(bool silent);

private:
    TfrmLMVMain(HWND window, const KitServices& kit);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Owner>
    friend LRESULT CALLBACK kit::win32::objectWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;

    void FormCreate(const std::vector<std::string>& arguments);
    void refreshLang();
    void buildMenu();
    void HandleCMDLineOnCreate(const std::vector<std::string>& arguments);
    void start();

    void setUpTimers();
    void onCopyData(LPARAM lParam);
    void enqueue(std::function<void()> command);
    void runQueued();

    void applyPause();
    void openDesigner(std::string_view parameters);
    ManagerHostWin::Engine managerEngine();
    void refreshAll();
    void startWatcher();
    void applyTaskbarAccent();
    void themeLoadStarted();
    void themeLoadEnded();
    void saveMonitorsSoon();
    void saveMonitors();
    void exitWhenIdle();
    void shutDownSteam();
    void exitApp();

    HWND m_window;
    KitServices m_kit; // before the timers on it
    kit::Timer tmResume{m_kit.timers};
    kit::Timer tmMem{m_kit.timers};
    kit::Timer tmTransTb{m_kit.timers};
    kit::Timer tmLoadingShown{m_kit.timers};
    kit::Timer tmSaveMonitors{m_kit.timers}; // a changed monitor table, saved off the command's road
    int m_saveMonitorsTriesLeft = 0;
    std::unique_ptr<ThemePlayer> m_player;
    std::unique_ptr<GalleryUploadWindow> m_galleryUpload; // made at once; its window on first use
    Win::StoppedDownloads m_stoppedDownloads;             // outlives the managers that cancel them
    std::unique_ptr<ManagerWindow> m_manager; // after the player and the upload window it uses
    std::unique_ptr<TMouseEventThread> met;
    kit::win32::TrayIcon tray;
    kit::win32::PopupMenu pm;
    PauseState m_pause;
    std::deque<std::function<void()>> m_commands;
    bool m_runningCommand = false;
    bool isCloseing = false;
    bool isReloading = false;
    bool isTaskbarOnThemeLoading = false;

    // The update check (FrmLMVMainUpdate.cpp): tmu runs it silently once, soon after the start;
    // its window is made when a check needs it.
    void setUpUpdateCheck();
    kit::Timer tmu{m_kit.timers};
    std::unique_ptr<CheckUpdateWindow> m_checkUpdate;

    // The preferences and about windows (FrmLMVMainPreferences.cpp): each exists while it is
    // open, freed once closed.
    PreferencesHostWin& formsHost();
    void refreshPreferencesLang();
    void closePreferencesWindows();
    void applyTaskbarStyle(int style);
    void setPauseWhenFullscreen(bool on);
    std::unique_ptr<PreferencesHostWin> m_formsHost;
    std::unique_ptr<TFrmPreferences> FrmPreferences; // after the host it uses
    std::unique_ptr<TFrmAboutFmx> FrmAboutFmx;
};

} // namespace Lumivo
