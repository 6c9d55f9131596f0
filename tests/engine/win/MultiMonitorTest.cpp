// The engine on a display of two monitors: each monitor its own theme, one theme on every
// monitor, and one theme stretched over all of them. Run on the two-monitor display
// (LUMIVO_WINE_SCREENS=2); skipped where the system has one monitor.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/KPath.h"
#include "engine/win/ThemePlayer.h"
#include "shared/uCfg.h"
#include "shared/win/KMonitor.h"
#include "base/win/UniqueHandle.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace EngineFixture;
using ::testing::HasSubstr;

class MultiMonitorTest : public ::testing::Test {
protected:
    // The skip comes first, so a one-monitor system starts no shell and adds no themes; TearDown
    // still runs, and resetting an engine never made does nothing.
    void SetUp() override {
        if (Win::KMonitor::MonitorCount() < 2)
            GTEST_SKIP() << "the display has one monitor";
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
        install.addTheme("Sea");
        install.addTheme("Lake");
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Starts the engine in `mode` and returns the "args" lines of the renderers it embedded.
    std::vector<Json> play(int mode, std::string_view monitors, std::size_t renderers) {
        install.writeSettings("[Root]\r\nisFirstRun=0\r\nMultiMonitorMode=" + std::to_string(mode) +
                              "\r\n[Monitors]\r\n" + std::string(monitors));
        engine = std::make_unique<EngineProcess>(install);
        // Only the "parent" lines are awaited; the "args" lines are then read as they stand, with
        // no wait of their own.
        install.waitForRenderer(RendererEvent("parent"), renderers);
        auto args = install.rendererEvents(RendererEvent("args"));
        // Sorted by the "monitor" field so that args[0] is monitor 0 whatever order the logs hold;
        // a line without the field counts as monitor 0.
        std::sort(args.begin(), args.end(),
                  [](const Json& a, const Json& b) { return a.value("monitor", 0) < b.value("monitor", 0); });
        return args;
    }

    // A missing width or height reads as 0 and fails against any real rectangle.
    static void expectSize(const Json& args, const kit::Rect& rect) {
        EXPECT_EQ(args.value("width", 0), rect.width());
        EXPECT_EQ(args.value("height", 0), rect.height());
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(MultiMonitorTest, EachMonitorPlaysItsOwnTheme) {
    const auto args = play(0, "Monitor0=Sea\r\nMonitor1=Lake\r\n", 2);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0]["themeFolder"], install.themesPath() + "Sea\\");
    EXPECT_EQ(args[1]["themeFolder"], install.themesPath() + "Lake\\");
    expectSize(args[1], Win::KMonitor::GetMonitorRect(1));
    // Each renderer has a host window of its own.
    EXPECT_NE(args[0]["parent"], args[1]["parent"]);

    // "loadtheme:1|Sea" asks monitor 1 for Sea: only the second renderer should get "theme.load",
    // and the settings should then name Sea for Monitor1.
    engine->sendCommand("loadtheme:1|Sea");
    const auto second = args[1].value("pid", 0u);
    const auto loads = install.waitForRenderer([second](const Json& e) {
        return e.value("pid", 0u) == second && e.value("cmd", "") == "theme.load";
    });
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["param"], install.themesPath() + "Sea\\");
    EXPECT_THAT(install.waitForSettings("Monitor1=Sea\\"), HasSubstr("Monitor1=Sea\\"));
}

TEST_F(MultiMonitorTest, TheSameThemePlaysOnEveryMonitor) {
    // Only Monitor0 is listed, yet mode 1 plays its theme on both monitors, each renderer sized to
    // its own monitor.
    const auto args = play(1, "Monitor0=Sea\r\n", 2);
    ASSERT_EQ(args.size(), 2u);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(args[m]["themeFolder"], install.themesPath() + "Sea\\");
        EXPECT_EQ(args[m]["monitor"], m);
        expectSize(args[m], Win::KMonitor::GetMonitorRect(m));
    }
    EXPECT_NE(args[0]["parent"], args[1]["parent"]);
}

TEST_F(MultiMonitorTest, OneThemeStretchesOverAllMonitorsAndTheOthersEnd) {
    // Both monitors are listed, but mode 2 starts one renderer, for monitor 0's theme.
    const auto args = play(2, "Monitor0=Sea\r\nMonitor1=Lake\r\n", 1);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0]["themeFolder"], install.themesPath() + "Sea\\");
    expectSize(args[0], Win::KMonitor::GetAllMonitoerRect());
    // The "parent" field carries the host window's handle as a number.
    const HWND host = reinterpret_cast<HWND>(args[0]["parent"].get<std::uintptr_t>());
    RECT hostRect{};
    GetWindowRect(host, &hostRect);
    EXPECT_EQ(hostRect.right - hostRect.left, Win::KMonitor::GetAllMonitoerRect().width());

    // Monitor 1's theme was ended and the table saved without it.
    std::string settings;
    // Polls for up to 50 rounds of 100 ms; Sleep runs only after a round that still finds Lake.
    for (int i = 0; i < 50; ++i, Sleep(100))
        if ((settings = install.settingsText()).find("Monitor1=Lake") == std::string::npos)
            break;
    EXPECT_EQ(settings.find("Monitor1=Lake"), std::string::npos) << settings;
    EXPECT_EQ(install.rendererEvents(RendererEvent("start")).size(), 1u);
}

// A process that can no longer be opened counts as ended; otherwise it gets 5 seconds.
bool Ended(DWORD processId) {
    const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    return !process || WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0;
}

// A line without "pid" gives 0.
std::vector<DWORD> Pids(const std::vector<Json>& events) {
    std::vector<DWORD> pids;
    for (const auto& e : events)
        pids.push_back(e.value("pid", 0u));
    return pids;
}

// The engine's player driven in this process, as the theme manager's choice of layout drives
// it: a renderer kept across a change of mode would keep its old monitor and size, so every
// renderer ends and the monitors play again in the new mode.
TEST_F(MultiMonitorTest, AChangeOfModeEndsEveryRendererAndPlaysAgain) {
    install.writeSettings("[Root]\r\nisFirstRun=0\r\nMultiMonitorMode=0\r\n[Monitors]\r\nMonitor0=Sea\r\n"
                          "Monitor1=Lake\r\n");
    // The player runs in this process, so the shared config is pointed at the install and
    // initialised here, after the settings are written.
    KPath::AppPath = install.appPath();
    uCfg::InitAppVar(uCfg::Program::Engine);
    // A zero-size popup that is never shown, serving as the player's main window.
    const Win::UniqueWindow mainWindow(
        CreateWindowExW(0, L"STATIC", L"engine", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    Lumivo::ThemePlayer player(mainWindow.get(), {});
    player.LoadAllMonitorsTheme();
    const auto each = Pids(install.waitForRenderer(RendererEvent("parent"), 2));
    ASSERT_EQ(each.size(), 2u);

    // Only the config changes; the second LoadAllMonitorsTheme has to notice the new mode.
    uCfg::MultiMonitorMode = 2;
    player.LoadAllMonitorsTheme();
    for (const DWORD pid : each)
        EXPECT_TRUE(Ended(pid)) << pid;
    // The logs keep every renderer's lines, so three "args" lines are the two earlier ones plus
    // the stretched one, which is told apart by a pid not in `each`.
    auto args = install.waitForRenderer(RendererEvent("args"), 3);
    ASSERT_EQ(args.size(), 3u);
    const Json stretched = *std::find_if(args.begin(), args.end(), [&](const Json& a) {
        return std::find(each.begin(), each.end(), a.value("pid", 0u)) == each.end();
    });
    EXPECT_EQ(stretched["themeFolder"], install.themesPath() + "Sea\\");
    expectSize(stretched, Win::KMonitor::GetAllMonitoerRect());

    // Switching to clone through SetTheme also ends the stretched renderer: 2 + 1 + 2 gives the
    // five "args" lines awaited below.
    uCfg::MultiMonitorMode = 1;
    player.SetTheme("Lake", 0, false);
    EXPECT_TRUE(Ended(stretched.value("pid", 0u)));
    args = install.waitForRenderer(RendererEvent("args"), 5);
    ASSERT_EQ(args.size(), 5u);
    std::vector<Json> same;
    // The new renderers are those neither in `each` nor the stretched one.
    for (const auto& a : args)
        if (a != stretched && std::find(each.begin(), each.end(), a.value("pid", 0u)) == each.end())
            same.push_back(a);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_NE(same[0]["monitor"], same[1]["monitor"]);
    for (const auto& a : same) {
        EXPECT_EQ(a["themeFolder"], install.themesPath() + "Lake\\");
        expectSize(a, Win::KMonitor::GetMonitorRect(a.value("monitor", 0)));
    }
    // These renderers belong to the in-process player, not to an engine process, so they are ended
    // here before TearDown.
    player.EndAll();
}

} // namespace
