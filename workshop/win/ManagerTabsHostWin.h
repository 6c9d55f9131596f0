// The manager tabs' host on Windows, for every program that shows them: what the tabs ask of the
// shell and the system, their thumbnails (ThumbnailLoader), the Steam client (KSteam;
// ManagerTabsHostSteam.cpp), the web gallery's downloads (ManagerTabsHostGallery.cpp) and the
// Workshop submission windows (ManagerTabsHostSubmit.cpp). The program adds what is its own: its
// actions and its batch upload window.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "workshop/tabs/ManagerTabsHost.h"
#include "workshop/win/SubmitHostWin.h"
#include "workshop/win/ThumbnailLoader.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "shared/win/DownFile.h"
#include "shared/win/SerialWorker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumivo {

// The workshop helper: "Res\Tools\Steam\" + this, ended by this image name.
inline constexpr char kWorkshopHelperExe[] = "Tollmark.exe";

class ManagerTabsHostWin : public virtual ManagerTabsHost {
public:
    // What the program lends the tabs; it outlives the host.
    struct Gallery {
        std::string url;                         // the site without a trailing "/"
        Win::StoppedDownloads& stoppedDownloads; // cancelled downloads, kept until they end
    };

    // Main thread, with GDI+ started for the host's life. The kit's services and dialogs (not
    // owned) outlive the host.
    ManagerTabsHostWin(Gallery gallery, kit::FormServices& forms, kit::Dialogs& dialogs);
    ~ManagerTabsHostWin() override;
    ManagerTabsHostWin(const ManagerTabsHostWin&) = delete;
    ManagerTabsHostWin& operator=(const ManagerTabsHostWin&) = delete;

    // The tabs' window: the owner of their pop-up menus and the workshop helper's target.
    void setWindow(HWND window) { m_window = window; }
    HWND window() const { return m_window; }
    // The window closed: the answers of queries sent until now are dropped.
    void windowClosed() { ++m_windowSession; }
    // Runs the background work still queued and takes no more; the tabs' form must still be
    // there while it finishes.
    void endBackgroundWork();
    // Frees the submission windows still open, before the window that owns theirs goes.
    void freeSubmitWindows(); // ManagerTabsHostSubmit.cpp

    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) override;
    void OpenFolder(const std::string& folder) override;
    void EditTheme(const std::string& folder) override;
    void RecycleFolder(const std::string& folder) override;
    void RunInBackground(std::function<void()> work) override;
    void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) override;

    void OpenURL(const std::string& url) override;
    void OpenWithShell(const std::string& file) override;
    void LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files,
                           std::function<void(kit::Bitmap)> done) override;

    // ---- ManagerTabsHostSteam.cpp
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

    // The theme's submission window (TFrmSubmitWS) for the folder, as openSubmitWindow opens it.
    void SubmitToWorkshop(const std::string& folder) override; // ManagerTabsHostSubmit.cpp
    std::string GalleryUrl() const override;
    std::string GalleryDownloadFolder() override;
    std::unique_ptr<GalleryDownload> DownloadPackage(const std::string& url, const DownloadRow::Plan& plan,
                                                     const std::string& itemFileName,
                                                     GalleryDownloadEvents events) override;

protected:
    kit::Dispatcher& dispatcher() { return m_dispatcher; }
    ThumbnailLoader& thumbnails() { return m_thumbnails; }
    // A submission window of its own (TFrmSubmitWS or TFrmSubmitAsset) for the folder, set up
    // further by setUp, owned by the tabs' window and centred on it, shown in front and kept
    // until it closes or the host goes.
    template <class Window> void openSubmitWindow(const std::string& folder, const std::function<void(Window&)>& setUp);
    // Steam's start-up ended: the Installed list's Workshop entries take their pictures from the
    // wrapper's cache folder from now on.
    void steamInited(const std::function<void()>& inited);

private:
    // ---- ManagerTabsHostSubmit.cpp
    void placeSubmitWindow(kit::Form& form);
    void showSubmitWindow(kit::Form& form);
    void forgetSubmitWindow(const void* window);

    Gallery m_gallery;
    kit::Dispatcher& m_dispatcher; // not owned
    HWND m_window = nullptr;       // not owned
    int m_windowSession = 0;       // counts the closings of the window
    ThumbnailLoader m_thumbnails;
    // The scans and the recycling, in the order asked: a scan after a removal does not see it.
    std::unique_ptr<Win::SerialWorker> m_worker;
    // ---- the Workshop submission windows (ManagerTabsHostSubmit.cpp)
    kit::FormServices& m_forms; // not owned
    kit::Dialogs& m_dialogs;    // not owned
    SubmitHostWin m_submitHost;
    std::vector<std::shared_ptr<void>> m_submitWindows; // open, or closed and soon freed
    // Steam's events, query answers and downloads reach the tabs only while the host is there.
    kit::Liveness m_life;
};

template <class Window>
void ManagerTabsHostWin::openSubmitWindow(const std::string& folder, const std::function<void(Window&)>& setUp) {
    auto made = std::make_shared<Window>(m_forms, m_submitHost, m_dialogs);
    Window& submit = *made;
    m_submitWindows.push_back(std::move(made));
    submit.folderPath = folder;
    submit.HostHD = reinterpret_cast<kit::NativeHandle>(m_window);
    if (setUp)
        setUp(submit);
    submit.onClosed = [this](Window& closed) { forgetSubmitWindow(&closed); };
    placeSubmitWindow(submit.form());
    submit.Show();
    showSubmitWindow(submit.form());
}

} // namespace Lumivo
