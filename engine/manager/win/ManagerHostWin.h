// The theme manager's host on Windows: the tabs' host of every program, with what the engine adds
// (themes played through its ThemePlayer, in order with the engine's other commands, the
// monitors, its own windows and actions, the export of a theme, and the one batch upload window
// of the run, ManagerHostUpload.cpp).
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/manager/FrmManageThemes.h"
#include "engine/win/ThemePlayer.h"
#include "workshop/win/ManagerTabsHostWin.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Lumivo {

class GalleryUploadWindow;

class ManagerHostWin final : public ManagerHost, public ManagerTabsHostWin {
public:
    // What the engine lends the manager; it outlives the host.
    struct Engine {
        ThemePlayer& player;
        // Runs a command after the engine's commands taken before it, one at a time.
        std::function<void(std::function<void()>)> enqueue;
        std::function<void()> createWallpaper;    // the tray's "Create Wallpaper"
        std::function<void()> downloadMoreThemes; // the tray's "Download Wallpaper..."
        GalleryUploadWindow& galleryUpload;       // the one batch upload window of the run
        Win::StoppedDownloads& stoppedDownloads;  // cancelled gallery downloads, kept until they end
    };

    // Main thread, with GDI+ started for the host's life. The kit's services and dialogs (not
    // owned) outlive the host.
    ManagerHostWin(Engine engine, kit::FormServices& forms, kit::Dialogs& dialogs);

    void SetTheme(const std::string& folder, int monitor) override;
    void CloseThemeByMonIndex(int monitor, std::function<void()> closed) override;
    void LoadAllMonitorsTheme() override;
    void CreateWallpaper() override;
    void DownloadMoreThemes() override;
    int MonitorCount() const override;
    int PreferredMonitorIndex() const override;
    void ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool written)> done) override;
    // The batch upload window comes with the web gallery (ManagerHostUpload.cpp).
    void UploadToGallery(const std::vector<GalleryUploadSource>& themes) override;

private:
    Engine m_engine;
};

// Packs the theme folder (the item's own: root its parent) into packagedPath with its preview
// beside it as "<name>.jpg"; the package's path, or nothing when none was written.
std::optional<std::string> PackTheme(const ThemeItems::ActionTarget& target, const std::string& packagedPath);

} // namespace Lumivo
