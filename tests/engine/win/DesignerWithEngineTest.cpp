// The designer and the engine as whole programs side by side in one program folder: the engine's
// "Edit" opens the designer on the played theme, and the designer's "Run" makes the engine play
// the project, starting the engine when none runs.
#include "base/win/WideText.h"
#include "designer/DesignerStart.h"
#include "designer/FrmTessary.h"
#include "engine/win/FrmLMVMain.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace EngineFixture;
using DesignerStubs::NoActions;
using DesignerStubs::NoRenderer;

constexpr wchar_t kDesignerWindowClass[] = L"FMTFrmTessary";

// The middle of the "Run" button in the client area (pixels) of the designer's main window: the
// other process's controls are not windows, so the button is found by its name on the same main
// window made here without a platform, laid out as the designer lays it out.
POINT RunButtonOf(HWND main) {
    kit::ManualClock clock{0};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
    NoRenderer renderer;
    NoActions actions;
    Tessary::TFrmTessary frm(services, dialogs, renderer, actions, {});
    RECT client{};
    GetClientRect(main, &client);
    const float scale = static_cast<float>(GetDpiForWindow(main)) / USER_DEFAULT_SCREEN_DPI;
    frm.form().setBounds({0, 0, client.right, client.bottom});
    frm.form().setScale(scale);
    const kit::Control* run = frm.form().root().findDescendant("sbtRun");
    EXPECT_TRUE(run) << "no Run button";
    if (!run)
        return {};
    const kit::PointF middle = run->localToAbsolute({run->width() / 2, run->height() / 2});
    return {std::lround(middle.x * scale), std::lround(middle.y * scale)};
}

DWORD OwnerOf(HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner;
}

// The designer's main window once one runs; null when none came in time.
HWND WaitDesignerWindow() {
    HWND window = nullptr;
    WaitUntil([&window] { return (window = FindWindowW(kDesignerWindowClass, nullptr)) != nullptr; });
    return window;
}

// The start of a renderer in designer mode whose target window the designer's process owns.
Match DesignerRendererArgs(DWORD designer) {
    return [designer](const Json& e) {
        return e.value("ev", "") == "args" && !e.value("engine", true) &&
               OwnerOf(reinterpret_cast<HWND>(e.value("target", std::uintptr_t{0}))) == designer;
    };
}

Match ThemeLoadOf(std::string folder) {
    return [folder = std::move(folder)](const Json& e) {
        return e.value("ev", "") == "copydata" && e.value("text", "") == "theme.load:" + folder;
    };
}

void Click(HWND window, POINT at) {
    const LPARAM position = MAKELPARAM(at.x, at.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, position);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(window, WM_LBUTTONUP, 0, position);
}

class DesignerWithEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
        designerExe = install.placeRealDesigner();
    }
    void TearDown() override {
        engine.reset();
        designer.reset();
        EndStrays();
    }

    // The engine playing `theme` on monitor 0, its renderer embedded.
    void startEngine(std::string_view theme) {
        install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=" + std::string(theme) + "\r\n");
        engine = std::make_unique<EngineProcess>(install);
        ASSERT_EQ(install.waitForRenderer(RendererEvent("parent")).size(), 1u) << "no renderer was embedded";
    }

    // The designer opened by the test on the project, its renderer embedded; its main window.
    HWND openDesigner(const std::string& project) {
        designer = std::make_unique<RecorderFixture::ChildProcess>(designerExe, DesignerStart::EditArgument(project));
        const HWND main = WaitDesignerWindow();
        EXPECT_TRUE(main) << "the designer did not open";
        if (main) {
            EXPECT_EQ(install.waitForRenderer(DesignerRendererArgs(OwnerOf(main))).size(), 1u)
                << "the designer's renderer did not start";
        }
        return main;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::string designerExe;
    std::unique_ptr<EngineProcess> engine;
    std::unique_ptr<RecorderFixture::ChildProcess> designer;
};

TEST_F(DesignerWithEngineTest, EditOpensTheDesignerOnThePlayedThemeInAFolderWithBlanks) {
    const std::string theme = install.addTheme("Blue Sea");
    startEngine("Blue Sea");
    engine->menu(Lumivo::miEditMode);

    const HWND main = WaitDesignerWindow();
    ASSERT_TRUE(main) << "the designer did not open";
    const auto args = install.waitForRenderer(DesignerRendererArgs(OwnerOf(main)));
    ASSERT_EQ(args.size(), 1u) << "the designer's renderer did not start";
    EXPECT_EQ(args[0].value("themeFolder", ""), theme);
    wchar_t caption[256] = {};
    GetWindowTextW(main, caption, 256);
    EXPECT_EQ(Win::fromWide(caption), "Tessary - Blue Sea");
}

TEST_F(DesignerWithEngineTest, RunMakesTheRunningEnginePlayTheProject) {
    startEngine("Default");
    const std::string project = install.addTheme(install.appPath() + "My Themes\\Blue Sea");
    const HWND main = openDesigner(project);
    ASSERT_TRUE(main);

    Click(main, RunButtonOf(main));
    EXPECT_EQ(install.waitForRenderer(ThemeLoadOf(project)).size(), 1u) << "the engine did not play the project";
    EXPECT_EQ(ProcessesNamed(L"Lumivo.exe").size(), 1u);
}

TEST_F(DesignerWithEngineTest, RunStartsTheEngineWhenNoneRuns) {
    install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Default\r\n");
    const std::string project = install.addTheme(install.appPath() + "My Themes\\Blue Sea");
    const HWND main = openDesigner(project);
    ASSERT_TRUE(main);
    ASSERT_TRUE(ProcessesNamed(L"Lumivo.exe").empty());

    Click(main, RunButtonOf(main));
    ASSERT_TRUE(WaitUntil([] { return ProcessesNamed(L"Lumivo.exe").size() == 1; })) << "no engine started";
    const auto playsProject = [project](const Json& e) {
        return ThemeLoadOf(project)(e) ||
               (e.value("ev", "") == "args" && e.value("engine", false) && e.value("themeFolder", "") == project);
    };
    EXPECT_FALSE(install.waitForRenderer(playsProject).empty()) << "the started engine did not play the project";
}

} // namespace
