#include "engine/win/FrmLMVMain.h"

#include "engine/win/CheckUpdateWindow.h"
#include "shared/FileIO.h"
#include "engine/FrmAboutFmx.h"
#include "engine/FrmPreferences.h"
#include "workshop/win/GalleryUploadWindow.h"
#include "base/KDebug.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/KUtils.h"
#include "shared/KVersion.h"
#include "engine/manager/win/ManagerWindow.h"
#include "engine/win/MouseEventThread.h"
#include "engine/win/PreferencesHostWin.h"
#include "shared/RendererArgs.h"
#include "shared/ServiceHosts.h"
#include "engine/ThemeText.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"
#include "shared/uLib.h"
#include "shared/win/ChildJob.h"
#include "shared/win/CopyData.h"
#include "shared/win/KBass.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KShell.h"
#include "shared/win/KSteam.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"
#include "base/win/WideText.h"

#include <wtsapi32.h>

namespace Lumivo {

namespace {

constexpr UINT kRunQueuedMessage = WM_APP + 2;
constexpr UINT kToggleIconsMessage = WM_APP + 3;
constexpr UINT kFindDesktopMessage = WM_APP + 4;

constexpr UINT kResumeDelayMs = 3000;
constexpr UINT kMemIntervalMs = 1000;
constexpr UINT kTransTbIntervalMs = 100;
// How long the task bar keeps its "loading" look after a theme load or the renderer's hello.
constexpr UINT kLoadingShownMs = 500;
// How long after a theme change the monitor table is saved: well after the renderer has the
// command, and once for a burst of changes.
constexpr UINT kSaveMonitorsDelayMs = 50;
// A program reading settings.ini at that moment makes the save fail; it is tried again, so many
// times at most, until the next change.
constexpr int kSaveMonitorsTries = 20;
constexpr SIZE_T kWorkingSetBytes = 11184810;

constexpr WPARAM kSessionLocked = 7;         // WTS_SESSION_LOCK
constexpr WPARAM kSessionUnlocked = 8;       // WTS_SESSION_UNLOCK
constexpr WPARAM kResumedAutomatically = 18; // PBT_APMRESUMEAUTOMATIC

} // namespace

std::unique_ptr<TfrmLMVMain> TfrmLMVMain::create(HINSTANCE instance, const std::vector<std::string>& arguments,
                                                 const KitServices& kit) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &kit::win32::objectWindowProc<TfrmLMVMain>;
    wc.hInstance = instance;
    wc.lpszClassName = kMainWindowClass;
    RegisterClassW(&wc);
    // A real top-level window (not message-only), hidden and without size, so FindWindow finds it.
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kMainWindowClass, L"Lumivo", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, instance, nullptr);
    if (!window)
        return nullptr;
    std::unique_ptr<TfrmLMVMain> form(new TfrmLMVMain(window, kit));
    kit::win32::attachWindowOwner(window, form.get());
    form->FormCreate(arguments);
    return form;
}

TfrmLMVMain::TfrmLMVMain(HWND window, const KitServices& kit)
    : m_window(window), m_kit(kit),
      m_player(std::make_unique<ThemePlayer>(window, ThemePlayer::Callbacks{[this] { themeLoadStarted(); },
                                                                            [this] { themeLoadEnded(); },
                                                                            [this] { saveMonitorsSoon(); }})),
      m_galleryUpload(std::make_unique<GalleryUploadWindow>(m_kit.forms, ServiceHosts::Current().gallery,
                                                            FileIO::WithTrailingDelimiter(KPath::TempPath))),
      tray(window, kTrayIconId, kTrayMessage) {
    setUpTimers();
}

// Intervals and handlers; each ticks once started.
void TfrmLMVMain::setUpTimers() {
    tmResume.setInterval(kResumeDelayMs);
    tmResume.onTimer = [this] {
        tmResume.stop();
        Win::KBass::ReloadBassSpect();
    };
    tmMem.setInterval(kMemIntervalMs);
    tmMem.onTimer = [] {
        if (!uCfg::IsHighPerformanceMode)
            SetProcessWorkingSetSize(GetCurrentProcess(), kWorkingSetBytes, kWorkingSetBytes);
    };
    tmTransTb.setInterval(kTransTbIntervalMs);
    tmTransTb.onTimer = [this] { applyTaskbarAccent(); };
    tmLoadingShown.setInterval(kLoadingShownMs);
    tmLoadingShown.onTimer = [this] {
        tmLoadingShown.stop();
        isTaskbarOnThemeLoading = false;
    };
    tmSaveMonitors.setInterval(kSaveMonitorsDelayMs);
    tmSaveMonitors.onTimer = [this] { saveMonitors(); };
    setUpUpdateCheck();
}

TfrmLMVMain::~TfrmLMVMain() {
    // The message loop can end without the exit path (a WM_QUIT from outside): nothing this
    // engine started may outlive it.
    try {
        exitApp();
    } catch (...) {
        KDebug::klog("exit failed");
    }
    met.reset();
    if (m_window) {
        kit::win32::detachWindowOwner(m_window);
        DestroyWindow(m_window);
    }
}

void TfrmLMVMain::FormCreate(const std::vector<std::string>& arguments) {
    const std::string icon = uCfg::ResPath + "Images\\tray.ico";
    if (FileIO::FileExists(icon))
        tray.loadIconFile(icon);
    buildMenu();
    refreshLang();
    tray.show();
    m_pause.pauseWhenFullscreen = uCfg::isPauseWhenFullscreeApp;
    // Locking the session pauses the themes like the tray's "Pause".
    WTSRegisterSessionNotification(m_window, NOTIFY_FOR_THIS_SESSION);
    MorvaneUnt::findDesktopWnd();
    met = std::make_unique<TMouseEventThread>(
        [this](int monitor) { return m_player->rendererWindow(monitor); }, m_window, kToggleIconsMessage,
        kFindDesktopMessage, uCfg::isDblClickDesktopShowHideIcons);
    met->setIconArea(MorvaneUnt::SysListView32Handle, MorvaneUnt::SHELLDLL_DefViewHandle);
    try {
        HandleCMDLineOnCreate(arguments);
    } catch (...) {
        // A theme that cannot be taken from the command line leaves the stored ones.
    }
    enqueue([this] { start(); });
}

void TfrmLMVMain::buildMenu() {
    TrayMenuActions actions;
    actions.selectWallpaper = [this] { openManager(ManagerTab::Installed); };
    actions.createWallpaper = [this] { enqueue([this] { openDesigner(""); }); };
    actions.editWallpaper = [this] {
        enqueue([this] { openDesigner("\"edittheme:" + uCfg::MonitorThemeArray[0].path + "\""); });
    };
    actions.downloadWallpaper = [this] { openManager(ManagerTab::WorkShop); };
    actions.pause = [this] {
        enqueue([this] {
            m_pause.userPaused = !m_pause.userPaused;
            applyPause();
        });
    };
    actions.preferences = [this] { openPreferences(); };
    actions.checkUpdate = [this] { checkUpdate(false); };
    actions.about = [this] { openAbout(); };
    actions.refresh = [this] { enqueue([this] { refreshAll(); }); };
    actions.reload = [this] {
        enqueue([this] {
            isReloading = true;
            exitApp();
        });
    };
    actions.exit = [this] { enqueue([this] { exitApp(); }); };
    actions.isPaused = [this] { return m_pause.userPaused; };
    BuildTrayMenu(pm, std::move(actions));

    tray.onDoubleClick = [this] { pm.menu().invoke(miChangeTheme); };
    tray.onLeftDown = [this] { Win::KSystem::ForceForegroundWindow(m_window); };
    tray.onContextMenu = [this](POINT at) { pm.popup(m_window, at); };
}

void TfrmLMVMain::refreshLang() {
    const std::string title = kStrings::Trim(KLang::lang("Lumivo", "Lang") + " " + KVersion::GetThisAppVersion());
    SetWindowTextW(m_window, Win::toWide(title).c_str());
    tray.setTip(title);
    TranslateTrayMenu(pm.menu());
    if (m_manager)
        m_manager->manager().RefreshLang();
    refreshPreferencesLang();
}

void TfrmLMVMain::HandleCMDLineOnCreate(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return;
    const auto text = ThemeText::FromArgument(arguments.front());
    if (!text)
        return;
    const auto target = ThemeText::Parse(*text, std::min(Win::KMonitor::MonitorCount(), uCfg::kMonitorCount));
    if (target.nameOrFolder.empty())
        return;
    const std::string folder = uCfg::getThemeFullPath(target.nameOrFolder);
    if (!FileIO::IsAbsolutePath(folder) || !FileIO::DirectoryExists(folder))
        return;
    uCfg::TMonitorThemeData record = uCfg::getThemeDataFromPath(folder);
    record.monitorIndex = target.monitor;
    uCfg::MonitorThemeArray[static_cast<std::size_t>(target.monitor)] = record;
    uCfg::SaveAllMonitorTheme();
}

// The rest of the start, run from the message loop so that the window already answers.
void TfrmLMVMain::start() {
    m_player->LoadAllMonitorsTheme();
    startWatcher();
    Win::KSystem::ExcludeWindowFromTaskList(m_window);
    tmMem.start();
    tmu.start();
    if (uCfg::isFirstRun) {
        uCfg::isFirstRun = false;
        KSettingIni::setsetting("Root", "isFirstRun", false, true, false);
        // The first theme played must still be there at the next start.
        uCfg::SaveAllMonitorTheme();
        openManager(ManagerTab::Installed);
    }
    KUtils::hotsleep(0);
    if (uCfg::TranslucentTaskbarStyle > 0)
        tmTransTb.start();
}

void TfrmLMVMain::startWatcher() {
    Win::KSystem::KillAppByExeName("fendrix.exe", true);
    if (uCfg::isPauseWhenFullscreeApp)
        Win::ChildJob::RunExe(uCfg::ResPath + "Lib\\Fendrix.exe",
                              std::to_string(reinterpret_cast<std::uintptr_t>(m_window)), SW_HIDE);
}

LRESULT TfrmLMVMain::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isCloseing)
        return DefWindowProcW(m_window, message, wParam, lParam);
    if (tray.handleMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_COPYDATA:
        onCopyData(lParam);
        return TRUE;
    case kFullscreenMessage:
        // Kept whatever the option says, so turning the option on later acts on the truth.
        m_pause.fullscreenPresent = wParam != 0;
        applyPause();
        return 0;
    case WM_WTSSESSION_CHANGE:
        if (wParam == kSessionLocked || wParam == kSessionUnlocked) {
            m_pause.sessionLocked = wParam == kSessionLocked;
            applyPause();
        }
        break;
    case WM_POWERBROADCAST:
        if (wParam == kResumedAutomatically)
            tmResume.start();
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && pm.menu().invoke(LOWORD(wParam)))
            return 0;
        break;
    case kRunQueuedMessage:
        runQueued();
        return 0;
    case kToggleIconsMessage:
        MorvaneUnt::ShowHideDeskIcon();
        return 0;
    case kFindDesktopMessage:
        MorvaneUnt::findDesktopWnd();
        met->setIconArea(MorvaneUnt::SysListView32Handle, MorvaneUnt::SHELLDLL_DefViewHandle);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            exitWhenIdle();
        return 0;
    case WM_CLOSE:
        exitWhenIdle();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TfrmLMVMain::onCopyData(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (!command)
        return;
    const std::string& word = command->word;
    if (kStrings::eq(word, "CoreHandle")) {
        tmLoadingShown.start();
        if (const auto window = RendererArgs::AnnouncedWindow(command->param))
            m_player->rendererAnnounced(reinterpret_cast<HWND>(*window));
        return;
    }
    if (kStrings::eq(word, "ItemPackageInstalled")) {
        if (m_manager)
            m_manager->manager().miRefreshClick();
        return;
    }
    if (kStrings::eq(word, "refresh") || kStrings::eq(word, "reload") || kStrings::eq(word, "loadtheme") ||
        kStrings::eq(word, "debugtheme") || kStrings::eq(word, "fullyloadtheme")) {
        // The sender returns at once; the command runs after the ones before it.
        enqueue([this, word, param = command->param] { DoCmd(word, param); });
    }
}

void TfrmLMVMain::DoCmd(std::string_view word, std::string_view param) {
    if (kStrings::eq(word, "refresh")) {
        const std::string monitor = kStrings::Trim(param);
        if (monitor.empty())
            refreshAll();
        else
            m_player->LoadThemeByMonIndex(kStrings::kstrtoint(monitor, 0));
    } else if (kStrings::eq(word, "reload")) {
        isReloading = true;
        exitApp();
    } else if (kStrings::eq(word, "loadtheme") || kStrings::eq(word, "debugtheme")) {
        m_player->LoadThemeFromStr(param, false);
    } else if (kStrings::eq(word, "fullyloadtheme")) {
        m_player->LoadThemeFromStr(param, true);
    }
}

void TfrmLMVMain::enqueue(std::function<void()> command) {
    m_commands.push_back(std::move(command));
    PostMessageW(m_window, kRunQueuedMessage, 0, 0);
}

// One command at a time: a command that waits with message processing (a theme load does)
// must not let a later one run inside it.
void TfrmLMVMain::runQueued() {
    if (m_runningCommand || m_commands.empty())
        return;
    auto command = std::move(m_commands.front());
    m_commands.pop_front();
    m_runningCommand = true;
    try {
        command();
    } catch (...) {
        KDebug::klog("command failed");
    }
    m_runningCommand = false;
    if (!m_commands.empty() && !isCloseing)
        PostMessageW(m_window, kRunQueuedMessage, 0, 0);
}

void TfrmLMVMain::applyTaskbarAccent() {
    const int style = uCfg::TranslucentTaskbarStyle;
    if (style < 1) {
        tmTransTb.stop();
        return;
    }
    Win::KShell::TAccentState state;
    if (style == 1 || isTaskbarOnThemeLoading)
        state = Win::KShell::ACCENT_ENABLE_TRANSPARENTGRADIENT;
    else if (style == 2)
        state = Win::KShell::ACCENT_ENABLE_BLURBEHIND;
    else
        return;
    Win::KShell::KSetWindowBlur(MorvaneUnt::taskbarHd, state);
    Win::KShell::KSetWindowBlur(MorvaneUnt::SecondaryTaskbarHd, state);
}

void TfrmLMVMain::themeLoadStarted() {
    tmLoadingShown.stop();
    isTaskbarOnThemeLoading = true;
    // Pinning looked the desktop's windows up again.
    met->setIconArea(MorvaneUnt::SysListView32Handle, MorvaneUnt::SHELLDLL_DefViewHandle);
}

void TfrmLMVMain::themeLoadEnded() {
    met->setIconArea(MorvaneUnt::SysListView32Handle, MorvaneUnt::SHELLDLL_DefViewHandle);
    tmLoadingShown.start();
}

// Not restarted by a later change, so a stream of changes still saves.
void TfrmLMVMain::saveMonitorsSoon() {
    m_saveMonitorsTriesLeft = kSaveMonitorsTries;
    if (!tmSaveMonitors.isEnabled())
        tmSaveMonitors.start();
}

void TfrmLMVMain::saveMonitors() {
    tmSaveMonitors.stop();
    if (!uCfg::SaveAllMonitorTheme() && --m_saveMonitorsTriesLeft > 0)
        tmSaveMonitors.start();
}

void TfrmLMVMain::applyPause() {
    m_pause.pauseWhenFullscreen = uCfg::isPauseWhenFullscreeApp;
    m_player->FreezeAllTheme(m_pause.frozen());
}

// Through the shell, outside the engine's job: the designer is the user's and outlives the engine.
void TfrmLMVMain::openDesigner(std::string_view parameters) {
    Win::KSystem::RunExe(KPath::AppPath + "Tessary.exe", parameters, SW_SHOWNORMAL);
}

void TfrmLMVMain::openManager(ManagerTab tab) {
    if (isCloseing)
        return;
    if (!m_manager) {
        m_manager = std::make_unique<ManagerWindow>(m_kit, managerEngine());
        // Freed once closed, so the next opening scans afresh; a reopening in between keeps it.
        m_manager->onClosed = [this] {
            m_kit.forms.dispatcher.post([this] {
                if (m_manager && !m_manager->manager().form().isVisible())
                    m_manager.reset();
            });
        };
    }
    m_manager->open(tab);
}

ManagerHostWin::Engine TfrmLMVMain::managerEngine() {
    return {*m_player, [this](std::function<void()> command) { enqueue(std::move(command)); },
            [this] { pm.menu().invoke(miCreateWallpaper); }, [this] { pm.menu().invoke(miDownloadMoreThemes); },
            *m_galleryUpload, m_stoppedDownloads};
}

void TfrmLMVMain::refreshAll() {
    Win::KBass::ReloadBassSpect();
    m_player->LoadAllMonitorsTheme();
}

// A close request that arrives while a command waits with message processing (a theme load)
// runs after it, so the command never goes on over ended processes.
void TfrmLMVMain::exitWhenIdle() {
    if (m_runningCommand)
        enqueue([this] { exitApp(); });
    else
        exitApp();
}

// Before the dispatcher goes: a start-up still running is waited for, and its report dropped.
void TfrmLMVMain::shutDownSteam() {
    try {
        KSteam::SteamShutdown();
    } catch (...) {
        KDebug::klog("Steam shut-down failed");
    }
}

void TfrmLMVMain::exitApp() {
    if (isCloseing)
        return;
    isCloseing = true;
    // The next start, a reload too, plays what the table says.
    if (tmSaveMonitors.isEnabled())
        saveMonitors();
    // The window takes no message from now on; its timers tick no more either.
    for (kit::Timer* timer : {&tmResume, &tmMem, &tmTransTb, &tmLoadingShown})
        timer->stop();
    uCfg::isAppExiting = true;
    m_pause.exiting = true;
    // First, before the slower steps: a run still uploading stops at its next step; its worker is
    // joined when the window goes.
    m_galleryUpload->close();
    // Whatever the update server does, its worker then ends at once and is joined without a wait.
    if (m_checkUpdate)
        m_checkUpdate->stopTransfers();
    tray.hide();
    uLib::HideAllVarnet();
    Win::KSystem::KillAppByExeName("fendrix.exe", true);
    m_pause.fullscreenPresent = false;
    met.reset();
    if (m_manager)
        m_manager->hide();
    closePreferencesWindows();
    m_player->EndAll();
    if (isReloading) {
        // Outside the engine's job, or the new instance would end with this one.
        Win::KSystem::RunExe(KPath::AppExeFilePath, "reload", SW_SHOWNORMAL);
        KUtils::hotsleep(0);
    }
    Win::KSystem::KillAppByExeName(kWorkshopHelperExe, true);
    shutDownSteam();
    WTSUnRegisterSessionNotification(m_window);
    PostQuitMessage(0);
}

} // namespace Lumivo
