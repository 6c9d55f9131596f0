// The theme manager's host on Windows: what the manager asks of the engine (themes played through
// its ThemePlayer, in order with the engine's other commands), of the shell, of the system and of
// the Steam client (KSteam; ManagerHostSteam.cpp) and of the web gallery (ManagerHostGallery.cpp,
// ManagerHostUpload.cpp), and the Workshop submission windows it opens (ManagerHostSubmit.cpp).
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/manager/FrmManageThemes.h"
#include "workshop/FrmSubmitWS.h"
#include "workshop/win/SubmitHostWin.h"
#include "engine/win/ThemePlayer.h"
#include "engine/manager/win/ThumbnailLoader.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "shared/win/DownFile.h"
#include "shared/win/SerialWorker.h"

#include <functional>
#include <memory>
#include <vector>

namespace Lumivo {

class GalleryUploadWindow;

// The workshop helper: "Res\Tools\Steam\" + this, ended by this image name.
inline constexpr char kWorkshopHelperExe[] = "Tollmark.exe";

class ManagerHostWin final : public ManagerHost {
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
    ~ManagerHostWin() override;
    ManagerHostWin(const ManagerHostWin&) = delete;
    ManagerHostWin& operator=(const ManagerHostWin&) = delete;

    // The manager's window: the owner of its pop-up menus and the workshop helper's target.
    void setWindow(HWND window) { m_window = window; }
    // The manager's window closed: the answers of queries sent until now are dropped.
    void windowClosed() { ++m_windowSession; }
    // Runs the background work still queued and takes no more; the manager's form must still be
    // there while it finishes.
    void endBackgroundWork();
    // Frees the submission windows still open, before the manager's window that owns theirs goes.
    void freeSubmitWindows(); // ManagerHostSubmit.cpp

    void SetTheme(const std::string& folder, int monitor) override;
    void CloseThemeByMonIndex(int monitor, std::function<void()> closed) override;
    void LoadAllMonitorsTheme() override;
    void CreateWallpaper() override;
    void DownloadMoreThemes() override;

    int MonitorCount() const override;
    int PreferredMonitorIndex() const override;
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) override;
    void OpenFolder(const std::string& folder) override;
    void EditTheme(const std::string& folder) override;
    void RecycleFolder(const std::string& folder) override;
    void ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool written)> done) override;
    void RunInBackground(std::function<void()> work) override;
    void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) override;

    void OpenURL(const std::string& url) override;
    void OpenWithShell(const std::string& file) override;
    void LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files,
                           std::function<void(kit::Bitmap)> done) override;

    // ---- ManagerHostSteam.cpp
    void InitSteam(SteamEvents events) override;
    bool IsSteamInited() const override;
    void SteamUpdateCallbacks() override;
    void QueryWorkshopPage(const WorkshopQuery& query,
                           std::function<void(const KSteamData::QueryPage&)> done) override;
    int WorkshopItemAllCount() const override;
    void Subscribe(const std::string& id) override;
    void Unsubscribe(const std::string& id) override;
    std::vector<std::string> SubscribedItemIds() override;
    std::vector<ThemeItems::SubscribedItem> SubscribedItems() override;
    std::string WorkshopCacheFolder(WorkshopAppId id) const override;
    void RestartWorkshopHelper() override;

    // A submission window of its own for the folder, owned by the manager's window and kept until
    // it closes or the host goes.
    void SubmitToWorkshop(const std::string& folder) override; // ManagerHostSubmit.cpp
    // The batch upload window comes with the web gallery.
    void UploadToGallery(const std::vector<GalleryUploadSource>& themes) override;
    std::string GalleryUrl() const override;
    std::string GalleryDownloadFolder() override;
    std::unique_ptr<GalleryDownload> DownloadPackage(const std::string& url, const DownloadRow::Plan& plan,
                                                     const std::string& itemFileName,
                                                     GalleryDownloadEvents events) override;

private:
    void steamInited(const std::function<void()>& inited);

    Engine m_engine;
    kit::Dispatcher& m_dispatcher; // not owned
    HWND m_window = nullptr;       // not owned
    int m_windowSession = 0;       // counts the closings of the window
    ThumbnailLoader m_thumbnails;
    // The scans and the recycling, in the order asked: a scan after a removal does not see it.
    std::unique_ptr<Win::SerialWorker> m_worker;
    // ---- the Workshop submission windows (ManagerHostSubmit.cpp)
    kit::FormServices& m_forms; // not owned
    kit::Dialogs& m_dialogs;    // not owned
    SubmitHostWin m_submitHost;
    std::vector<std::unique_ptr<TFrmSubmitWS>> m_submitWindows; // open, or closed and soon freed
    // Steam's events, query answers and downloads reach the manager only while the host is there.
    kit::Liveness m_life;
};

// Packs the theme folder (the item's own: root its parent) into packagedPath with its preview
// beside it as "<name>.jpg"; the package's path, or nothing when none was written.
std::optional<std::string> PackTheme(const ThemeItems::ActionTarget& target, const std::string& packagedPath);

} // namespace Lumivo
