// Whole-program tests of the engine: a staged portable program folder (the engine, the host, the
// renderer and watcher stand-ins, AppData with its themes) and the started engine.
//
//   EngineInstall install;                     // with a theme "Default"
//   install.addTheme("Sea");
//   install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Sea\r\n");
//   EngineProcess engine(install);
//   HWND main = engine.waitMainWindow();
//   auto start = install.waitForRenderer(Event("parent"));
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/RecorderFixture.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace EngineFixture {

using Json = nlohmann::json;
using RecorderFixture::Match;

inline constexpr int kWaitMs = 15000;

class EngineInstall {
public:
    // Stages the programs (the workshop and submit helpers among them), AppData\Themes\ and a theme
    // "Default"; settings.ini gets AutoRun=0 so that no test writes the machine's autorun value,
    // and services.ini points the web services at the loopback stand-in (FakeServices.h).
    EngineInstall();
    // Removes the Workshop cache of the staged Steam.
    ~EngineInstall();
    EngineInstall(const EngineInstall&) = delete;
    EngineInstall& operator=(const EngineInstall&) = delete;

    // The program folder, with its trailing delimiter.
    std::string appPath() const { return m_folder.path() + "\\"; }
    std::string themesPath() const { return appPath() + "AppData\\Themes\\"; }
    std::string settingsPath() const { return appPath() + "AppData\\settings.ini"; }

    // A theme folder below Themes (or at an absolute place); returns it with its trailing delimiter.
    std::string addTheme(std::string_view nameOrFolder);
    // Replaces settings.ini; "AutoRun=0" is added to its [Root] section.
    void writeSettings(std::string_view iniText) const;
    std::string settingsText() const;
    // settings.ini once it holds the text (the engine saves after the renderer may have logged
    // the load), or as it stands when the wait ends.
    std::string waitForSettings(std::string_view text, int timeoutMs = kWaitMs) const;

    // A recorder copy as the designer "Tessary.exe"; returns the folder its log goes to.
    std::string placeDesigner() const;
    // The built designer as "Tessary.exe", as the installer places it; returns its path.
    std::string placeRealDesigner() const;

    // The renderer stand-in's settings (its sidecar), read by each renderer at its start.
    void setRendererSettings(const Json& sidecar) const;

    std::vector<Json> rendererEvents(const Match& match) const;
    // Forgets what the renderers logged so far.
    void clearRendererLogs() const;
    std::vector<Json> waitForRenderer(const Match& match, std::size_t count = 1,
                                      int timeoutMs = kWaitMs) const;
    std::vector<Json> waitForWatcher(const Match& match, std::size_t count = 1,
                                     int timeoutMs = kWaitMs) const;
    // The workshop helper stand-in's settings (its sidecar), read at its start.
    void setHelperSettings(const Json& sidecar) const;
    // The workshop helper's log (Res\Tools\Steam\Tollmark.exe).
    std::vector<Json> waitForHelper(const Match& match, std::size_t count = 1, int timeoutMs = kWaitMs) const;

    // Steam for this program: the wrapper stand-in libSteamWrapper.dll beside the engine, a world
    // where Steam runs with `items` Workshop items tagged "LiveWallpaper" (the first the newest),
    // each with a content folder holding a theme named by its title, installs going below the
    // test's folder, and steam_appid.txt naming the world's app id, one of its own per install.
    // worldChanges are merged into the world file (a JSON merge patch). Without this call no
    // library is staged and the engine finds Steam absent.
    void addSteam(int items, const Json& worldChanges = Json::object());
    std::uint32_t steamAppId() const { return m_steamAppId; }
    // The id and title of the item at that index, as addSteam made them.
    static std::uint64_t workshopId(int index);
    static std::string workshopTitle(int index);
    // "%TEMP%\SteamWorkshopPreviewCache\<app id>\": the app's Workshop cache, removed at the end.
    std::string workshopCache() const;
    // The wrapper stand-in's log: every call and callback.
    std::vector<Json> waitForSteam(const Match& match, std::size_t count = 1, int timeoutMs = kWaitMs) const;

private:
    TempFolder m_folder;
    std::uint32_t m_steamAppId = 0; // 0: no Steam staged
};

class EngineProcess : public RecorderFixture::ChildProcess {
public:
    explicit EngineProcess(const EngineInstall& install, std::string_view arguments = "");
    // Ends the engine through its menu when it still runs.
    ~EngineProcess();

    // The engine's main window, found by its class as other programs find it.
    HWND waitMainWindow(int timeoutMs = kWaitMs) const;
    // A text command by WM_COPYDATA, as the designer or a second instance sends it.
    void sendCommand(std::string_view text) const;
    // A tray menu item, as a click on it, taken in order with the commands sent before and after.
    void menu(UINT command) const;
    // Opens the tray icon's menu as a right click does and chooses its item at `position` (1 for
    // the first shown item, separators not counted) with the keyboard; false when no menu opened or
    // it did not take the keys.
    bool chooseFromTrayMenu(int position) const;
    // Exit through the tray menu; true when the process ended in time.
    bool exitByMenu(int timeoutMs = kWaitMs) const;
};

// Ends every engine, host, renderer, watcher, workshop helper and designer still running, so that what a
// failed test left cannot meet the next one.
void EndStrays();

// The ids of running processes with this image name (any case).
std::vector<DWORD> ProcessesNamed(std::wstring_view imageName);
// The client area's picture (from the screen), kept in test-output for people to look at.
void KeepPicture(HWND window, const std::string& file);

// Asks done every 50 ms until it holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);
// Waits until none runs; true when none is left.
bool WaitUntilNoneRuns(std::wstring_view imageName, int timeoutMs = kWaitMs);

// Matches a call of the Steam wrapper stand-in to that export.
Match SteamCall(std::string_view function);

// Matchers for the renderer stand-in's log.
Match RendererEvent(std::string_view ev);
Match RendererEventOf(std::string_view ev, DWORD pid);

} // namespace EngineFixture
