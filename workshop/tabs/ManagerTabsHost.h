// What the manager's tabs ask of the program that shows them: the program, the shell, the Steam
// client, the web gallery and the other windows. The engine implements it on Windows (with what
// its own window adds, ManagerHost); tests record it.
#pragma once

#include "shared/DownloadRow.h"
#include "shared/KSteamData.h"
#include "workshop/ThemeItems.h"

#include "kit/gfx/Bitmap.h"
#include "kit/ui/Menu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumivo {

class ManagerTabsHost {
public:
    virtual ~ManagerTabsHost() = default;

    // The program.
    virtual void CreateWallpaper() = 0;    // the designer without arguments
    virtual void DownloadMoreThemes() = 0; // the tray's "Download Wallpaper..."

    // The system.
    // The monitor the preferences chose (-1 for none): its theme's item is selected in the list.
    virtual int PreferredMonitorIndex() const = 0;
    // Shows the pop-up menu at the screen point (pixels) over the manager's window and returns
    // the id of the item chosen, 0 for none; the form runs the item itself.
    virtual kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) = 0;
    virtual void OpenFolder(const std::string& folder) = 0;
    // The default browser on the address (show command 1).
    virtual void OpenURL(const std::string& url) = 0;
    // The file with the program the shell associates with it.
    virtual void OpenWithShell(const std::string& file) = 0;
    // Starts the designer on the theme folder: Tessary.exe "edittheme:<folder>".
    virtual void EditTheme(const std::string& folder) = 0;
    virtual void RecycleFolder(const std::string& folder) = 0;
    // Packs the theme folder into the packages folder with its preview beside and opens that
    // folder, off the main thread (a theme can be large); done runs on the main thread, with
    // false when no package was written.
    virtual void ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool written)> done) = 0;
    // Runs work off the main thread; what it hands back must come through the dispatcher.
    virtual void RunInBackground(std::function<void()> work) = 0;
    // The thumbnail of an item (made once from its picture and stored beside it), decoded; done
    // runs on the main thread, with an empty bitmap when there is none. Requests are served in
    // the order they came.
    virtual void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) = 0;
    // The same for a WorkShop card: the thumbnail file, made from the picture when missing.
    virtual void LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files,
                                   std::function<void(kit::Bitmap)> done) = 0;

    // The Steam client (nothing while it does not run). Every handler below runs on the main
    // thread; the form guards them itself, so they may be called after it is gone.
    struct SteamEvents {
        std::function<void()> inited; // a start-up attempt ended: IsSteamInited tells how
        std::function<void()> subscribed;
        std::function<void()> unsubscribed;
        std::function<void()> installed; // Steam finished installing a subscribed item
    };
    // Binds the events (replacing those bound before) and starts Steam unless it runs; a failed
    // start is tried again by the next call. inited runs once the attempt ended, also when Steam
    // already ran.
    virtual void InitSteam(SteamEvents events) = 0;
    virtual bool IsSteamInited() const = 0;
    // Delivers Steam's pending callbacks: the events and the query completions run inside. The
    // form's tmSteam calls it every second, exactly while Steam runs.
    virtual void SteamUpdateCallbacks() = 0;
    struct WorkshopQuery {
        std::string search;         // always sent, also when empty
        std::string tag;            // the required tag; sent only when not blank
        int page = 1;               // from 1
        bool sortByPopular = false; // rank by subscriptions instead of publication date
    };
    // Sends the query of one page and returns; done gets the page from inside
    // SteamUpdateCallbacks, also when the query failed (QueryPage::failed()).
    virtual void QueryWorkshopPage(const WorkshopQuery& query,
                                   std::function<void(const KSteamData::QueryPage&)> done) = 0;
    // The total of matching items of the last successful query, 0 before the first.
    virtual int WorkshopItemAllCount() const = 0;
    // Subscribing and unsubscribing by decimal id; nothing for a blank or zero id.
    virtual void Subscribe(const std::string& id) = 0;
    virtual void Unsubscribe(const std::string& id) = 0;
    // The decimal ids of the user's subscriptions.
    virtual std::vector<std::string> SubscribedItemIds() = 0;
    virtual std::vector<ThemeItems::SubscribedItem> SubscribedItems() = 0;

    // The Workshop cache folder (temporary folder + "SteamWorkshopPreviewCache\" + id + "\",
    // WorkshopPages::CacheFolder), under one of the two application ids, normally the same number.
    enum class WorkshopAppId {
        AppIdFile, // the text of steam_appid.txt: page files and the WorkShop cards' pictures
        Wrapper,   // Steam's: the names file, the previews of "PreviewDownloaded" and btPreview
    };
    // With its trailing delimiter; empty when that id is not known (Steam's before it ran).
    virtual std::string WorkshopCacheFolder(WorkshopAppId id) const = 0;
    // Ends every running workshop helper and starts it again for the manager's window.
    virtual void RestartWorkshopHelper() = 0;

    // Windows of their own.
    virtual void SubmitToWorkshop(const std::string& folder) = 0;
    // The batch upload window, filled with these themes (title and folder with its trailing
    // delimiter), shown in front.
    struct GalleryUploadSource {
        std::string title;
        std::string folder;
    };
    virtual void UploadToGallery(const std::vector<GalleryUploadSource>& themes) = 0;

    // The web gallery: the site without a trailing "/" (a test setup's host when it sets one).
    virtual std::string GalleryUrl() const = 0;
    // Where packages are downloaded to before they are unpacked (temporary folder + "Quorvel\"),
    // made when missing; with its trailing delimiter.
    virtual std::string GalleryDownloadFolder() = 0;
    // One package download: fetched into plan.localFile, unpacked into plan.targetFolder, the
    // descriptor itemFileName stamped with the install time, the local file removed whatever the
    // end. Freeing the handle cancels it; no event runs after that. The events run on the main
    // thread; the form guards them itself.
    class GalleryDownload {
    public:
        virtual ~GalleryDownload() = default;
    };
    struct GalleryDownloadEvents {
        std::function<void(std::int64_t read, std::int64_t length)> progress; // length -1: unknown
        std::function<void()> installing;
        std::function<void(const DownloadRow::Outcome&)> finished;
    };
    virtual std::unique_ptr<GalleryDownload> DownloadPackage(const std::string& url, const DownloadRow::Plan& plan,
                                                             const std::string& itemFileName,
                                                             GalleryDownloadEvents events) = 0;
};

enum class ManagerTab { Installed, WorkShop, Online };

} // namespace Lumivo
