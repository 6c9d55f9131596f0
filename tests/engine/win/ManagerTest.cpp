// The theme manager as the engine opens it: on the first run and from the tray, kept once made,
// with the workshop helper started on its window; its list applied with real clicks, refreshed
// when the helper reports an installed package, and its "Edit" starting the designer.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/shared/win/FixtureControl.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "engine/win/FrmLMVMain.h"
#include "tests/engine/win/ManagerInput.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;
using ::testing::HasSubstr;

// The pop-up menu of an item: "Select", "Edit", "Delete", ...
constexpr int kEditPlace = 2;
// The monitors drawer, open at the top: the layout choice's centre, and a point of the first
// monitor's card near its top left (clear of its number and remove button), cards 250 apart.
constexpr POINT kLayoutCombo = {206, 254};
constexpr POINT kMonitorCard = {68, 63};
constexpr int kMonitorCardWidth = 250;
// How long the drawer takes to open by itself once the manager shows, with time to spare.
constexpr auto kDrawerOpened = 1s;

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Starts the engine on its first run, which opens the manager; returns the manager's window.
    HWND startFirstRun() {
        engine = std::make_unique<EngineProcess>(install);
        return WaitManagerWindow(engine->pid(), true);
    }

    // Double-clicks the card until the renderer is told to load the folder: the first clicks may
    // come before the scan has listed anything.
    bool applyCard(HWND manager, int index, const std::string& folder, DWORD renderer = 0) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            DoubleClick(manager, CardPoint(manager, index));
            if (!install.waitForRenderer(LoadOf(folder, renderer), 1, 500).empty())
                return true;
        }
        return false;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(ManagerTest, TheFirstRunOpensTheManagerCentredInTheWorkAreaAndStartsTheWorkshopHelperHiddenOnIt) {
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager) << "no manager window was shown";

    const auto starts = install.waitForHelper(RecorderFixture::Event("start"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["target"]["hwnd"], Number(manager));
    EXPECT_EQ(starts[0]["target"]["class"], "FMTFrmManageThemes");
    EXPECT_EQ(starts[0]["si"]["wShowWindow"], SW_HIDE);

    // This lane's work area leaves out the stand-in's task bar, so the manager is cut to fit.
    RECT placed{};
    GetWindowRect(manager, &placed);
    const kit::Rect area = Win::KMonitor::ListMonitors().at(0).workArea;
    ASSERT_LT(area.height(), GetSystemMetrics(SM_CYSCREEN)) << "the lane offers no work area short of the screen";
    EXPECT_EQ(placed.left, area.left + (area.width() - (placed.right - placed.left)) / 2);
    EXPECT_EQ(placed.top, area.top);
    EXPECT_EQ(placed.bottom, area.bottom) << "the manager covers the task bar";

    EXPECT_TRUE(engine->exitByMenu());
    EXPECT_TRUE(WaitUntilNoneRuns(L"Tollmark.exe")) << "the helper outlived the engine";
}

// Closing frees the manager; the next opening is a new window with a fresh scan.
TEST_F(ManagerTest, SelectWallpaperOpensAFreshManagerAfterTheLastOneClosed) {
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager);
    PostMessageW(manager, WM_CLOSE, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (IsWindow(manager) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(IsWindow(manager)) << "closing did not free the manager";

    const std::string sea = install.addTheme("Sea");
    Age(install.themesPath() + "Default\\", 1); // Sea comes first
    ASSERT_TRUE(engine->chooseFromTrayMenu(1)); // "Select Wallpaper"
    const HWND reopened = WaitManagerWindow(engine->pid(), true);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(applyCard(reopened, 0, sea)) << "the new manager did not list the theme added meanwhile";
}

TEST_F(ManagerTest, ADoubleClickOnAnItemPlaysItsThemeAndTheSettingsNameIt) {
    const std::string sea = install.addTheme("Sea");
    Age(install.themesPath() + "Default\\", 1); // Sea comes first
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager);
    ASSERT_EQ(install.waitForRenderer(RendererEvent("parent")).size(), 1u);

    ASSERT_TRUE(applyCard(manager, 0, sea)) << "the renderer was not told to load " << sea;
    EXPECT_THAT(install.waitForSettings("Monitor0=Sea\\"), HasSubstr("Monitor0=Sea\\"));
}

// Added while the manager shows, a theme is listed once the helper (at the manager's window) or
// anyone at the engine's window reports an installed package.
TEST_F(ManagerTest, AnInstalledPackageReportListsTheThemesAddedMeanwhile) {
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager);
    const auto starts = install.waitForHelper(RecorderFixture::Event("start"));
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_TRUE(applyCard(manager, 0, install.themesPath() + "Default\\")) << "the list never showed Default";

    const std::string sea = install.addTheme("Sea");
    ASSERT_TRUE(SendFixtureControl("Tollmark", starts[0].value("pid", 0u), "installed"));
    EXPECT_TRUE(applyCard(manager, 0, sea)) << "Sea was not listed first";

    Age(sea, 1);
    const std::string lake = install.addTheme("Lake");
    engine->sendCommand("ItemPackageInstalled");
    EXPECT_TRUE(applyCard(manager, 0, lake)) << "Lake was not listed first";
}

TEST_F(ManagerTest, EditStartsTheDesignerOnTheItemsFolderQuoted) {
    const std::string logs = install.placeDesigner();
    const std::string folder = install.themesPath() + "Default\\";
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(applyCard(manager, 0, folder)) << "the list never showed Default";

    RightClick(manager, CardPoint(manager, 0));
    ASSERT_TRUE(ChooseMenuItem(engine->pid(), kEditPlace)) << "the pop-up menu did not take the choice";

    const auto starts = RecorderFixture::WaitForEvents({logs}, RecorderFixture::Event("start"), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["argv_quoted"], Json({install.appPath() + "Tessary.exe", "edittheme:" + folder}));
    EXPECT_THAT(starts[0].value("raw", ""), HasSubstr("\"edittheme:" + folder + "\""));
    EXPECT_EQ(FileIO::WithTrailingDelimiter(starts[0].value("cwd", "")), install.appPath());
}

// On the display of two monitors (LUMIVO_WINE_SCREENS=2): the drawer opens by itself and its
// layout choice offers one wallpaper per monitor, one cloned and one stretched; a choice is in
// settings.ini at once and the monitors play in the new layout.
class MultiMonitorManager : public ManagerTest {
protected:
    void SetUp() override {
        if (Win::KMonitor::MonitorCount() < 2)
            GTEST_SKIP() << "the display has one monitor";
        ManagerTest::SetUp();
    }

    // Opens the layout choice's list and moves its highlight by `steps` (negative: up), then chooses.
    void chooseLayout(HWND manager, int steps) {
        Click(manager, ClientPoint(manager, kLayoutCombo.x, kLayoutCombo.y));
        std::this_thread::sleep_for(300ms);
        for (int i = 0; i < std::abs(steps); ++i)
            PressKey(manager, steps > 0 ? VK_DOWN : VK_UP);
        PressKey(manager, VK_RETURN);
    }

    // The engine playing Sea and Lake on the two monitors, with the manager open from the tray
    // and its drawer open; the renderers' "args" lines by monitor. Sea is listed first.
    HWND openOnTwoMonitors(int mode, std::vector<Json>& args) {
        install.addTheme("Sea");
        Age(install.addTheme("Lake"), 1);
        Age(install.themesPath() + "Default\\", 2);
        install.writeSettings("[Root]\r\nisFirstRun=0\r\nMultiMonitorMode=" + std::to_string(mode) +
                              "\r\n[Monitors]\r\nMonitor0=Sea\r\nMonitor1=Lake\r\n");
        engine = std::make_unique<EngineProcess>(install);
        args = waitArgs(2);
        engine->menu(Lumivo::miChangeTheme);
        const HWND manager = WaitManagerWindow(engine->pid(), true);
        std::this_thread::sleep_for(kDrawerOpened);
        return manager;
    }

    std::vector<Json> waitArgs(std::size_t count) {
        auto args = install.waitForRenderer(RendererEvent("args"), count);
        std::sort(args.begin(), args.end(),
                  [](const Json& a, const Json& b) { return a.value("monitor", 0) < b.value("monitor", 0); });
        return args;
    }
};

TEST_F(MultiMonitorManager, TheDrawerOffersEveryLayoutAndAChoiceIsSavedAtOnce) {
    std::vector<Json> args;
    const HWND manager = openOnTwoMonitors(0, args);
    ASSERT_EQ(args.size(), 2u);
    ASSERT_TRUE(manager);
    const std::string sea = install.themesPath() + "Sea\\";

    install.clearRendererLogs();
    chooseLayout(manager, 1);
    EXPECT_THAT(install.waitForSettings("MultiMonitorMode=1"), HasSubstr("MultiMonitorMode=1"));
    args = waitArgs(2);
    ASSERT_EQ(args.size(), 2u) << "clone: both monitors play again";
    EXPECT_EQ(args[0]["themeFolder"], sea);
    EXPECT_EQ(args[1]["themeFolder"], sea);

    install.clearRendererLogs();
    chooseLayout(manager, 1);
    EXPECT_THAT(install.waitForSettings("MultiMonitorMode=2"), HasSubstr("MultiMonitorMode=2"));
    args = waitArgs(1);
    ASSERT_EQ(args.size(), 1u) << "stretch: one renderer over both monitors";
    EXPECT_EQ(args[0]["themeFolder"], sea);
    EXPECT_EQ(args[0].value("width", 0), Win::KMonitor::GetAllMonitoerRect().width());

    install.clearRendererLogs();
    chooseLayout(manager, -2);
    // 0 is the default, which the settings store leaves out.
    std::string settings = install.settingsText();
    for (int i = 0; i < 100 && settings.find("MultiMonitorMode=") != std::string::npos; ++i) {
        std::this_thread::sleep_for(50ms);
        settings = install.settingsText();
    }
    EXPECT_EQ(settings.find("MultiMonitorMode="), std::string::npos) << settings;
    EXPECT_EQ(waitArgs(1).size(), 1u) << "one wallpaper per monitor: the monitors play again";
}

TEST_F(MultiMonitorManager, ADoubleClickPlaysOnTheMonitorChosenInTheDrawer) {
    std::vector<Json> args;
    const HWND manager = openOnTwoMonitors(0, args);
    ASSERT_EQ(args.size(), 2u);
    ASSERT_TRUE(manager);
    const std::string sea = install.themesPath() + "Sea\\";
    install.clearRendererLogs();

    Click(manager, ClientPoint(manager, kMonitorCard.x + kMonitorCardWidth, kMonitorCard.y)); // the second
    std::this_thread::sleep_for(kDrawerOpened); // it closes
    ASSERT_TRUE(applyCard(manager, 0, sea, args[1].value("pid", 0u))) << "monitor 1 was not told to play Sea";
    EXPECT_THAT(install.waitForSettings("Monitor1=Sea\\"), HasSubstr("Monitor1=Sea\\"));
    EXPECT_TRUE(install.rendererEvents(LoadOf(sea, args[0].value("pid", 0u))).empty()) << "monitor 0 took it";
}

} // namespace
