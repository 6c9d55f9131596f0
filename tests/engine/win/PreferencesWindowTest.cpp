// The engine's preferences and about windows as a user reaches them: opened from the tray's
// items, found by class and caption, driven by clicks and keys, and what they change seen from
// outside: the engine's texts, the fullscreen watcher, the pause, settings.ini and the Run value.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/shared/win/FixtureControl.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "engine/win/FrmLMVMain.h"
#include "tests/engine/win/ManagerInput.h"
#include "shared/win/KMonitor.h"
#include "base/win/WideText.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr wchar_t kPreferencesClass[] = L"FMTFrmPreferences";
constexpr wchar_t kAboutClass[] = L"FMTFrmAboutFmx";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Places on the preferences window, in dips from its client area's right (x) and top or bottom (y).
constexpr POINT kLanguageFromRight = {116, 55};
constexpr POINT kAutoRunFromRight = {44, 93};
constexpr POINT kFullscreenFromRight = {44, 131};
constexpr POINT kApplyFromRightBottom = {249, 24};
constexpr POINT kCancelFromRightBottom = {53, 24};

// The engine's top-level window of that class, visible; null when none came in time.
HWND WaitWindow(DWORD pid, const wchar_t* windowClass, int timeoutMs = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (HWND w = FindWindowW(windowClass, nullptr); w; w = FindWindowExW(nullptr, w, windowClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                return w;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

std::string Caption(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return Win::fromWide(text);
}

// The window's caption once it begins with `start`, or as it is when the wait ends.
std::string WaitCaption(HWND window, std::string_view start) {
    std::string caption = Caption(window);
    for (int i = 0; i < 250 && caption.rfind(start, 0) != 0; ++i) {
        std::this_thread::sleep_for(20ms);
        caption = Caption(window);
    }
    return caption;
}

bool WaitGone(HWND window) {
    for (int i = 0; i < 250 && IsWindow(window); ++i)
        std::this_thread::sleep_for(20ms);
    return !IsWindow(window);
}

LPARAM FromRight(HWND window, POINT offset) {
    RECT client{};
    GetClientRect(window, &client);
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    const int width = client.right * 96 / (dpi ? dpi : 96);
    return ClientPoint(window, width - offset.x, offset.y);
}

LPARAM FromRightBottom(HWND window, POINT offset) {
    RECT client{};
    GetClientRect(window, &client);
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    const int width = client.right * 96 / (dpi ? dpi : 96);
    const int height = client.bottom * 96 / (dpi ? dpi : 96);
    return ClientPoint(window, width - offset.x, height - offset.y);
}

std::optional<std::wstring> RunValue() {
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Lumivo", RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

std::optional<std::wstring> WaitRunValue(bool present) {
    auto value = RunValue();
    for (int i = 0; i < 250 && value.has_value() != present; ++i) {
        std::this_thread::sleep_for(20ms);
        value = RunValue();
    }
    return value;
}

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class PreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Lumivo"); // whatever a failed test left
    }

    void startPlaying(std::string_view extraRoot = "") {
        install.addTheme("Sea");
        install.writeSettings("[Root]\r\nisFirstRun=0\r\n" + std::string(extraRoot) + "[Monitors]\r\nMonitor0=Sea\r\n");
        engine = std::make_unique<EngineProcess>(install);
        const auto parented = install.waitForRenderer(RendererEvent("parent"));
        ASSERT_EQ(parented.size(), 1u) << "no renderer was embedded";
        renderer = parented[0].value("pid", 0u);
    }

    HWND openPreferences() {
        engine->menu(Lumivo::miOptions);
        return WaitWindow(engine->pid(), kPreferencesClass);
    }

    bool ticking() const {
        const auto ticks = [this] { return install.rendererEvents(RendererEventOf("tick", renderer)).size(); };
        const auto before = ticks();
        std::this_thread::sleep_for(600ms);
        return ticks() > before;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
    DWORD renderer = 0;
};

TEST_F(PreferencesWindowTest, TheTrayItemsOpenOneWindowEachWhichClosingFrees) {
    startPlaying();
    const HWND prefs = openPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(Caption(prefs), "Preferences");
    EXPECT_TRUE(GetWindowLongPtrW(prefs, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT placed{};
    GetWindowRect(prefs, &placed);
    const kit::Rect work = Win::KMonitor::ListMonitors().at(0).workArea;
    EXPECT_NEAR((placed.left + placed.right) / 2, (work.left + work.right) / 2, 2);
    EXPECT_NEAR((placed.top + placed.bottom) / 2, (work.top + work.bottom) / 2, 2);

    engine->menu(Lumivo::miAbout);
    const HWND about = WaitWindow(engine->pid(), kAboutClass);
    ASSERT_TRUE(about);
    EXPECT_EQ(Caption(about), "About");

    EXPECT_EQ(openPreferences(), prefs) << "an open window is only brought to front";
    SendMessageW(prefs, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitGone(prefs)) << "a closed window is freed";
    SendMessageW(about, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitGone(about));
    const HWND again = openPreferences();
    EXPECT_TRUE(again && again != prefs);
}

// Choosing a language translates the open windows and the engine's own texts (its title, which
// is also the tray's tip, is translated with the tray menu) at once; Cancel leaves settings.ini
// with the old language, for the next start.
TEST_F(PreferencesWindowTest, ChoosingALanguageTranslatesTheOpenWindowsAtOnceAndCancelKeepsTheStoredOne) {
    FileIO::WriteBytesAtomic(install.appPath() + "Lang\\de.txt",
                             "[Lang]\r\nLangName=Deutsch\r\nPreferences=Einstellungen\r\nAbout=Info\r\n"
                             "Lumivo=Lumivo Deutsch\r\n");
    FileIO::WriteBytesAtomic(install.appPath() + "Lang\\fr.txt",
                             "[Lang]\r\nLangName=Fran\xC3\xA7" "ais\r\nPreferences=Pr\xC3\xA9" "f\xC3\xA9rences\r\n"
                             "About=\xC3\x80 propos\r\nLumivo=Lumivo Fran\xC3\xA7" "ais\r\n");
    startPlaying("LangName=fr\r\n");
    const HWND main = engine->waitMainWindow();
    EXPECT_THAT(Caption(main), HasSubstr("Lumivo Fran\xC3\xA7" "ais"));
    const HWND prefs = openPreferences();
    ASSERT_TRUE(prefs);
    engine->menu(Lumivo::miAbout);
    const HWND about = WaitWindow(engine->pid(), kAboutClass);
    ASSERT_TRUE(about);
    EXPECT_EQ(Caption(prefs), "Pr\xC3\xA9" "f\xC3\xA9rences");
    EXPECT_EQ(Caption(about), "\xC3\x80 propos");

    Click(prefs, FromRight(prefs, kLanguageFromRight)); // the list opens on "Français"
    std::this_thread::sleep_for(200ms);
    PressKey(prefs, VK_UP);
    PressKey(prefs, VK_RETURN);
    EXPECT_EQ(WaitCaption(prefs, "Einstellungen"), "Einstellungen");
    EXPECT_EQ(WaitCaption(about, "Info"), "Info");
    EXPECT_THAT(WaitCaption(main, "Lumivo Deutsch "), StartsWith("Lumivo Deutsch "));

    Click(prefs, FromRightBottom(prefs, kCancelFromRightBottom));
    EXPECT_TRUE(WaitGone(prefs));
    EXPECT_THAT(install.settingsText(), HasSubstr("LangName=fr"));
    EXPECT_EQ(Caption(about), "Info") << "the language stays switched in this session";
}

// Off, the option ends the watcher and no longer holds the themes; a user's pause stays.
TEST_F(PreferencesWindowTest, TurningTheFullscreenOptionOffEndsTheWatcherAndKeepsOnlyTheUsersPause) {
    startPlaying("isPauseWhenFullscreeApp=1\r\n");
    const HWND prefs = openPreferences();
    ASSERT_TRUE(prefs);
    std::set<DWORD> ended; // the watchers before the newest
    const auto fullscreenComes = [this, &ended](std::size_t watchers) {
        const auto started = install.waitForWatcher(RecorderFixture::Event("start"), watchers);
        ASSERT_EQ(started.size(), watchers);
        // The logs come in the order of their names, which hold the process ids, not of the starts.
        DWORD newest = 0;
        for (const auto& start : started)
            if (!ended.contains(start.value("pid", 0u)))
                newest = start.value("pid", 0u);
        ended.insert(newest);
        ASSERT_TRUE(SendFixtureControl("Fendrix", newest, "fullscreen:1"));
        std::this_thread::sleep_for(300ms);
        ASSERT_FALSE(ticking());
    };
    const auto switchAndApply = [prefs] {
        Click(prefs, FromRight(prefs, kFullscreenFromRight));
        Click(prefs, FromRightBottom(prefs, kApplyFromRightBottom));
    };

    fullscreenComes(1);
    switchAndApply(); // off
    EXPECT_TRUE(WaitUntilNoneRuns(L"Fendrix.exe")) << "the watcher was not ended";
    EXPECT_THAT(install.waitForSettings("isPauseWhenFullscreeApp=0"), HasSubstr("isPauseWhenFullscreeApp=0"));
    EXPECT_TRUE(ticking()) << "the fullscreen program still holds the themes";

    switchAndApply(); // on: a new watcher
    fullscreenComes(2);
    engine->menu(Lumivo::miPause);
    switchAndApply(); // off
    EXPECT_TRUE(WaitUntilNoneRuns(L"Fendrix.exe"));
    EXPECT_FALSE(ticking()) << "the user's pause holds";
    engine->menu(Lumivo::miPause);
    EXPECT_TRUE(ticking());
}

// The Run value names the program quoted; Apply stores every option once, and the next start
// reads them back (it writes the Run value again from "AutoRun").
TEST_F(PreferencesWindowTest, AutoRunWritesAndRemovesTheQuotedRunValueAndTheNextStartReadsItBack) {
    startPlaying();
    ASSERT_FALSE(RunValue());
    HWND prefs = openPreferences();
    ASSERT_TRUE(prefs);
    Click(prefs, FromRight(prefs, kAutoRunFromRight));
    Click(prefs, FromRightBottom(prefs, kApplyFromRightBottom));
    const std::wstring quoted = L"\"" + Win::toWide(install.appPath()) + L"Lumivo.exe\"";
    EXPECT_EQ(WaitRunValue(true).value_or(L""), quoted);
    const std::string settings = install.waitForSettings("AutoRun=1");
    for (const char* key : {"AutoRun=", "isPauseWhenFullscreeApp=", "ThemeGlobleMute=", "ThemeGlobleVolume=",
                            "isDblClickDesktopShowHideIcons=", "isDblClickDeskAddRandSpt=",
                            "TranslucentTaskbarStyle=", "IsDebugMode="})
        EXPECT_EQ(Count(settings, key), 1u) << key;

    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Lumivo");
    ASSERT_TRUE(engine->exitByMenu());
    engine = std::make_unique<EngineProcess>(install);
    ASSERT_TRUE(engine->waitMainWindow());
    EXPECT_EQ(WaitRunValue(true).value_or(L""), quoted) << "AutoRun=1 was not read back";

    prefs = openPreferences();
    ASSERT_TRUE(prefs);
    Click(prefs, FromRight(prefs, kAutoRunFromRight));
    Click(prefs, FromRightBottom(prefs, kApplyFromRightBottom));
    EXPECT_FALSE(WaitRunValue(false));
    EXPECT_THAT(install.waitForSettings("AutoRun=0"), HasSubstr("AutoRun=0"));
}

} // namespace
