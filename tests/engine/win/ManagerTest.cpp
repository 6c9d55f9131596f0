// The theme manager as the engine opens it: on the first run and from the tray, kept once made,
// with the workshop helper started on its window; its list applied with real clicks, refreshed
// when the helper reports an installed package, and its "Edit" starting the designer.
#include "../../desktop/DeskShellFixture.h"
#include "../../shared/win/FixtureControl.h"
#include "EngineFixture.h"
#include "FrmLMVMain.h"
#include "win/KMonitor.h"
#include "win/KSystem.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;
using ::testing::HasSubstr;

constexpr wchar_t kManagerClass[] = L"FMTFrmManageThemes";

std::uintptr_t Number(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// The process's top-level manager window, visible or not as asked; null when none came in time.
HWND WaitManagerWindow(DWORD pid, bool visible, int timeoutMs = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (HWND w = FindWindowW(kManagerClass, nullptr); w; w = FindWindowExW(nullptr, w, kManagerClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && (IsWindowVisible(w) != FALSE) == visible)
                return w;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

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

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(ManagerTest, TheFirstRunOpensTheManagerCentredAndStartsTheWorkshopHelperHiddenOnIt) {
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager) << "no manager window was shown";

    const auto starts = install.waitForHelper(RecorderFixture::Event("start"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["target"]["hwnd"], Number(manager));
    EXPECT_EQ(starts[0]["target"]["class"], "FMTFrmManageThemes");
    EXPECT_EQ(starts[0]["si"]["wShowWindow"], SW_HIDE);

    RECT placed{};
    GetWindowRect(manager, &placed);
    const kit::Rect area = Win::KMonitor::ListMonitors().at(0).workArea;
    EXPECT_EQ(placed.left, area.left + (area.width() - (placed.right - placed.left)) / 2);
    EXPECT_EQ(placed.top, area.top + (area.height() - (placed.bottom - placed.top)) / 2);

    EXPECT_TRUE(engine->exitByMenu());
    EXPECT_TRUE(WaitUntilNoneRuns(L"Tollmark.exe")) << "the helper outlived the engine";
}

TEST_F(ManagerTest, SelectWallpaperShowsTheSameManagerAgainAfterItWasClosed) {
    const HWND manager = startFirstRun();
    ASSERT_TRUE(manager);
    PostMessageW(manager, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitManagerWindow(engine->pid(), false), manager) << "closing did not hide it";

    ASSERT_TRUE(engine->chooseFromTrayMenu(1)); // "Select Wallpaper"
    EXPECT_EQ(WaitManagerWindow(engine->pid(), true), manager);
    EXPECT_TRUE(IsWindow(manager));
}

} // namespace
