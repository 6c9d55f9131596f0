// The desktop shell stand-in against itself: the window layouts it plays, its answer to message
// 0x052C, its control verbs and what it records. Checked through Win32 where Win32 can tell.
#include "tests/desktop/DeskShellFixture.h"
#include "base/win/DibSurface.h"
#include "fixtures/deskshell/DeskPaint.h"
#include "shared/win/KForm.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// pid starts at 0, so a window whose process cannot be looked up gives 0 rather than an unset
// value.
DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The fixture's Progman and WorkerW windows front to back, as Win32 stacks them; "+icons" marks
// the one holding SHELLDLL_DefView.
std::vector<std::string> DesktopStack(DWORD pid) {
    // EnumWindows passes a single LPARAM and the callback lambda cannot capture, so Walk carries
    // both the process filter and the list being built.
    struct Walk {
        DWORD pid;
        std::vector<std::string> stack;
    } walk{pid, {}};
    // EnumWindows visits top-level windows front first, so the list comes out in the order the
    // tests' expected stacks use. For example, an empty WorkerW in front gives {"WorkerW",
    // "WorkerW+icons", "Progman"}.
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            // param is the address of walk, passed as the last argument of EnumWindows below; this
            // cast restores it.
            auto& w = *reinterpret_cast<Walk*>(param);
            const std::string name = Win::KForm::GetClassNameByHandle(window);
            // Only the fixture's own process counts, so windows of the same classes made by other
            // processes never enter the stack.
            if (ProcessOf(window) == w.pid && (name == "Progman" || name == "WorkerW"))
                w.stack.push_back(
                    name + (FindWindowExA(window, nullptr, "SHELLDLL_DefView", nullptr) ? "+icons" : ""));
            // TRUE keeps the enumeration going over every top-level window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.stack;
}

// Progman's children front to back, by class.
std::vector<std::string> ChildClasses(HWND parent) {
    std::vector<std::string> classes;
    // GW_CHILD gives the frontmost child and GW_HWNDNEXT the next one behind it, so the list is
    // front first, like the progmanChildren lists of the cases.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        classes.push_back(Win::KForm::GetClassNameByHandle(child));
    return classes;
}

// The bounding box of all monitors, whose origin can be negative. Two 1920-wide monitors with the
// second on the left give left -1920 and right 1920.
RECT VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// RECT has no operator==, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A window of the test process, standing in for a program's window pinned into the shell; it
// counts the shell's "TaskbarCreated" broadcasts.
class TestWindow {
public:
    // Later instances find the class already registered; RegisterClassW then fails, and the window
    // is made with the class that exists.
    TestWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TestWindow::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DeskShellTestWindow";
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"pinned", WS_POPUP, 10, 20, 300,
                                       200, nullptr, nullptr, wc.hInstance, nullptr));
        // Shown without activation: Wine would otherwise hand it to a window manager the test
        // display lacks, and every later hide would wait for it.
        SetWindowPos(m_window.get(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The counter is static and shared by every instance. Resetting it here makes a test count
        // only the broadcasts that come after its own window exists.
        s_taskbarCreated = 0;
    }
    HWND get() const { return m_window.get(); }
    static int taskbarCreated() { return s_taskbarCreated; }

private:
    // RegisterWindowMessageW returns the same id for the same name throughout the session, so
    // comparing on each message recognises the broadcast without storing the id.
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == RegisterWindowMessageW(L"TaskbarCreated"))
            ++s_taskbarCreated;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static inline int s_taskbarCreated = 0;
    Win::UniqueWindow m_window;
};

TEST(DeskShell, StartsWithTheShellWindowsOfEachLayout) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> progmanChildren; // front first
        bool registersShellWindow;
    };
    // The classic case turns the shell-window registration off, so GetShellWindow is checked only
    // for the newer layout.
    const Case cases[] = {
        {{"--layout=classic", "--start-button", "--shell-window=off"}, {"SHELLDLL_DefView"}, false},
        {{"--layout=newer", "--start-button"}, {"SHELLDLL_DefView", "WorkerW"}, true},
    };
    for (const Case& c : cases) {
        // The first option names the case in a failure message.
        SCOPED_TRACE(c.options.front());
        auto shell = DeskShellFixture::start(c.options);
        // An ASSERT inside the loop returns from the whole test, so a case that does not start
        // also skips every later case.
        ASSERT_TRUE(shell);
        const HWND progman = shell->progman();
        // FindWindowW returns the first top-level match in the session, so equality shows no other
        // Progman comes before the fixture's.
        EXPECT_EQ(FindWindowW(L"Progman", L"Program Manager"), progman);
        // The mask keeps just these three bits, so any other style bits the window has do not fail
        // the check.
        EXPECT_EQ(GetWindowLongPtrW(progman, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN),
                  WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        RECT rect{};
        GetWindowRect(progman, &rect);
        EXPECT_TRUE(SameRect(rect, VirtualScreen()));
        // Before any 0x052C, classic Progman holds only the icon view, while the newer layout
        // already has its wallpaper WorkerW behind the icon view.
        EXPECT_THAT(ChildClasses(progman), ElementsAreArray(c.progmanChildren));
        EXPECT_EQ(GetParent(shell->defView()), progman);
        EXPECT_EQ(FindWindowExW(shell->defView(), nullptr, L"SysListView32", L"FolderView"),
                  shell->folderView());

        // The shell's task bar and start button are the ones the programs find.
        const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
        EXPECT_EQ(ProcessOf(tray), shell->pid());
        EXPECT_TRUE(GetWindowLongPtrW(tray, GWL_EXSTYLE) & WS_EX_TOPMOST);
        // The first top-level Button window in the session must be the fixture's start button.
        EXPECT_EQ(FindWindowW(L"Button", nullptr), shell->window("start"));
        EXPECT_THAT(shell->events("conflict"), IsEmpty());
        if (c.registersShellWindow) {
            EXPECT_EQ(GetShellWindow(), progman);
        }
        // The start button lies in front of the tray, and both lie in front of Progman.
        EXPECT_THAT(DeskTree::TopRoles(shell->latestTree()),
                    ElementsAreArray<std::string>({"start", "tray", "progman"}));
    }
}

TEST(DeskShell, AnswersTheWallpaperLayerMessageAsTheLayoutDoes) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int messages;
        std::vector<std::string> stack; // front first
    };
    // For example, "--052c=second" leaves the stack at {"Progman+icons"} after one message and
    // splits it only after two.
    const Case cases[] = {
        {"empty WorkerW behind the icon host",
         {"--worker-z=behind"},
         1,
         {"WorkerW+icons", "WorkerW", "Progman"}},
        {"empty WorkerW in front", {"--worker-z=front"}, 1, {"WorkerW", "WorkerW+icons", "Progman"}},
        {"later messages change nothing", {"--worker-z=behind"}, 3, {"WorkerW+icons", "WorkerW", "Progman"}},
        {"icon view kept in Progman", {"--split=keep"}, 1, {"WorkerW", "Progman+icons"}},
        {"only the second message splits, first", {"--052c=second"}, 1, {"Progman+icons"}},
        {"only the second message splits, second",
         {"--052c=second"},
         2,
         {"WorkerW+icons", "WorkerW", "Progman"}},
        {"never answered", {"--052c=ignore"}, 2, {"Progman+icons"}},
        {"newer layout", {"--layout=newer"}, 2, {"Progman+icons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shell = DeskShellFixture::start(c.options);
        ASSERT_TRUE(shell);
        for (int i = 0; i < c.messages; ++i)
            EXPECT_EQ(SendSplitMessage(shell->progman()), 0);
        EXPECT_THAT(DesktopStack(shell->pid()), ElementsAreArray(c.stack));

        const auto last = shell->events("msg_052C");
        // Asserted first so that back() is never called on an empty vector.
        ASSERT_EQ(last.size(), static_cast<std::size_t>(c.messages));
        // The last line's count equals the number sent, so the fixture counts messages that change
        // nothing too.
        EXPECT_EQ(last.back().value("count", 0), c.messages);
        // The log's tree agrees with Win32 once the split is recorded.
        const Json tree = shell->dump();
        // An empty WorkerW exists exactly when Win32 shows more than one window. "--split=keep"
        // gives {"WorkerW", "Progman+icons"}, which has one; {"Progman+icons"} has none.
        EXPECT_EQ(DeskTree::Find(tree, "worker-empty").has_value(), c.stack.size() > 1);
        // Three windows mean the icons moved into a WorkerW; with fewer, Progman still holds them.
        const auto iconHost = DeskTree::Find(tree, c.stack.size() == 3 ? "worker-icons" : "progman");
        // value_or hands Handle an empty object when the role is missing, instead of dereferencing
        // an empty optional.
        EXPECT_EQ(GetParent(shell->defView()), DeskTree::Handle(iconHost.value_or(Json::object())));
    }
}

TEST(DeskShell, NewerLayoutRecreatesItsWallpaperWorkerOnlyAfterItWasDropped) {
    auto shell = DeskShellFixture::start({"--layout=newer"});
    ASSERT_TRUE(shell);
    const HWND progman = shell->progman();
    const HWND worker = shell->window("worker-wallpaper");
    SendSplitMessage(progman);
    // The same handle as at start shows the message left the existing wallpaper worker in place.
    EXPECT_EQ(FindWindowExW(progman, nullptr, L"WorkerW", nullptr), worker);

    ASSERT_TRUE(shell->control("drop-worker"));
    // control returns only after the verb was carried out, so the window is already gone here.
    EXPECT_FALSE(IsWindow(worker));
    EXPECT_THAT(ChildClasses(progman), ElementsAreArray<std::string>({"SHELLDLL_DefView"}));

    SendSplitMessage(progman);
    // Only after the drop does the message make a new WorkerW, again behind the icon view.
    EXPECT_THAT(ChildClasses(progman), ElementsAreArray<std::string>({"SHELLDLL_DefView", "WorkerW"}));
}

TEST(DeskShell, RestartMakesNewWindowsAndAnnouncesThem) {
    auto shell = DeskShellFixture::start({"--worker-z=front"});
    ASSERT_TRUE(shell);
    SendSplitMessage(shell->progman());
    const HWND oldProgman = shell->progman();
    const HWND oldTray = shell->window("tray");
    TestWindow pinned;
    // Pinned before the restart, to see what becomes of a foreign child when the old Progman goes.
    SetParent(pinned.get(), oldProgman);

    // control returns before the delayed re-creation, so the new windows are waited for through
    // the tree below.
    ASSERT_TRUE(shell->control("restart:200"));
    // The tree logged for the restart is the one whose windows progman() and window() read
    // afterward.
    const auto tree = shell->waitForTree([](const Json& t) { return t.value("reason", "") == "restart"; });
    ASSERT_TRUE(tree);
    // The predicate ignores the tree and polls the static counter, so this serves as a timed wait
    // of up to 3000 ms for the broadcast. The count itself is checked below.
    shell->waitForTree([](const Json&) { return TestWindow::taskbarCreated() > 0; }, 3000);

    const HWND progman = shell->progman();
    EXPECT_FALSE(IsWindow(oldProgman));
    EXPECT_FALSE(IsWindow(oldTray));
    EXPECT_NE(progman, oldProgman);
    EXPECT_EQ(FindWindowW(L"Progman", L"Program Manager"), progman);
    EXPECT_EQ(FindWindowW(L"Shell_TrayWnd", nullptr), shell->window("tray"));
    // Exactly one broadcast: the re-created shell announces its task bar once.
    EXPECT_EQ(TestWindow::taskbarCreated(), 1);
    // A new shell starts unsplit; the program's window outlived the old one as a top-level window.
    EXPECT_THAT(DesktopStack(shell->pid()), ElementsAreArray<std::string>({"Progman+icons"}));
    EXPECT_TRUE(IsWindow(pinned.get()));
    // GA_PARENT of a top-level window gives the desktop window, so the pinned window is top-level
    // again.
    EXPECT_EQ(GetAncestor(pinned.get(), GA_PARENT), GetDesktopWindow());
}

TEST(DeskShell, RecordsWhatOtherProgramsDoToItsWindows) {
    auto shell = DeskShellFixture::start({"--worker-z=front"});
    ASSERT_TRUE(shell);
    const HWND progman = shell->progman();

    // A program's window pinned into Progman shows in the next tree, with its owner and place.
    TestWindow pinned;
    // SetParent across processes makes the test's window a child of the fixture's Progman.
    SetParent(pinned.get(), progman);
    const auto tree =
        shell->waitForTree([&](const Json& t) { return DeskTree::Children(t, progman).size() == 2; });
    ASSERT_TRUE(tree);
    const auto children = DeskTree::Children(*tree, progman);
    const auto child = std::find_if(children.begin(), children.end(),
                                    [&](const Json& c) { return DeskTree::Handle(c) == pinned.get(); });
    ASSERT_NE(child, children.end());
    EXPECT_EQ(child->value("pid", 0u), GetCurrentProcessId());
    // The window was made at (10, 20) with size 300x200, and WS_POPUP has no frame, so the client
    // area is 10..310 by 20..220.
    EXPECT_EQ((*child)["client"], Json({10, 20, 310, 220}));

    // Hiding the empty WorkerW and the icons, from outside and through the control verb.
    SendSplitMessage(progman);
    // Hidden from outside the fixture; it still logs a visible line for it.
    ShowWindow(shell->window("worker-empty"), SW_HIDE);
    ASSERT_TRUE(shell->control("icons:hide"));
    // Two visible lines are logged, in this order: first the outside hide, then the verb's.
    ASSERT_TRUE(shell->waitFor("visible", 2));
    const auto visible = shell->events("visible");
    EXPECT_EQ(visible[0].value("role", ""), "worker-empty");
    EXPECT_EQ(visible[1].value("role", ""), "worker-icons");
    EXPECT_FALSE(visible[1].value("visible", true));
    // IsWindowVisible also looks at the ancestors, so the icon view counts as hidden once its
    // WorkerW is.
    EXPECT_FALSE(IsWindowVisible(shell->defView()));

    // A system command is recorded, not carried out; a text command is decoded.
    PostMessageW(progman, WM_SYSCOMMAND, 0xF170, 2);
    const std::wstring text = L"REFRESH:1";
    // cbData counts the terminating null, so "REFRESH:1" gives (9 + 1) * 2 = 20 bytes.
    COPYDATASTRUCT data{0, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                        const_cast<wchar_t*>(text.c_str())};
    // Sent synchronously, so the copydata line is already logged when this returns.
    EXPECT_EQ(SendMessageW(progman, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
    const auto command = shell->waitFor("syscommand");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->value("wParam", 0), 0xF170);
    EXPECT_EQ(command->value("lParam", 0), 2);
    EXPECT_TRUE(IsWindow(progman));
    const auto received = shell->events("copydata");
    ASSERT_EQ(received.size(), 1u);
    // The text is split at the colon: "REFRESH:1" gives cmd "REFRESH" and param "1", and "to"
    // names the receiving class.
    EXPECT_EQ(received[0].value("to", ""), "Progman");
    EXPECT_EQ(received[0].value("cmd", ""), "REFRESH");
    EXPECT_EQ(received[0].value("param", ""), "1");
}

// True once the task bar's right end shows the bar's face on the screen, within the fixture's wait.
bool TaskbarInFrontOnTheScreen(HWND bar) {
    // Only the bar's rightmost 8 columns are captured, over its full height.
    constexpr int kStripWidth = 8;
    RECT end{};
    GetWindowRect(bar, &end);
    end.left = end.right - kStripWidth;
    // COLORREF stores red in the low byte, while captured pixels hold 0x00RRGGBB, so the channels
    // are reordered. For example, RGB(1, 2, 3) becomes 0x010203.
    const std::uint32_t face = (GetRValue(DeskShell::kTaskbarColour) << 16) |
                               (GetGValue(DeskShell::kTaskbarColour) << 8) | GetBValue(DeskShell::kTaskbarColour);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeskShellFixture::kWaitMs);
    for (;;) {
        // A new surface for each try, so every try reads the screen as it is now.
        Win::DibSurface shot(end.right - end.left, end.bottom - end.top);
        if (shot.valid() && shot.captureScreen(end.left, end.top) &&
            std::all_of(shot.pixels(), shot.pixels() + shot.width() * shot.height(),
                        [face](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == face; }))
            return true;
        // The deadline is checked after the capture, so at least one capture is always made.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // At 100 ms between tries, kWaitMs of 10000 allows about 100 captures.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Wine raises the desktop window it activates when the window in front closes above the task bar
// on the X screen; a picture of the desktop must still show the bar in front, as Windows does.
TEST(DeskShell, KeepsItsTaskBarInFrontOnTheScreenWhenTheWindowInFrontCloses) {
    auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    ASSERT_TRUE(shell);
    // The split must be answered before the picture, so the layout is the split one.
    ASSERT_EQ(SendSplitMessage(shell->progman()), 0);
    const HWND tray = shell->window("tray");
    // Checked beforehand, so a later failure can only come from the closing window.
    ASSERT_TRUE(TaskbarInFrontOnTheScreen(tray)) << "not even before";

    const RECT screen = VirtualScreen();
    // The window covers the whole virtual screen, the task bar included.
    Win::UniqueWindow front(CreateWindowExW(0, L"Static", L"front", WS_POPUP, screen.left, screen.top,
                                            screen.right - screen.left, screen.bottom - screen.top, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(front);
    ShowWindow(front.get(), SW_SHOW);
    // The window is made the active one, so that closing it makes the system activate another
    // window.
    SetForegroundWindow(front.get());
    // UpdateWindow paints it at once, so it is on the screen before it closes.
    UpdateWindow(front.get());
    front.reset();
    // Waiting for the shell's own raise line shows that the bar came back through the shell, not
    // by chance.
    const auto raised = shell->waitFor("raise");
    ASSERT_TRUE(raised) << "the shell did not raise its task bars after taking the activation";
    EXPECT_TRUE(TaskbarInFrontOnTheScreen(tray));
}

TEST(DeskShell, RejectsAnUnknownOption) {
    // An unknown layout value makes start return null.
    EXPECT_FALSE(DeskShellFixture::start({"--layout=sideways"}));
}

} // namespace
