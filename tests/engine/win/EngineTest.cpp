// The engine as a user and its peers see it: started in a staged program folder on the stand-in
// desktop, it pins a host per monitor and embeds the renderer in it, takes commands, pauses the
// renderers and ends everything it started.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/shared/win/FixtureControl.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "engine/win/FrmLMVMain.h"
#include "shared/win/KForm.h"
#include "shared/win/KGraphicBmp.h"
#include "shared/win/KMonitor.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;
using ::testing::HasSubstr;

HWND Handle(const Json& value) {
    return reinterpret_cast<HWND>(value.get<std::uintptr_t>());
}

std::string Decimal(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

Match ThemeLoads(DWORD rendererPid) {
    return [rendererPid](const Json& e) {
        return e.value("ev", "") == "copydata" && e.value("pid", 0u) == rendererPid &&
               e.value("cmd", "") == "theme.load";
    };
}

// A theme whose background is a full-screen picture (a JPEG, as the demo theme's), which the
// renderer reads and draws.
std::string AddPictureTheme(EngineInstall& install, std::string_view name, Gdiplus::Color top,
                            Gdiplus::Color bottom) {
    const std::string folder = install.addTheme(name);
    const Win::GdiplusSession gdiplus;
    const auto picture = KGraphic::NewBitmap({1920, 1080});
    if (!picture)
        return folder;
    {
        Gdiplus::Graphics canvas(picture.get());
        Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, 1080), top, bottom);
        canvas.FillRectangle(&sky, 0, 0, 1920, 1080);
    }
    EXPECT_TRUE(KGraphic::SaveBitmap(*picture, folder + "background.jpg"));
    const Json theme = {{"information", {{"name", name}, {"backgroundKind", "image"},
                                         {"backgroundSrc", "background.jpg"}}}};
    EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", "\xEF\xBB\xBF" + theme.dump(2)));
    return folder;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Starts the engine with monitor 0 playing `theme` and waits for its renderer to be embedded;
    // returns the renderer's "args" line.
    Json startPlaying(std::string_view extraRoot = "", std::string_view theme = "Sea") {
        install.addTheme(theme);
        install.writeSettings("[Root]\r\nisFirstRun=0\r\n" + std::string(extraRoot) +
                              "[Monitors]\r\nMonitor0=" + std::string(theme) + "\r\n");
        engine = std::make_unique<EngineProcess>(install);
        const auto parented = install.waitForRenderer(RendererEvent("parent"));
        EXPECT_EQ(parented.size(), 1u) << "no renderer was embedded";
        if (parented.empty())
            return {};
        renderer = parented[0].value("pid", 0u);
        return install.waitForRenderer(RendererEventOf("args", renderer)).at(0);
    }

    // The renderer embedded after the first one; 0 when none came.
    DWORD secondRenderer() const {
        for (const auto& e : install.waitForRenderer(RendererEvent("parent"), 2))
            if (e.value("pid", 0u) != renderer)
                return e.value("pid", 0u);
        return 0;
    }

    std::size_t ticks() const { return install.rendererEvents(RendererEventOf("tick", renderer)).size(); }
    bool ticking() const {
        const auto before = ticks();
        std::this_thread::sleep_for(600ms);
        return ticks() > before;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
    DWORD renderer = 0;
};

TEST_F(EngineTest, StartUpPinsAHostAndEmbedsTheRendererWithItsExactCommandLine) {
    const Json args = startPlaying();
    ASSERT_FALSE(args.is_null());
    const HWND mainWindow = engine->waitMainWindow();
    ASSERT_TRUE(mainWindow);
    EXPECT_FALSE(IsWindowVisible(mainWindow));

    const HWND host = Handle(args["parent"]);
    ASSERT_TRUE(IsWindow(host));
    EXPECT_EQ(Win::KForm::GetClassNameByHandle(host), "TFrmVarnet");
    EXPECT_EQ(GetParent(host), shell->progman());
    EXPECT_TRUE(IsWindowVisible(host));
    const auto window = install.waitForRenderer(RendererEventOf("window", renderer)).at(0);
    EXPECT_EQ(GetParent(Handle(window["hwnd"])), host);

    int width = 0;
    int height = 0;
    Win::KMonitor::GetMonitorSize(0, width, height);
    const std::string app = install.appPath();
    const auto start = install.waitForRenderer(RendererEventOf("start", renderer)).at(0);
    EXPECT_EQ(start["raw"].get<std::string>(), "\"" + app + "Quellon\\Quellon.exe\" " + Decimal(mainWindow) +
                                                   " \"" + app + "AppData\\\" \"" + install.themesPath() +
                                                   "Sea\\\"  0  0 0  -screen-fullscreen 0  -parentHWND " +
                                                   Decimal(host) + " -screen-width " + std::to_string(width) +
                                                   " -screen-height " + std::to_string(height) + " ");
    // The renderer's hello reaches the engine's window.
    EXPECT_FALSE(install.waitForRenderer(RendererEventOf("send", renderer)).empty());
}

// The renderer may join its host before the engine's search for its window ends, or name its
// window only in its hello; either way the next theme goes to it, and no second renderer starts.
TEST_F(EngineTest, ARendererFoundInsideItsHostOrByItsHelloTakesTheNextTheme) {
    const struct {
        const char* how;
        Json sidecar;
    } renderers[] = {
        {"joins its host at once", {{"parentDelayMs", 0}}},
        {"known by its hello only", {{"windowClass", "QuellonOtherClass"}}},
    };
    for (const auto& r : renderers) {
        SCOPED_TRACE(r.how);
        install.setRendererSettings(r.sidecar);
        const Json args = startPlaying();
        ASSERT_FALSE(args.is_null());
        const auto joined = install.waitForRenderer(RendererEventOf("parent", renderer)).at(0);
        EXPECT_EQ(Handle(joined["parent"]), Handle(args["parent"]));

        const std::string lake = install.addTheme("Lake");
        engine->sendCommand("loadtheme:Lake");
        const auto loads = install.waitForRenderer(ThemeLoads(renderer));
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0]["param"], lake);
        EXPECT_EQ(install.rendererEvents(RendererEvent("start")).size(), 1u);

        ASSERT_TRUE(engine->exitByMenu());
        EXPECT_TRUE(WaitUntilNoneRuns(L"Quellon.exe"));
        engine.reset();
        install.clearRendererLogs();
    }
}

TEST_F(EngineTest, ASecondStartEndsAtOnceUnlessItIsAReload) {
    startPlaying();
    for (const char* arguments : {"", "loadtheme:Default"}) {
        EngineProcess second(install, arguments);
        EXPECT_TRUE(second.waitExit(5000)) << arguments;
    }
    EXPECT_TRUE(engine->running());
    EXPECT_TRUE(install.rendererEvents(ThemeLoads(renderer)).empty());

    EngineProcess reload(install, "reload");
    ASSERT_TRUE(reload.waitMainWindow());
    EXPECT_TRUE(reload.running());
    TerminateProcess(reload.handle(), 0);
}

TEST_F(EngineTest, ThemeCommandsReachTheLiveRendererInTheOrderSent) {
    startPlaying();
    const std::string lake = install.addTheme("Lake");
    const TempFolder outside;
    const std::string river = install.addTheme(outside.path() + "\\River");

    engine->sendCommand("loadtheme:1|Lake"); // one monitor: index 1 means monitor 0
    engine->sendCommand("debugtheme:0|" + river.substr(0, river.size() - 1));
    engine->sendCommand("loadtheme:"); // no folder: nothing happens
    engine->sendCommand("loadtheme:Missing");
    engine->sendCommand("FULLYLOADTHEME:Sea");
    engine->sendCommand("REFRESH:0");
    engine->sendCommand("refresh");  // without ":" the whole text is the parameter: monitor 0
    engine->sendCommand("refresh:"); // every monitor

    const auto loads = install.waitForRenderer(ThemeLoads(renderer), 6);
    ASSERT_EQ(loads.size(), 6u);
    EXPECT_EQ(loads[0]["param"], lake);
    EXPECT_EQ(loads[1]["param"], river);
    for (std::size_t i = 2; i < loads.size(); ++i)
        EXPECT_EQ(loads[i]["param"], install.themesPath() + "Sea\\") << i;
    // No second host or renderer was started for them.
    EXPECT_EQ(install.rendererEvents(RendererEvent("start")).size(), 1u);
    EXPECT_THAT(install.waitForSettings("Monitor0=Sea\\"), HasSubstr("Monitor0=Sea\\"));
}

// A storm of switches between two picture themes reaches the renderer whole and in the order sent,
// at the pace the commands come: it does not wait for a picture to be read and drawn per switch,
// which took 60 ms and more each under Wine.
TEST_F(EngineTest, AStormOfSwitchesReachesTheRendererInOrderAtThePaceSent) {
    startPlaying();
    const std::string dusk =
        AddPictureTheme(install, "Dusk", Gdiplus::Color(255, 40, 30, 90), Gdiplus::Color(255, 240, 140, 60));
    const std::string dawn =
        AddPictureTheme(install, "Dawn", Gdiplus::Color(255, 120, 170, 230), Gdiplus::Color(255, 250, 220, 180));
    constexpr std::size_t kStorm = 500;
    for (std::size_t i = 0; i < kStorm; ++i)
        engine->sendCommand(i % 2 == 0 ? "loadtheme:Dusk" : "loadtheme:Dawn");

    const auto loads = install.waitForRenderer(ThemeLoads(renderer), kStorm);
    ASSERT_EQ(loads.size(), kStorm) << "the storm had not arrived within the wait";
    for (std::size_t i = 0; i < kStorm; ++i)
        if (loads[i]["param"] != (i % 2 == 0 ? dusk : dawn)) {
            ADD_FAILURE() << "load " << i << " is " << loads[i]["param"];
            break;
        }
    EXPECT_THAT(install.waitForSettings("Monitor0=Dawn\\"), HasSubstr("Monitor0=Dawn\\"));
}

// The table is saved a moment after a switch, off the command's way to the renderer; an exit in
// that moment saves it first, so the next start plays the theme chosen last.
TEST_F(EngineTest, AThemeChosenJustBeforeTheExitIsSaved) {
    startPlaying();
    install.addTheme("Lake");
    engine->sendCommand("loadtheme:Lake");
    ASSERT_TRUE(engine->exitByMenu());
    EXPECT_THAT(install.settingsText(), HasSubstr("Monitor0=Lake\\"));
}

// A relative theme text names a folder strictly below Themes: the themes folder itself, its
// parents or the program's own folders are never played nor saved.
TEST_F(EngineTest, ThemeTextsLeavingTheThemesFolderAreRefused) {
    startPlaying();
    std::this_thread::sleep_for(500ms); // start-up's own save is done
    const std::string before = install.settingsText();
    for (const char* text : {"loadtheme:0|..", "loadtheme:0|.", "loadtheme:0|..\\..\\Quellon",
                             "loadtheme:Default\\..\\..\\..", "debugtheme:0|Default\\.."})
        engine->sendCommand(text);
    engine->sendCommand("refresh:0"); // replays the stored theme and saves nothing

    const auto loads = install.waitForRenderer(ThemeLoads(renderer));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["param"], install.themesPath() + "Sea\\");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(install.rendererEvents(ThemeLoads(renderer)).size(), 1u);
    EXPECT_EQ(install.settingsText(), before);
}

TEST_F(EngineTest, TheWatchersMessageAndTheUsersPauseFreezeTheRenderersTogether) {
    startPlaying("isPauseWhenFullscreeApp=1\r\n");
    const HWND mainWindow = engine->waitMainWindow();
    const auto watcher = install.waitForWatcher(RecorderFixture::Event("start"));
    ASSERT_EQ(watcher.size(), 1u);
    EXPECT_EQ(watcher[0]["si"]["wShowWindow"], SW_HIDE);
    const DWORD watcherPid = watcher[0].value("pid", 0u);
    EXPECT_EQ(install.waitForWatcher(RecorderFixture::Event("target")).at(0)["hwnd"],
              reinterpret_cast<std::uintptr_t>(mainWindow));
    ASSERT_TRUE(ticking());

    ASSERT_TRUE(SendFixtureControl("Fendrix", watcherPid, "fullscreen:1"));
    ASSERT_TRUE(SendFixtureControl("Fendrix", watcherPid, "fullscreen:1")); // said twice
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ticking());

    engine->menu(Lumivo::miPause);
    ASSERT_TRUE(SendFixtureControl("Fendrix", watcherPid, "fullscreen:0"));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ticking()) << "the user's pause holds after the fullscreen program left";

    engine->menu(Lumivo::miPause);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ticking());

    // Locking pauses; unlocking resumes only when nothing else holds the pause.
    PostMessageW(mainWindow, WM_WTSSESSION_CHANGE, 7, 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ticking());
    PostMessageW(mainWindow, WM_WTSSESSION_CHANGE, 8, 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ticking());
}

TEST_F(EngineTest, ThemesChosenWhilePausedComeAfterTheOnesChosenBefore) {
    startPlaying();
    const std::string second = install.addTheme("Second");
    // In one burst: the renderer is suspended while most of the earlier loads still wait for it.
    for (int i = 0; i < 20; ++i)
        engine->sendCommand("loadtheme:0|Second");
    engine->menu(Lumivo::miPause);
    engine->sendCommand("loadtheme:0|Default");
    engine->menu(Lumivo::miPause);

    const auto loads = install.waitForRenderer(ThemeLoads(renderer), 21);
    ASSERT_EQ(loads.size(), 21u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(loads[i]["param"], second) << i;
    EXPECT_EQ(loads[20]["param"], install.themesPath() + "Default\\");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(install.rendererEvents(ThemeLoads(renderer)).size(), 21u) << "a load came after the last";
    EXPECT_THAT(install.waitForSettings("Monitor0=Default\\"), HasSubstr("Monitor0=Default\\"));
}

TEST_F(EngineTest, ALoadTakenJustBeforeALongPauseArrivesAfterTheResume) {
    // The pause comes while the renderer is still loading the first theme.
    install.setRendererSettings({{"themeLoadMs", 500}});
    startPlaying();
    const std::string second = install.addTheme("Second");
    engine->sendCommand("loadtheme:0|Second");
    engine->sendCommand("loadtheme:0|Default");
    engine->menu(Lumivo::miPause);
    // Longer than a bounded send would wait for each of the two loads: held is held, however long.
    std::this_thread::sleep_for(11s);
    engine->menu(Lumivo::miPause);

    const auto loads = install.waitForRenderer(ThemeLoads(renderer), 2);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["param"], second);
    EXPECT_EQ(loads[1]["param"], install.themesPath() + "Default\\");
}

TEST_F(EngineTest, ARendererStartedWhilePausedStaysPausedUntilTheResume) {
    startPlaying();
    engine->menu(Lumivo::miPause);
    const Win::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, renderer));
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);

    engine->sendCommand("loadtheme:Default");
    const auto starts = install.waitForRenderer(RendererEvent("start"), 2);
    ASSERT_EQ(starts.size(), 2u);
    renderer = starts[starts[0].value("pid", 0u) == renderer ? 1 : 0].value("pid", 0u);
    // The table is saved once the load, with its start of the renderer, is done.
    ASSERT_THAT(install.waitForSettings("Monitor0=Default\\"), HasSubstr("Monitor0=Default\\"));
    EXPECT_FALSE(ticking());

    engine->menu(Lumivo::miPause);
    EXPECT_TRUE(ticking());
    EXPECT_EQ(install.waitForRenderer(RendererEventOf("parent", renderer)).size(), 1u);
}

TEST_F(EngineTest, WithTheOptionOffThereIsNoWatcherAndFullscreenProgramsPauseNothing) {
    startPlaying();
    const HWND mainWindow = engine->waitMainWindow();
    PostMessageW(mainWindow, Lumivo::kFullscreenMessage, 1, 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ticking());
    EXPECT_TRUE(ProcessesNamed(L"Fendrix.exe").empty());
}

TEST_F(EngineTest, ExitTellsTheRendererToSaveAndLeavesNoProcessBehind) {
    startPlaying("isPauseWhenFullscreeApp=1\r\n");
    install.waitForWatcher(RecorderFixture::Event("start"));
    const std::string lake = install.addTheme("Lake");
    engine->menu(Lumivo::miPause); // a suspended renderer must still be ended
    // Long enough for the system to take the suspended renderer for a hung one.
    std::this_thread::sleep_for(5500ms);
    engine->sendCommand("loadtheme:Lake"); // held until the renderer runs again
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(engine->exitByMenu());
    const auto received = install.rendererEvents(RendererEventOf("copydata", renderer));
    std::vector<std::string> texts;
    for (const auto& e : received)
        texts.push_back(e.value("text", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"theme.load:" + lake, "save"}));
    for (const wchar_t* image : {L"Quellon.exe", L"Varnet.exe", L"Fendrix.exe"})
        EXPECT_TRUE(WaitUntilNoneRuns(image, 5000)) << Win::fromWide(image);
}

// An engine that dies (a crash, a kill) takes the host, the renderer and the helpers it started
// with it; the designer, which the user opened, stays.
TEST_F(EngineTest, AKilledEngineTakesItsChildrenButNotTheDesigner) {
    startPlaying("isPauseWhenFullscreeApp=1\r\n");
    ASSERT_EQ(install.waitForWatcher(RecorderFixture::Event("start")).size(), 1u);
    engine->menu(Lumivo::miChangeTheme);
    ASSERT_EQ(install.waitForHelper(RecorderFixture::Event("start")).size(), 1u);
    const std::string designerLogs = install.placeDesigner();
    engine->menu(Lumivo::miCreateWallpaper);
    ASSERT_EQ(RecorderFixture::WaitForEvents({designerLogs}, RecorderFixture::Event("start"), 1).size(), 1u);

    ASSERT_TRUE(TerminateProcess(engine->handle(), 3));
    ASSERT_TRUE(engine->waitExit());
    for (const wchar_t* image : {L"Quellon.exe", L"Varnet.exe", L"Fendrix.exe", L"Tollmark.exe"})
        EXPECT_TRUE(WaitUntilNoneRuns(image, 5000)) << Win::fromWide(image) << " outlived the engine";
    EXPECT_EQ(ProcessesNamed(L"Tessary.exe").size(), 1u);
}

// A message Wine cannot pass is lost without ending the engine; and when something else ends its
// message loop (a WM_QUIT from outside), the exit path still runs and leaves nothing behind.
TEST_F(EngineTest, TheExitPathRunsHoweverTheMessageLoopEnds) {
    startPlaying();
    const HWND mainWindow = engine->waitMainWindow();
    std::string huge(2 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i + 2 < huge.size(); i += 2)
        huge[i] = 'a';
    COPYDATASTRUCT data{0, static_cast<DWORD>(huge.size()), huge.data()};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(mainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 3000, &result);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(engine->running()) << "the engine ended on a message it could not fetch";
    const std::string lake = install.addTheme("Lake");
    engine->sendCommand("loadtheme:Lake");
    EXPECT_EQ(install.waitForRenderer(ThemeLoads(renderer)).size(), 1u);

    PostThreadMessageW(GetWindowThreadProcessId(mainWindow, nullptr), WM_QUIT, 0, 0);
    ASSERT_TRUE(engine->waitExit());
    std::vector<std::string> texts;
    for (const auto& e : install.rendererEvents(RendererEventOf("copydata", renderer)))
        texts.push_back(e.value("text", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"theme.load:" + lake, "save"}));
    for (const wchar_t* image : {L"Quellon.exe", L"Varnet.exe"})
        EXPECT_TRUE(WaitUntilNoneRuns(image, 5000)) << Win::fromWide(image);
}

TEST_F(EngineTest, ReloadEndsTheOldInstanceAndTheNewOnePlaysAgain) {
    startPlaying();
    engine->menu(Lumivo::miReload);
    ASSERT_TRUE(engine->waitExit());
    // The new instance starts its own host and renderer.
    const DWORD next = secondRenderer();
    ASSERT_NE(next, 0u);
    const auto engines = ProcessesNamed(L"Lumivo.exe");
    ASSERT_EQ(engines.size(), 1u);
    const auto start = install.waitForRenderer(RendererEventOf("args", next)).at(0);
    PostMessageW(reinterpret_cast<HWND>(start["target"].get<std::uintptr_t>()), WM_COMMAND, Lumivo::miExit,
                 0);
    EXPECT_TRUE(WaitUntilNoneRuns(L"Lumivo.exe"));
    EXPECT_TRUE(WaitUntilNoneRuns(L"Quellon.exe"));
}

TEST_F(EngineTest, ARendererThatEndedIsStartedAgainWithANewHost) {
    const Json args = startPlaying();
    ASSERT_FALSE(args.is_null());
    const HWND oldHost = Handle(args["parent"]);
    const Win::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, renderer));
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);

    engine->sendCommand("loadtheme:Default");
    const DWORD next = secondRenderer();
    ASSERT_NE(next, 0u);
    const auto second = install.waitForRenderer(RendererEventOf("args", next)).at(0);
    EXPECT_EQ(second["themeFolder"], install.themesPath() + "Default\\");
    EXPECT_NE(Handle(second["parent"]), oldHost);
    EXPECT_FALSE(IsWindow(oldHost)) << "the old host was not ended";
    EXPECT_EQ(ProcessesNamed(L"Varnet.exe").size(), 1u);
}

TEST_F(EngineTest, TheDesignerItemsStartTheDesignerInTheProgramFolder) {
    startPlaying();
    const std::string logs = install.placeDesigner();
    engine->menu(Lumivo::miCreateWallpaper);
    engine->menu(Lumivo::miEditMode);
    auto starts = RecorderFixture::WaitForEvents({logs}, RecorderFixture::Event("start"), 2);
    ASSERT_EQ(starts.size(), 2u);
    // The logs are read in the order of their names, not of the starts.
    std::sort(starts.begin(), starts.end(),
              [](const Json& a, const Json& b) { return a["argv_quoted"].size() < b["argv_quoted"].size(); });
    const std::string exe = install.appPath() + "Tessary.exe";
    EXPECT_EQ(starts[0]["argv_quoted"], Json({exe}));
    EXPECT_EQ(FileIO::WithTrailingDelimiter(starts[0].value("cwd", "")), install.appPath());
    // The folder goes quoted, as one argument whatever blanks it holds.
    EXPECT_EQ(starts[1]["argv_quoted"], Json({exe, "edittheme:" + install.themesPath() + "Sea\\"}));
}

// The engine's own tray menu, opened from its icon and worked with the keyboard: each item sits
// at its place, and "Pause" pauses and, chosen again, plays.
TEST_F(EngineTest, TheTrayMenuOffersItsItemsInOrderAndPauseSwitchesToPlay) {
    enum Place { kCreate = 2, kEdit = 3, kPause = 7, kRefresh = 8, kExit = 11 };
    startPlaying();
    const std::string logs = install.placeDesigner();
    ASSERT_TRUE(engine->chooseFromTrayMenu(kCreate));
    ASSERT_EQ(RecorderFixture::WaitForEvents({logs}, RecorderFixture::Event("start"), 1).size(), 1u);
    ASSERT_TRUE(engine->chooseFromTrayMenu(kEdit));
    const auto designers = RecorderFixture::WaitForEvents({logs}, RecorderFixture::Event("start"), 2);
    ASSERT_EQ(designers.size(), 2u);
    std::size_t edits = 0;
    for (const auto& d : designers)
        edits += d["argv_quoted"].size() == 2 && d["argv_quoted"][1] == "edittheme:" + install.themesPath() + "Sea\\";
    EXPECT_EQ(edits, 1u);

    ASSERT_TRUE(engine->chooseFromTrayMenu(kPause));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(ticking());
    ASSERT_TRUE(engine->chooseFromTrayMenu(kPause));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ticking());

    ASSERT_TRUE(engine->chooseFromTrayMenu(kRefresh));
    const auto loads = install.waitForRenderer(ThemeLoads(renderer));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["param"], install.themesPath() + "Sea\\");

    ASSERT_TRUE(engine->chooseFromTrayMenu(kExit));
    EXPECT_TRUE(engine->waitExit());
}

TEST_F(EngineTest, TheFirstRunPlaysDefaultAndKeepsItForTheNextStart) {
    engine = std::make_unique<EngineProcess>(install);
    const auto parented = install.waitForRenderer(RendererEvent("parent"));
    ASSERT_EQ(parented.size(), 1u);
    const auto args = install.waitForRenderer(RendererEvent("args")).at(0);
    EXPECT_EQ(args["themeFolder"], install.themesPath() + "Default\\");

    std::string settings;
    for (int i = 0; i < 50 && settings.find("Monitor0=") == std::string::npos;
         ++i, std::this_thread::sleep_for(100ms))
        settings = install.settingsText();
    EXPECT_NE(settings.find("Monitor0=Default\\"), std::string::npos) << settings;
    EXPECT_NE(settings.find("isFirstRun=0"), std::string::npos) << settings;
}

// The designer starts the engine with its whole command quoted, the folder ending in "\".
TEST_F(EngineTest, TheDesignersQuotedStartPlaysAFolderWithBlanks) {
    const TempFolder outside;
    const std::string folder = install.addTheme(outside.path() + "\\My Themes\\Sea");
    install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Default\r\n");
    engine = std::make_unique<EngineProcess>(install, "\"debugtheme:0|" + folder + "\"");
    install.waitForRenderer(RendererEvent("parent"));
    const auto args = install.waitForRenderer(RendererEvent("args"));
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0]["themeFolder"], folder);
    EXPECT_NE(install.settingsText().find("Monitor0=" + folder), std::string::npos) << install.settingsText();
}

TEST_F(EngineTest, TheCommandLineThemeIsPlayedAndSaved) {
    install.addTheme("Sea");
    install.writeSettings("[Root]\r\nisFirstRun=0\r\n[Monitors]\r\nMonitor0=Default\r\n");
    engine = std::make_unique<EngineProcess>(install, "loadtheme:5|Sea");
    install.waitForRenderer(RendererEvent("parent"));
    const auto args = install.waitForRenderer(RendererEvent("args"));
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0]["themeFolder"], install.themesPath() + "Sea\\");
    EXPECT_THAT(install.waitForSettings("Monitor0=Sea\\"), HasSubstr("Monitor0=Sea\\"));
}

} // namespace
