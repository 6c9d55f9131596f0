// The theme manager on a headless window with a manual clock, timers and dispatcher, a host that
// records what the form asks of it, scripted dialogs, and a real themes folder to scan.
#pragma once

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "engine/manager/FrmManageThemes.h"
#include "shared/KLang.h"
#include "shared/KSettingIni.h"
#include "workshop/tabs/ManagerCards.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/ListBox.h"
#include "shared/uCfg.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace managertest {

// Every call that acts becomes a line ("SetTheme <folder> <monitor>"); background work and
// thumbnail requests wait until the test lets them run or answers them.
class RecordingHost final : public Lumivo::ManagerHost {
public:
    std::vector<std::string> calls;
    int monitors = 1;
    int preferredMonitor = 0;
    bool steamInited = false;
    std::vector<ThemeItems::SubscribedItem> subscribed;
    std::vector<std::string> subscribedIds;
    SteamEvents events; // as the form bound them last
    int steamStarts = 0;
    int pumps = 0;
    int allCount = 0;
    struct Query {
        WorkshopQuery query;
        std::function<void(const KSteamData::QueryPage&)> done;
    };
    std::vector<Query> queries;
    std::string pageCache;  // the Workshop cache folders of the two application ids
    std::string namesCache;
    bool exportWrites = true;

    std::vector<std::function<void()>> background;
    struct ThumbnailRequest {
        ThemeItems::TItemInfo item;
        std::function<void(kit::Bitmap)> done;
    };
    std::vector<ThumbnailRequest> thumbnails;
    struct ThumbnailFileRequest {
        ThemeItems::ThumbnailFiles files;
        std::function<void(kit::Bitmap)> done;
    };
    std::vector<ThumbnailFileRequest> thumbnailFiles;
    // The visible captions of each pop-up menu shown; the answer is the item captioned choose.
    std::vector<std::vector<std::string>> menus;
    std::string choose;
    // What runs once each closing asked for has been done, in order.
    std::vector<std::function<void()>> themesClosed;
    // Runs while a pop-up menu shows (timers and posts run then too).
    std::function<void()> whileMenuShows;

    // Runs the background work queued so far, as a worker thread would.
    void RunBackground() {
        auto work = std::move(background);
        background.clear();
        for (auto& w : work)
            w();
    }

    void SetTheme(const std::string& folder, int monitor) override {
        calls.push_back("SetTheme " + folder + " " + std::to_string(monitor));
    }
    void CloseThemeByMonIndex(int monitor, std::function<void()> closed) override {
        calls.push_back("CloseTheme " + std::to_string(monitor));
        themesClosed.push_back(std::move(closed));
    }
    void LoadAllMonitorsTheme() override { calls.push_back("LoadAllMonitorsTheme"); }
    void CreateWallpaper() override { calls.push_back("CreateWallpaper"); }
    void DownloadMoreThemes() override { calls.push_back("DownloadMoreThemes"); }
    int MonitorCount() const override { return monitors; }
    int PreferredMonitorIndex() const override { return preferredMonitor; }
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF) override {
        std::vector<std::string> shown;
        kit::MenuItem::Id chosen = 0;
        for (const kit::MenuItem& item : menu.items()) {
            if (item.separator || !item.visible)
                continue;
            shown.push_back(item.caption);
            if (item.caption == choose && chosen == 0)
                chosen = item.id;
        }
        menus.push_back(shown);
        if (whileMenuShows)
            whileMenuShows();
        return chosen;
    }
    void OpenFolder(const std::string& folder) override { calls.push_back("OpenFolder " + folder); }
    void EditTheme(const std::string& folder) override { calls.push_back("EditTheme " + folder); }
    void RecycleFolder(const std::string& folder) override { calls.push_back("RecycleFolder " + folder); }
    void ExportTheme(const ThemeItems::ActionTarget& target, std::function<void(bool)> done) override {
        calls.push_back("ExportTheme " + target.folder + " " + target.name);
        done(exportWrites);
    }
    void RunInBackground(std::function<void()> work) override { background.push_back(std::move(work)); }
    void LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) override {
        thumbnails.push_back({item, std::move(done)});
    }
    void OpenURL(const std::string& url) override { calls.push_back("OpenURL " + url); }
    void OpenWithShell(const std::string& file) override { calls.push_back("OpenWithShell " + file); }
    void LoadThumbnailFile(const ThemeItems::ThumbnailFiles& files, std::function<void(kit::Bitmap)> done) override {
        thumbnailFiles.push_back({files, std::move(done)});
    }

    // Steam: the start-up waits for FinishSteamStart, queries for Answer.
    void InitSteam(SteamEvents bound) override {
        ++steamStarts;
        events = std::move(bound);
    }
    void FinishSteamStart(bool running) {
        steamInited = running;
        if (events.inited)
            events.inited();
    }
    bool IsSteamInited() const override { return steamInited; }
    void SteamUpdateCallbacks() override { ++pumps; }
    void QueryWorkshopPage(const WorkshopQuery& query,
                           std::function<void(const KSteamData::QueryPage&)> done) override {
        queries.push_back({query, std::move(done)});
    }
    // Completes the query sent index-th (from 0) with that page as Steam would: a successful one
    // sets the total.
    void Answer(std::size_t index, const KSteamData::QueryPage& page, int total) {
        ASSERT_LT(index, queries.size());
        if (!page.failed())
            allCount = total;
        queries[index].done(page);
    }
    int WorkshopItemAllCount() const override { return allCount; }
    void Subscribe(const std::string& id) override { calls.push_back("Subscribe " + id); }
    void Unsubscribe(const std::string& id) override { calls.push_back("Unsubscribe " + id); }
    std::vector<std::string> SubscribedItemIds() override { return subscribedIds; }
    std::vector<ThemeItems::SubscribedItem> SubscribedItems() override { return subscribed; }
    std::string WorkshopCacheFolder(WorkshopAppId id) const override {
        return id == WorkshopAppId::AppIdFile ? pageCache : namesCache;
    }
    void RestartWorkshopHelper() override { calls.push_back("RestartWorkshopHelper"); }
    void SubmitToWorkshop(const std::string& folder) override {
        calls.push_back("SubmitToWorkshop " + folder);
    }
    void UploadToGallery(const std::vector<GalleryUploadSource>& themes) override {
        std::string line = "UploadToGallery";
        for (const GalleryUploadSource& theme : themes)
            line += " " + theme.title + "=" + theme.folder;
        calls.push_back(line);
    }

    // The gallery: downloads run until the test ends them through their events.
    std::string galleryUrl = "http://gallery.test";
    std::string downloadFolder;
    struct Download {
        std::string url;
        DownloadRow::Plan plan;
        std::string itemFileName;
        GalleryDownloadEvents events;
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    };
    std::vector<Download> packageDownloads;
    std::string GalleryUrl() const override { return galleryUrl; }
    std::string GalleryDownloadFolder() override { return downloadFolder; }
    std::unique_ptr<GalleryDownload> DownloadPackage(const std::string& url, const DownloadRow::Plan& plan,
                                                     const std::string& itemFileName,
                                                     GalleryDownloadEvents events) override {
        // Freeing the handle marks the download cancelled, as it would stop a real one.
        struct Handle final : GalleryDownload {
            std::shared_ptr<bool> cancelled;
            ~Handle() override { *cancelled = true; }
        };
        packageDownloads.push_back({url, plan, itemFileName, std::move(events)});
        auto handle = std::make_unique<Handle>();
        handle->cancelled = packageDownloads.back().cancelled;
        return handle;
    }
};

class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        uCfg::ThemesPath = FileIO::WithTrailingDelimiter(temp / "Themes");
        EXPECT_TRUE(FileIO::CreateDirectoryTree(uCfg::ThemesPath));
        uCfg::MultiMonitorMode = 0;
        uCfg::MonitorThemeArray = {};
        KLang::LangIniFilePath.clear();
        KSettingIni::Initsetting(temp / "settings.ini");
        host.pageCache = FileIO::WithTrailingDelimiter(temp / "cache-appid-file");
        host.namesCache = FileIO::WithTrailingDelimiter(temp / "cache-wrapper");
        host.downloadFolder = FileIO::WithTrailingDelimiter(temp / "Quorvel");
    }
    ~ManagerTest() override {
        manager.reset();
        uCfg::ThemesPath.clear();
        uCfg::MultiMonitorMode = 0;
        uCfg::MonitorThemeArray = {};
        KLang::LangIniFilePath.clear();
    }

    // A theme folder below the themes folder whose theme.json was last written at that Unix
    // time; returns the folder with its delimiter.
    std::string AddTheme(const std::string& folderName, const std::string& title, long long unixSeconds,
                         const std::string& extra = "") {
        const std::string folder = FileIO::WithTrailingDelimiter(uCfg::ThemesPath + folderName);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        const std::string json = R"({"information": {"name": ")" + title + "\"" + extra + "}}";
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", json));
        const std::chrono::sys_seconds time{std::chrono::seconds(unixSeconds)};
        const std::string file = folder + "theme.json";
        std::filesystem::last_write_time(std::filesystem::path(std::u8string(file.begin(), file.end())),
                                         std::chrono::file_clock::from_sys(time));
        return folder;
    }

    // The names file as the workshop helper writes it, read when the form is made.
    void WriteNames(std::string_view json) {
        EXPECT_TRUE(FileIO::CreateDirectoryTree(host.namesCache));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(host.namesCache + "workshop.json", json));
    }

    Lumivo::TFrmManageThemes& Make() {
        manager = std::make_unique<Lumivo::TFrmManageThemes>(services, timers, host, dialogs);
        return *manager;
    }
    // Made, opened on the Installed tab, and its first scan done.
    Lumivo::TFrmManageThemes& Open() {
        Make();
        manager->Open(Lumivo::ManagerTab::Installed);
        FinishScan();
        return *manager;
    }
    void FinishScan() {
        host.RunBackground();
        dispatcher.processPending();
    }
    void Advance(std::int64_t ms) {
        timers.advance(ms);
        dispatcher.processPending();
    }

    kit::Form& Form() { return manager->form(); }
    kit::HeadlessWindow& Window() { return kit::HeadlessWindow::of(Form()); }
    template <class T = kit::Control> T& Find(std::string_view name) {
        kit::Control* found = Form().root().findDescendant(name);
        EXPECT_TRUE(found) << name;
        return dynamic_cast<T&>(*found);
    }
    kit::ListBox& List() { return Find<kit::ListBox>("lbox"); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const kit::ListBoxItem* item : List().items())
            titles.push_back(item->text());
        return titles;
    }
    Lumivo::ThemeCard& Card(std::string_view title) {
        for (kit::ListBoxItem* item : List().items())
            if (item->text() == title)
                return static_cast<Lumivo::ThemeCard&>(*item);
        ADD_FAILURE() << "no card " << title;
        return static_cast<Lumivo::ThemeCard&>(*List().item(0));
    }
    // A control's centre in form coordinates, where the headless window takes its input.
    static kit::PointF Centre(const kit::Control& c) {
        return c.localToAbsolute({c.width() / 2, c.height() / 2});
    }
    // Off the centre, where the play picture shows on hover.
    void DoubleClick(const kit::Control& c) {
        const kit::PointF p = c.localToAbsolute({30, 30});
        Window().click(p);
        Window().click(p);
    }
    // A right press on the card with the host answering the menu item of that caption.
    void ChooseFromMenu(const kit::Control& c, const std::string& caption) {
        host.choose = caption;
        Window().click(Centre(c), kit::MouseButton::Right);
    }
    std::vector<std::string> TakeCalls() { return std::exchange(host.calls, {}); }

    TempFolder temp;
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    RecordingHost host;
    kit::FakeDialogs dialogs;
    std::unique_ptr<Lumivo::TFrmManageThemes> manager;
};

} // namespace managertest
