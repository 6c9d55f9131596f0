// The designer's asset pickers on Windows: one per asset kind, made on first use and shown again
// later, modeless and owned by the designer's main window. Each has a host of its own, the manager
// tabs' host with what the designer does differently: Steam's start-up, events and callback pump
// are the main window's (it relays them here), the workshop helper reports to the main window,
// and each picker keeps a batch upload window of its own, filled once.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/EffectServices.h"
#include "designer/FrmManageAssets.h"
#include "workshop/win/GalleryUploadWindow.h"
#include "workshop/win/ManagerTabsHostWin.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "shared/win/DownFile.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace DesignerWin {

// What the pickers take from the designer; it outlives them.
struct AssetPickersDesigner {
    kit::FormServices& forms;
    kit::TimerService& timers;
    kit::Dialogs& dialogs;
    std::string galleryUrl;
    std::string uploadWorkRoot; // below which the upload keeps its working files, with its delimiter
    std::string settingsFile;   // designer.ini
    // An asset picked: true when it was added to the project.
    std::function<bool(const std::string& assetKind, const std::string& folder)> pick;
    // Starts Steam unless it runs (its end comes back through SteamInited).
    std::function<void()> startSteam;
    // Ends the workshop helper the designer started and starts it again for the main window.
    std::function<void()> restartWorkshopHelper;
};

class AssetPickerHostWin final : public Lumivo::ManagerTabsHostWin {
public:
    AssetPickerHostWin(const AssetPickersDesigner& designer, Win::StoppedDownloads& stopped, std::string assetKind);

    void setDesignerWindow(HWND main) { m_main = main; }
    // The main window's relays of Steam.
    void SteamInited();
    void SteamItemsChanged();

    void CreateWallpaper() override {}    // the picker has no Create button
    void DownloadMoreThemes() override {} // nor a Download one
    int PreferredMonitorIndex() const override { return -1; }
    void ExportTheme(const ThemeItems::ActionTarget&, std::function<void(bool)> done) override { done(false); }
    void InitSteam(SteamEvents events) override;
    void SteamUpdateCallbacks() override {} // the main window pumps them
    void RestartWorkshopHelper() override;
    // An asset's thumbnail is narrower than a theme's, and a Workshop asset's cached one wins.
    void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) override;
    // The asset's own submission window.
    void SubmitToWorkshop(const std::string& folder) override;
    void UploadToGallery(const std::vector<GalleryUploadSource>& assets) override;

    Lumivo::GalleryUploadWindow& galleryUpload() { return m_upload; }

private:
    const AssetPickersDesigner& m_designer; // not owned
    HWND m_main = nullptr;
    SteamEvents m_steamEvents;
    std::string m_kind;
    Lumivo::GalleryUploadWindow m_upload;
    bool m_uploadFilled = false;
};

class AssetPickersWin final : public Tessary::AssetPicker {
public:
    explicit AssetPickersWin(AssetPickersDesigner designer);
    ~AssetPickersWin() override;
    AssetPickersWin(const AssetPickersWin&) = delete;
    AssetPickersWin& operator=(const AssetPickersWin&) = delete;

    void OpenAssetPicker(const Tessary::AssetPickRequest& request) override;

    // The main window's relays, to every picker made.
    void WorkshopTitles();
    void PreviewDownloaded(std::string_view id);
    void SteamInited();
    void SteamItemsChanged();

    // The picker of the kind and its host, nullptr until it was first asked for.
    Tessary::TFrmManageAssets* picker(std::string_view assetKind);
    AssetPickerHostWin* host(std::string_view assetKind);

private:
    struct Picker {
        std::unique_ptr<AssetPickerHostWin> host; // before the form, which uses it
        std::unique_ptr<Tessary::TFrmManageAssets> form;
    };
    Picker& make(const std::string& assetKind, HWND owner);

    AssetPickersDesigner m_designer;
    Win::StoppedDownloads m_stoppedDownloads; // outlives the hosts that cancel downloads
    std::map<std::string, Picker, std::less<>> m_pickers;
};

} // namespace DesignerWin
