// A theme manager's host that asks for nothing: no Steam, no thumbnails, no gallery, and every
// program, shell and window action a no-op. The manager benchmarks override what they time.
#pragma once

#include "engine/manager/FrmManageThemes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Each override either does nothing or returns a fixed value, except RunInBackground; a benchmark
// subclasses it and overrides only the members it times, so the rest of what the manager asks of
// its host costs nothing.
class QuietManagerHost : public Lumivo::ManagerHost {
public:
    void SetTheme(const std::string&, int) override {}
    // The callback is dropped without being called, as are those given to ExportTheme, both
    // thumbnail loads and QueryWorkshopPage.
    void CloseThemeByMonIndex(int, std::function<void()>) override {}
    void LoadAllMonitorsTheme() override {}
    // A single monitor, so anything the manager does per monitor is done once.
    int MonitorCount() const override { return 1; }
    void CreateWallpaper() override {}
    void DownloadMoreThemes() override {}
    int PreferredMonitorIndex() const override { return -1; }
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu&, kit::PointF) override { return 0; }
    void OpenFolder(const std::string&) override {}
    void OpenURL(const std::string&) override {}
    void OpenWithShell(const std::string&) override {}
    void EditTheme(const std::string&) override {}
    void RecycleFolder(const std::string&) override {}
    void ExportTheme(const ThemeItems::ActionTarget&, std::function<void(bool)>) override {}
    // Runs the work at once on the calling thread before returning, so its cost falls inside
    // whatever the benchmark is timing.
    void RunInBackground(std::function<void()> work) override { work(); }
    void LoadThumbnail(const ThemeItems::TItemInfo&, std::function<void(kit::Bitmap)>) override {}
    void LoadThumbnailFile(const ThemeItems::ThumbnailFiles&, std::function<void(kit::Bitmap)>) override {}
    void InitSteam(SteamEvents) override {}
    // Reported as not initialised, which matches InitSteam doing nothing.
    bool IsSteamInited() const override { return false; }
    void SteamUpdateCallbacks() override {}
    void QueryWorkshopPage(const WorkshopQuery&, std::function<void(const KSteamData::QueryPage&)>) override {}
    int WorkshopItemAllCount() const override { return 0; }
    void Subscribe(const std::string&) override {}
    void Unsubscribe(const std::string&) override {}
    std::vector<std::string> SubscribedItemIds() override { return {}; }
    std::vector<ThemeItems::SubscribedItem> SubscribedItems() override { return {}; }
    std::string WorkshopCacheFolder(WorkshopAppId) const override { return {}; }
    void RestartWorkshopHelper() override {}
    void SubmitToWorkshop(const std::string&) override {}
    void UploadToGallery(const std::vector<GalleryUploadSource>&) override {}
    std::string GalleryUrl() const override { return {}; }
    std::string GalleryDownloadFolder() override { return {}; }
    // No download object is made; the caller always gets a null pointer.
    std::unique_ptr<GalleryDownload> DownloadPackage(const std::string&, const DownloadRow::Plan&, const std::string&,
                                                     GalleryDownloadEvents) override {
        return nullptr;
    }
};

} // namespace bench
