// The folder layout, the start-up routine that loads settings.ini into globals, and the
// per-monitor theme table with its persistence. Folder globals end with the path delimiter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uCfg {

enum class Program { Engine, Designer };

// A window handle kept as a number: this header is portable.
using WindowId = std::uintptr_t;

// One monitor's theme state.
struct TMonitorThemeData {
    std::string path;           // theme folder with trailing delimiter; empty: no theme
    std::string title;          // "information"/"name", else the folder's name
    std::string kind;           // "lmv" (the designer: "information"/"kind")
    std::string backgroundKind; // "information"/"backgroundKind", default "image"
    std::string backgroundSrc;  // "information"/"backgroundSrc", absolute
    std::int32_t monitorIndex = 0;
    WindowId handle = 0;                // renderer window playing on this monitor
    WindowId parentHandle = 0;          // desktop-layer window the host window is pinned to
    WindowId backgroundHandle = 0;      // background renderer window
    WindowId backgroundEventHandle = 0; // window for the background renderer's events
    WindowId varnetHandle = 0;          // this monitor's host window
};

inline constexpr int kMonitorCount = 8;
// Indexed by monitor; record i has monitorIndex i. Main thread only.
inline std::array<TMonitorThemeData, kMonitorCount> MonitorThemeArray;

inline Program G_Program = Program::Engine;

// Folders.
inline std::string AppDataPath;
inline std::string AppDocPath;
inline std::string LibPath;
inline std::string ResPath;
inline std::string ResImagePath;
inline std::string DesignerResPath;
inline std::string DesignerResImagePath;
inline std::string DesignerResStringPath;
inline std::string ThemesPath;
inline std::string skinsPath;
inline std::string CachePath;
inline std::string DataPath;
inline std::string PackagedPath;
inline std::string BackupPath;
inline std::string AssetsPath; // the designer's only
inline std::string G_StringResPath;
inline std::string G_SteamAppID;

// The "Root" options of settings.ini.
inline bool isFirstRun = true;
inline bool isAppExiting = false;
inline std::string AppTitle = "Lumivo";
inline bool isAutoRun = true;
inline bool IsHighPerformanceMode = false;
inline bool IsShowBgGrid = true;
inline bool isPauseWhenFullscreeApp = false;
inline int MultiMonitorMode = 0;
inline int ThemeGlobleVolume = 60;
inline bool ThemeGlobleMute = true;
inline bool isDblClickDesktopShowHideIcons = false;
inline bool isDblClickDeskAddRandSpt = true;
inline int TranslucentTaskbarStyle = 2;
inline bool G_IsDebugMode = false;
inline int PanelLayoutStyle = 1;

// Fills the folder globals from KPath::AppPath and KPath::MyDocumentPath and creates AppDataPath,
// ThemesPath, DataPath, CachePath (and the designer's AssetsPath).
void InitPath(Program program = Program::Engine);
// Start-up: folders, settings.ini, language, autorun (engine), monitor table, options.
void InitAppVar(Program program = Program::Engine);

void InitAllMonitorThemeData();
// Writes "Monitors" (folders inside ThemesPath relative to it) and saves settings.ini; false
// when the file could not be written.
bool SaveAllMonitorTheme();

// The folder a theme text names, from the text alone, with the delimiter at its end: an absolute
// text as it is; a name or relative path (with \ or /) below themesPath, "." and ".." resolved.
// Nothing for a blank text, and for a relative one that names themesPath itself, climbs out of
// it, or has a segment Windows would read as another name (trailing dot or blank, ":").
std::optional<std::string> ThemeFolderOfText(std::string_view themesPath, std::string_view text);
// ThemeFolderOfText below ThemesPath when that folder exists. Every theme text that becomes a
// folder goes through here; never resolved against the current directory.
std::optional<std::string> ExistingThemeFolder(std::string_view nameOrFolder);

// The theme record of a folder or a name below ThemesPath; empty when the folder is missing.
TMonitorThemeData getThemeDataFromPath(std::string_view nameOrFolder);
// ExistingThemeFolder, else the trimmed text.
std::string getThemeFullPath(std::string_view nameOrFolder);

std::string GetHomePageURL();
void OpenHomePage();

// Writes or removes the engine's autorun value for the running program.
void ApplyAutoRun(bool enable);

} // namespace uCfg
