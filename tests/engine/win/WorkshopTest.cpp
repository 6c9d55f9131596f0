// The theme manager's WorkShop tab in the whole program, with the Steam wrapper and workshop helper
// stand-ins: the first page of a world of 120 items and the next with the one after fetched ahead,
// a subscription that is listed while it installs and then plays, its removal, and Steam absent.
// The cards are drawn by the manager itself, so what it shows is read through what it asks of
// Steam, the files it writes, the renderer's commands and its platform windows.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "engine/win/FrmLMVMain.h"
#include "tests/engine/win/ManagerInput.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;

// With three pages, the page bar's Next button in dips from the client area's bottom centre.
constexpr POINT kNextFromBottomCentre = {75, -25};
// The Installed list's pop-up menu: "Select", "Edit", "Delete", ...
constexpr int kDeletePlace = 3;
// A WorkShop card's pop-up menu, for an item not subscribed: "Subscribe", "Comment", "Refresh".
constexpr int kWorkshopRefreshPlace = 3;

// The manager's search edits are its only platform windows, made in the order of their pages: the
// Installed page's, then the WorkShop page's. The one of the page shown is visible.
bool WorkShopPageShown(HWND manager) {
    const HWND installed = FindWindowExW(manager, nullptr, L"Edit", nullptr);
    const HWND workShop = installed ? FindWindowExW(manager, installed, L"Edit", nullptr) : nullptr;
    return workShop && IsWindowVisible(workShop) && !IsWindowVisible(installed);
}

LPARAM NextButtonPoint(HWND manager) {
    RECT client{};
    GetClientRect(manager, &client);
    const UINT dpi = GetDpiForWindow(manager) ? GetDpiForWindow(manager) : 96;
    const int width = static_cast<int>(client.right * 96 / dpi);
    const int height = static_cast<int>(client.bottom * 96 / dpi);
    return ClientPoint(manager, width / 2 + kNextFromBottomCentre.x, height + kNextFromBottomCentre.y);
}

// The ids of a page file's results, once it is there and complete (UTF-8 with a byte-order mark).
std::vector<std::uint64_t> PageFileIds(const std::string& file) {
    std::vector<std::uint64_t> ids;
    WaitUntil([&] {
        const std::string text = FileIO::ReadBytes(file).value_or("");
        const Json results =
            Json::parse(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text, nullptr, false);
        if (!results.is_array())
            return false;
        ids.clear();
        for (const Json& result : results)
            ids.push_back(result.value("id", std::uint64_t{0}));
        return true;
    });
    return ids;
}

std::vector<std::uint64_t> Ids(int first, int count) {
    std::vector<std::uint64_t> ids;
    for (int i = first; i < first + count; ++i)
        ids.push_back(EngineInstall::workshopId(i));
    return ids;
}

// Presses OK on the question the engine shows; its text, empty when none came.
std::string ConfirmQuestion(DWORD pid) {
    HWND box = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                box = w;
        }
        return box != nullptr;
    });
    if (!box)
        return {};
    wchar_t text[256] = {};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM out) {
            wchar_t cls[16] = {};
            GetClassNameW(child, cls, 16);
            if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
                GetWindowTextW(child, reinterpret_cast<wchar_t*>(out), 256);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(text));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    return Win::fromWide(text);
}


class WorkshopTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Starts the engine on its first run, which opens the manager, and asks for the WorkShop tab
    // as the tray's "Download Wallpaper" does; returns the manager's window.
    HWND openWorkShop() {
        engine = std::make_unique<EngineProcess>(install);
        const HWND manager = WaitManagerWindow(engine->pid(), true);
        engine->menu(Lumivo::miDownloadMoreThemes);
        return manager;
    }

    // The pages the manager asked Steam for, in order.
    std::vector<int> queriedPages(std::size_t atLeast) const {
        std::vector<int> pages;
        for (const Json& call : install.waitForSteam(SteamCall("SteamUGC_CreateQueryAllUGCRequest"), atLeast))
            pages.push_back(call["args"].value("page", 0));
        return pages;
    }

    std::string pageFile(int page) const {
        return install.workshopCache() + "LiveWallpaper_" + std::to_string(page) + ".json";
    }

    // Double-clicks the card until the renderer is told to load the folder once more (the list may
    // not be built yet), then lets a load of a repeated double click come.
    bool applyCard(HWND manager, int index, const std::string& folder) {
        const std::size_t before = install.rendererEvents(LoadOf(folder)).size();
        for (int attempt = 0; attempt < 30; ++attempt) {
            DoubleClick(manager, CardPoint(manager, index));
            if (install.waitForRenderer(LoadOf(folder), before + 1, 500).size() > before) {
                std::this_thread::sleep_for(500ms);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(WorkshopTest, TheFirstPageOf120ShowsAndNextShowsTheSecondWithTheThirdFetchedAhead) {
    install.addSteam(120);
    install.setHelperSettings({{"perPreviewMs", 5}});
    const HWND manager = openWorkShop();
    ASSERT_TRUE(manager);

    // Page 1 live, then page 2 fetched ahead into its page file.
    EXPECT_EQ(queriedPages(2), (std::vector<int>{1, 2}));
    const Json first = install.waitForSteam(SteamCall("SteamUGC_CreateQueryAllUGCRequest")).at(0);
    EXPECT_EQ(first["args"], Json({{"queryType", 1},
                                   {"matchingType", 0},
                                   {"creatorAppId", install.steamAppId()},
                                   {"consumerAppId", install.steamAppId()},
                                   {"page", 1}}));
    const auto search = install.waitForSteam(SteamCall("SteamUGC_SetSearchText")).at(0);
    EXPECT_EQ(search["args"]["hex"], "") << "the empty search is sent too";
    const auto tag = install.waitForSteam(SteamCall("SteamUGC_AddRequiredTag")).at(0);
    EXPECT_EQ(tag["args"]["ansi"], "LiveWallpaper");
    EXPECT_EQ(PageFileIds(pageFile(1)), Ids(0, 50)) << "the newest first";
    EXPECT_EQ(PageFileIds(pageFile(2)), Ids(50, 50));
    ASSERT_TRUE(WaitUntil([&] { return WorkShopPageShown(manager); })) << "the WorkShop tab was not chosen";

    Click(manager, NextButtonPoint(manager));
    EXPECT_EQ(queriedPages(4), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(PageFileIds(pageFile(3)), Ids(100, 20));
    // The cards shown make their thumbnails from the helper's previews; those not listed do not.
    const std::string thumbnails = install.workshopCache() + "Images\\thumb\\";
    EXPECT_TRUE(
        WaitUntil([&] { return FileIO::FileExists(thumbnails + std::to_string(Ids(50, 1)[0]) + ".jpg"); }));
    EXPECT_FALSE(FileIO::FileExists(thumbnails + std::to_string(Ids(100, 1)[0]) + ".jpg"));
    // The pointer gone from Next, which it clicked, the page bar shows as it rests.
    SendMessageTimeoutW(manager, WM_MOUSELEAVE, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, nullptr);
    UpdateWindow(manager);
    KeepPicture(manager, "manager-workshop.png");

    // "Refresh" starts the helper afresh on the manager's window and asks for the page again.
    const DWORD firstHelper = install.waitForHelper(RecorderFixture::Event("start")).at(0).value("pid", 0u);
    RightClick(manager, CardPoint(manager, 0));
    ASSERT_TRUE(ChooseMenuItem(engine->pid(), kWorkshopRefreshPlace)) << "the pop-up menu did not take the choice";
    const auto starts = install.waitForHelper(RecorderFixture::Event("start"), 2);
    ASSERT_EQ(starts.size(), 2u) << "the helper was not started again";
    EXPECT_EQ(starts[1]["target"]["hwnd"], Number(manager));
    EXPECT_EQ(starts[1]["si"]["wShowWindow"], SW_HIDE);
    EXPECT_TRUE(WaitUntil([&] {
        const auto running = ProcessesNamed(L"Tollmark.exe");
        return std::find(running.begin(), running.end(), firstHelper) == running.end();
    })) << "the first helper still runs";
    EXPECT_EQ(queriedPages(5).at(4), 2);
}

TEST_F(WorkshopTest, ASubscriptionIsListedWhileItInstallsThenPlaysAndDeletingItUnsubscribes) {
    install.addSteam(3, {{"installAfterPumps", 8}});
    const std::uint64_t id = EngineInstall::workshopId(1);
    const std::string installed = install.appPath() + "SteamInstalled\\" + std::to_string(id) + "\\";
    const HWND manager = openWorkShop();
    ASSERT_TRUE(manager);
    ASSERT_EQ(PageFileIds(pageFile(1)).size(), 3u); // the list is built with the page
    ASSERT_TRUE(WaitUntil([&] { return WorkShopPageShown(manager); }));

    DoubleClick(manager, CardPoint(manager, 1));
    const auto subscribe = install.waitForSteam(SteamCall("SteamUGC_SubscribeItem"));
    ASSERT_EQ(subscribe.size(), 1u) << "the double click did not subscribe";
    EXPECT_EQ(subscribe[0]["args"]["id"], id);

    // Listed first (it carries the time of the scan), before Default, and without a folder: a
    // double click on it plays nothing.
    engine->menu(Lumivo::miChangeTheme);
    const auto installing = [](const Json& e) {
        return e.value("fn", "") == "SteamUGC_GetItemInstallInfo" && e["result"] == false;
    };
    ASSERT_EQ(install.waitForSteam(installing).size(), 1u) << "the Installed list did not ask after it";
    ASSERT_TRUE(applyCard(manager, 1, install.themesPath() + "Default\\")) << "Default is not second";
    // The renderer keeps its log open, so loads are counted rather than cleared away.
    const auto anyLoad = [](const Json& e) { return e.value("cmd", "") == "theme.load"; };
    const std::size_t loads = install.rendererEvents(anyLoad).size();
    DoubleClick(manager, CardPoint(manager, 0));
    EXPECT_EQ(install.waitForRenderer(anyLoad, loads + 1, 1000).size(), loads)
        << "the entry still installing played";

    ASSERT_EQ(
        install.waitForSteam([](const Json& e) { return e.value("cb", "") == "OnItemInstalled"; }).size(),
        1u);
    ASSERT_TRUE(applyCard(manager, 0, installed)) << "the installed item did not play from " << installed;

    RightClick(manager, CardPoint(manager, 0));
    ASSERT_TRUE(ChooseMenuItem(engine->pid(), kDeletePlace)) << "the pop-up menu did not take the choice";
    EXPECT_EQ(ConfirmQuestion(engine->pid()), "UnSubscribe \"" + EngineInstall::workshopTitle(1) + "\"?");
    const auto unsubscribe = install.waitForSteam(SteamCall("SteamUGC_UnsubscribeItem"));
    ASSERT_EQ(unsubscribe.size(), 1u);
    EXPECT_EQ(unsubscribe[0]["args"]["id"], id);
    EXPECT_TRUE(applyCard(manager, 0, install.themesPath() + "Default\\"))
        << "the item is still listed first";
    EXPECT_TRUE(FileIO::DirectoryExists(installed)) << "Steam's folder is Steam's to remove";

    // At exit the helper ends and Steam is shut down, once.
    EXPECT_TRUE(engine->exitByMenu());
    EXPECT_EQ(install.waitForSteam(SteamCall("System_ShutdownWrapper")).size(), 1u);
    EXPECT_TRUE(install.waitForSteam(RecorderFixture::Event("after_shutdown"), 1, 0).empty());
    EXPECT_TRUE(WaitUntilNoneRuns(L"Tollmark.exe"));
}

TEST_F(WorkshopTest, WithoutTheLibraryDownloadWallpaperStaysOnTheInstalledTab) {
    const HWND manager = openWorkShop();
    ASSERT_TRUE(manager);
    ASSERT_EQ(install.waitForHelper(RecorderFixture::Event("start")).size(), 1u);
    std::this_thread::sleep_for(1s); // Steam's start-up has failed by now
    const HWND installedSearch = FindWindowExW(manager, nullptr, L"Edit", nullptr);
    ASSERT_TRUE(installedSearch);
    EXPECT_TRUE(IsWindowVisible(installedSearch));
    EXPECT_FALSE(WorkShopPageShown(manager)) << "the WorkShop tab shows without Steam";
    EXPECT_TRUE(applyCard(manager, 0, install.themesPath() + "Default\\"));
}

} // namespace
