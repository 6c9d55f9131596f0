/*
 * Tests process and window control in Win::KSystem: suspending and resuming a process, ending
 * processes by image name or by window, and changing a window's extended style, z-order and
 * foreground state. Recorder programs are copied into a RecorderFolder under chosen names,
 * started, and watched through their windows, events and exit. Window tests use PlainWindow, whose
 * class is registered once; Win::UniqueWindow destroys each window when its test ends.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/win/WindowQueries.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/win/KSystem.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <cctype>
#include <gtest/gtest.h>

using namespace Win::KSystem;
using namespace RecorderFixture;

namespace {

// The static initializer registers the class on the first call only. Each window is 200×120 at
// (40, 50), captioned "plain", and not shown, because WS_VISIBLE is not set.
Win::UniqueWindow PlainWindow(DWORD exStyle = 0) {
    static const wchar_t* const kClass = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LumivoTestPlainWindow";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return Win::UniqueWindow(CreateWindowExW(exStyle, kClass, L"plain", WS_OVERLAPPEDWINDOW, 40, 50, 200, 120,
                                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// Compares all four edges, since RECT has no equality operator.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Processes still running after a short grace period for the ones being ended.
int RunningAfterSettling(const RecorderProcess& a, const RecorderProcess& b) {
    // Each wait is capped at 300 ms, so this returns in at most about 600 ms; the result counts
    // how many of the two still run.
    a.waitExit(300);
    b.waitExit(300);
    return a.running() + b.running();
}

// Takes the part after the last backslash; with no backslash, npos + 1 wraps to 0 and the whole
// path is returned.
std::string OwnImageName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string full = Win::fromWide(path);
    return full.substr(full.find_last_of('\\') + 1);
}

} // namespace

TEST(KSystemProcess, SuspendedProgramStopsUntilResumed) {
    RecorderFolder folder;
    RecorderProcess ticker(folder.place("Ticker.exe", {{"ticks", true}}));
    const HWND window = ticker.waitWindow();
    ASSERT_TRUE(window);
    // Three ticks first show the program is ticking before it is suspended.
    ASSERT_EQ(ticker.waitForCount("tick", 3).size(), 3u);

    SupResumProcessByHandle(window, true);
    Sleep(150); // a tick already being written may still land
    const std::size_t whileSuspended = ticker.events("tick").size();
    // Over this span the tick count must not grow, and the process must still be alive.
    Sleep(600); // a dozen ticks' worth
    EXPECT_EQ(ticker.events("tick").size(), whileSuspended);
    EXPECT_TRUE(ticker.running());

    SupResumProcessByHandle(window, false);
    // Once resumed, the process must add three ticks to the count it froze at.
    EXPECT_EQ(ticker.waitForCount("tick", whileSuspended + 3).size(), whileSuspended + 3);
}

TEST(KSystemProcess, SuspendAndResumeReportWhetherTheProcessCouldBeReached) {
    RecorderFolder folder;
    RecorderProcess process(folder.place("Paused.exe"));
    ASSERT_TRUE(process.waitWindow());
    EXPECT_TRUE(DoSuspendProcess(process.pid()));
    EXPECT_TRUE(DoResumeProcess(process.pid()));

    // Ids that name no running process must make both calls report false.
    constexpr DWORD kNoSuchProcess = 0xFFFFFFF0;
    EXPECT_FALSE(DoSuspendProcess(kNoSuchProcess));
    EXPECT_FALSE(DoResumeProcess(kNoSuchProcess));
    EXPECT_FALSE(DoSuspendProcess(0));
    SupResumProcessByHandle(nullptr, true); // nothing to do
}

// Two copies of one exe run at once. The name is matched without regard to case: false ends one
// copy, true ends every match, and both calls return 0.
TEST(KSystemProcess, KillByImageNameEndsTheFirstMatchOrAll) {
    RecorderFolder folder;
    const std::string exe = folder.place("Killme.exe");
    RecorderProcess first(exe);
    RecorderProcess second(exe);
    ASSERT_TRUE(first.waitWindow());
    ASSERT_TRUE(second.waitWindow());

    EXPECT_EQ(KillAppByExeName("KillMe.EXE", false), 0);
    EXPECT_EQ(RunningAfterSettling(first, second), 1);

    EXPECT_EQ(KillAppByExeName("killme.exe", true), 0);
    EXPECT_EQ(RunningAfterSettling(first, second), 0);
}

TEST(KSystemProcess, KillByImageNameMatchesTheFullImagePath) {
    RecorderFolder folder;
    const std::string exe = folder.place("FullPath.exe");
    RecorderProcess process(exe);
    ASSERT_TRUE(process.waitWindow());

    KillAppByExeName("OtherName.exe", true);
    // A different name must leave the process running through the 300 ms wait.
    EXPECT_FALSE(process.waitExit(300));

    std::string upper = exe;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The whole path in upper case still matches the running image.
    KillAppByExeName(upper, true);
    EXPECT_TRUE(process.waitExit());
}

// Another program of the caller's own image name is ended; the caller itself goes on.
TEST(KSystemProcess, KillByImageNameSparesTheCallingProcess) {
    RecorderFolder folder;
    RecorderProcess namesake(folder.place(OwnImageName()));
    ASSERT_TRUE(namesake.waitWindow());
    KillAppByExeName(OwnImageName(), true);
    // Reaching this check at all shows the killing call returned into this process.
    EXPECT_TRUE(namesake.waitExit());
}

TEST(KSystemProcess, KillByHandleEndsTheWindowsProcess) {
    RecorderFolder folder;
    RecorderProcess process(folder.place("Owner.exe"));
    const HWND window = process.waitWindow();
    ASSERT_TRUE(window);

    // Neither a null window nor the handle of a destroyed window may end anything; the process
    // still running after 200 ms confirms it.
    KillAppByHandle(nullptr);
    Win::UniqueWindow gone = PlainWindow();
    const HWND stale = gone.get();
    gone.reset();
    KillAppByHandle(stale);
    EXPECT_FALSE(process.waitExit(200));

    // The recorder's own window leads to its process, which must exit.
    KillAppByHandle(window);
    EXPECT_TRUE(process.waitExit());
}

TEST(KSystemProcess, ToolWindowStyleIsAddedToTheOthers) {
    Win::UniqueWindow window = PlainWindow(WS_EX_ACCEPTFILES);
    ASSERT_TRUE(window);
    ExcludeWindowFromTaskList(window.get());
    // Both bits must be set: the tool-window bit is added without clearing WS_EX_ACCEPTFILES.
    EXPECT_EQ(ExStyle(window.get()) & (WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES),
              WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES);
    ExcludeWindowFromTaskList(nullptr);
}

TEST(KSystemProcess, TopmostIsSetAndClearedWithoutMovingTheWindow) {
    Win::UniqueWindow window = PlainWindow();
    ASSERT_TRUE(window);
    const RECT before = WindowRect(window.get());

    setTopmost(window.get(), true);
    EXPECT_TRUE(ExStyle(window.get()) & WS_EX_TOPMOST);
    // The window was created hidden, so setTopmost also shows it.
    EXPECT_TRUE(IsWindowVisible(window.get()));
    // Position and size must not change when the z-order does.
    EXPECT_TRUE(SameRect(WindowRect(window.get()), before));

    setTopmost(window.get(), false);
    EXPECT_FALSE(ExStyle(window.get()) & WS_EX_TOPMOST);
    EXPECT_TRUE(SameRect(WindowRect(window.get()), before));
    setTopmost(nullptr, true);
}

TEST(KSystemProcess, ForcedWindowBecomesTheForegroundWindow) {
    Win::UniqueWindow front = PlainWindow();
    Win::UniqueWindow back = PlainWindow();
    ShowWindow(front.get(), SW_SHOW);
    ShowWindow(back.get(), SW_SHOW);
    // The test first makes front the foreground window, so ForceForegroundWindow has to move the
    // foreground to back.
    SetForegroundWindow(front.get());

    ForceForegroundWindow(back.get());
    EXPECT_EQ(GetForegroundWindow(), back.get());
}
