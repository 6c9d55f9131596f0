// Pinning windows into the desktop shell stand-in, and starting core programs and finding their
// windows, through the real Win32 window tree and processes.
#include "tests/shared/win/RecorderFixture.h"
#include "tests/desktop/DeskShellFixture.h"
#include "shared/win/MorvaneUnt.h"
#include "base/win/UniqueHandle.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Json = nlohmann::json;
using RecorderFixture::RecorderFolder;

// The class the host's main window is made with, passed to the recorder copy as its "ownClass".
constexpr std::string_view kHostClass = "TFrmVarnet";

// Direct children only, front first.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Every top-level window in the session, not only the fixture's, front first.
std::vector<HWND> TopLevel() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Position in a front-to-back list; -1 when missing.
int ZIndex(const std::vector<HWND>& list, HWND window) {
    const auto it = std::find(list.begin(), list.end(), window);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// GA_PARENT gives the real parent and never the owner, which GetParent can return for popups; for
// a top-level window it gives the desktop window.
HWND Parent(HWND window) {
    return GetAncestor(window, GA_PARENT);
}

// A window of the test's own process, as the host's window would be when pinned in-process.
class OwnWindow {
public:
    // WS_POPUP without WS_VISIBLE, so the window starts hidden.
    OwnWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PinToWallTestWindow";
        RegisterClassW(&wc);
        // Hidden, as the host starts.
        m_window.reset(CreateWindowExW(0, wc.lpszClassName, L"own", WS_POPUP, 0, 0, 320, 200, nullptr,
                                       nullptr, wc.hInstance, nullptr));
    }
    HWND get() const { return m_window.get(); }

private:
    Win::UniqueWindow m_window;
};

// A process started by RunCore, ended by its id at the end of the test.
class StartedCore {
public:
    explicit StartedCore(MorvaneUnt::CoreProcess core) : m_core(std::move(core)) {}
    // The process is ended only when RunCore gave a handle. Waiting up to 5 s for it to exit keeps
    // it from lingering into the next test.
    ~StartedCore() {
        if (m_core.process) {
            TerminateProcess(m_core.process.get(), 1);
            WaitForSingleObject(m_core.process.get(), 5000);
        }
    }
    StartedCore(const StartedCore&) = delete;
    StartedCore& operator=(const StartedCore&) = delete;
    HWND window() const { return m_core.window; }
    DWORD processId() const { return m_core.processId; }

private:
    MorvaneUnt::CoreProcess m_core;
};

class PinToWallTest : public ::testing::Test {
protected:
    // The engine's statics outlive a test, so each test starts without the handles an earlier
    // fixture left.
    void SetUp() override { forgetShell(); }

    // As a freshly started engine: nothing recorded from an earlier shell.
    static void forgetShell() {
        // Cleared so the next PinToWall looks the shell up afresh instead of reusing a Progman of
        // an earlier, ended fixture.
        MorvaneUnt::progmanHandle = nullptr;
        MorvaneUnt::WorkerwUnderDeskIcon = nullptr;
    }

    // A host window of another process, started and found as the engine does it.
    std::unique_ptr<StartedCore> startHost() {
        // Placed under a folder whose name has a blank; "ownClass" makes the copy own a window of
        // kHostClass.
        const std::string exe =
            m_recorders.place("Host Folder\\Varnet.exe", {{"ownClass", std::string(kHostClass)}});
        return std::make_unique<StartedCore>(MorvaneUnt::RunCore(exe, "0 0", "varnet"));
    }

    // The pinned window sits in Progman, shown (the engine shows the host after pinning it),
    // behind the icons and in front of every wallpaper layer still showing.
    void expectInDesktopLayer(const DeskShellFixture& shell, HWND window) {
        // An ASSERT here returns only from this helper, and the calling test goes on.
        const HWND progman = shell.progman();
        ASSERT_TRUE(progman);
        EXPECT_EQ(Parent(window), progman);
        // Shown by the test itself; the folder view must then still be visible, so pinning hid no
        // icons.
        ShowWindow(window, SW_SHOW);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(IsWindowVisible(shell.folderView()));

        // Taken after the show, both front first, so a larger index means further back.
        const std::vector<HWND> siblings = Children(progman);
        const std::vector<HWND> top = TopLevel();
        const HWND defView = shell.defView();
        // With the icons in Progman, the window must lie behind the icon view among Progman's
        // children. Otherwise the icon view's WorkerW must lie in front of Progman itself.
        if (Parent(defView) == progman) {
            EXPECT_GT(ZIndex(siblings, window), ZIndex(siblings, defView)) << "the window covers the icons";
        } else {
            EXPECT_LT(ZIndex(top, Parent(defView)), ZIndex(top, progman))
                << "the icon host is behind Progman";
        }

        // Each wallpaper worker still showing must lie behind the window: as a child of Progman,
        // later among its siblings; as a top-level window, behind Progman.
        for (const char* role : {"worker-empty", "worker-wallpaper"}) {
            const HWND worker = shell.window(role);
            // Missing or hidden workers cover nothing, so they are not checked.
            if (!worker || !IsWindowVisible(worker))
                continue;
            if (Parent(worker) == progman) {
                EXPECT_LT(ZIndex(siblings, window), ZIndex(siblings, worker)) << role << " covers the window";
            } else {
                EXPECT_GT(ZIndex(top, worker), ZIndex(top, progman)) << role << " covers Progman";
            }
        }
    }

    RecorderFolder m_recorders;
};

TEST_F(PinToWallTest, PinsBehindTheIconsInEveryLayout) {
    struct Layout {
        const char* name;
        std::vector<std::string> options;
        // Both pins together send 1 message in the classic layouts and none in the newer one. When
        // the message is ignored, no WorkerW appears, so each pin asks twice and the total is 4.
        int splitMessages; // 0x052C messages the two pins send
    } layouts[] = {
        {"a: empty WorkerW behind the icon host", {"--layout=classic", "--worker-z=behind"}, 1},
        {"b: empty WorkerW in front of the icon host", {"--layout=classic", "--worker-z=front"}, 1},
        {"c: Progman holds the icons and the wallpaper WorkerW", {"--layout=newer"}, 0},
        {"d: no WorkerW at all", {"--layout=classic", "--052c=ignore"}, 4}, // each pin asks twice
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // SetUp runs once per test, but each layout brings a new shell, so the statics are cleared
        // again.
        forgetShell();
        auto shell = DeskShellFixture::start(layout.options);
        ASSERT_TRUE(shell);
        auto host = startHost();
        ASSERT_TRUE(host->window());
        OwnWindow own;

        // The first pin returns the Progman it records in progmanHandle.
        EXPECT_EQ(MorvaneUnt::PinToWall(host->window()), MorvaneUnt::progmanHandle);
        const HWND progman = shell->progman();
        EXPECT_EQ(MorvaneUnt::progmanHandle, progman);
        // The test's own window is pinned after the host, with progmanHandle already set by the
        // first pin.
        EXPECT_EQ(MorvaneUnt::PinToWall(own.get()), progman);
        expectInDesktopLayer(*shell, host->window());
        expectInDesktopLayer(*shell, own.get());
        EXPECT_EQ(static_cast<int>(shell->events("msg_052C").size()), layout.splitMessages);
        // After pinning, the empty WorkerW must be hidden, while the newer layout's wallpaper
        // worker stays visible.
        if (const HWND emptyWorker = shell->window("worker-empty")) {
            EXPECT_FALSE(IsWindowVisible(emptyWorker));
        }
        if (const HWND wallpaper = shell->window("worker-wallpaper")) {
            EXPECT_TRUE(IsWindowVisible(wallpaper));
        }
    }
}

TEST_F(PinToWallTest, AfterAShellRestartPinsIntoTheNewProgman) {
    auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    ASSERT_TRUE(shell);
    auto host = startHost();
    ASSERT_TRUE(host->window());
    const HWND oldProgman = shell->progman();
    // This first pin leaves the old Progman in progmanHandle; forgetShell is not called before the
    // next pin.
    ASSERT_EQ(MorvaneUnt::PinToWall(host->window()), oldProgman);

    ASSERT_TRUE(shell->control("restart:200"));
    ASSERT_TRUE(shell->waitForTree([](const Json& t) { return t.value("reason", "") == "restart"; }));
    const HWND progman = shell->progman();
    ASSERT_NE(progman, oldProgman);

    // The new Progman is reached even though the old handle is still recorded.
    EXPECT_EQ(MorvaneUnt::PinToWall(host->window()), progman);
    expectInDesktopLayer(*shell, host->window());
}

TEST_F(PinToWallTest, AZeroWindowIsNotPinned) {
    auto shell = DeskShellFixture::start({"--layout=newer"});
    ASSERT_TRUE(shell);
    // A null window is refused before any 0x052C is sent.
    EXPECT_EQ(MorvaneUnt::PinToWall(nullptr), nullptr);
    EXPECT_TRUE(shell->events("msg_052C").empty());
}

TEST_F(PinToWallTest, DesktopIconsToggleAndAnswerThePointer) {
    auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    ASSERT_TRUE(shell);
    // This call fills the SysListView32Handle, rootWorderWHandle and taskbarHd statics checked
    // below.
    MorvaneUnt::findDesktopWnd();
    const HWND list = shell->folderView();
    ASSERT_EQ(MorvaneUnt::SysListView32Handle, list);
    EXPECT_EQ(MorvaneUnt::rootWorderWHandle, shell->progman()); // not split yet: Progman holds the icons
    EXPECT_EQ(MorvaneUnt::taskbarHd, shell->window("tray"));

    // Each call flips the list's visibility: the first hides it, the second shows it again.
    MorvaneUnt::ShowHideDeskIcon();
    EXPECT_FALSE(IsWindowVisible(list));
    MorvaneUnt::ShowHideDeskIcon();
    EXPECT_TRUE(IsWindowVisible(list));

    RECT rect{};
    GetWindowRect(list, &rect);
    // A point 20 px inside the icon list counts as on the desk; one 5 px inside the tray does not.
    EXPECT_TRUE(MorvaneUnt::isMousePointOnDesk({rect.left + 20, rect.top + 20}));
    RECT tray{};
    GetWindowRect(shell->window("tray"), &tray);
    EXPECT_FALSE(MorvaneUnt::isMousePointOnDesk({tray.left + 5, tray.top + 5}));
}

TEST_F(PinToWallTest, TheTaskBarHidesAndShowsWithTheStartButton) {
    // "--start-button" is needed for the start window that SetTaskBarVisible must hide and show
    // with the tray.
    auto shell = DeskShellFixture::start({"--start-button"});
    ASSERT_TRUE(shell);
    const HWND tray = shell->window("tray");
    const HWND start = shell->window("start");
    ASSERT_TRUE(tray && start);
    MorvaneUnt::SetTaskBarVisible(false);
    EXPECT_FALSE(IsWindowVisible(tray));
    EXPECT_FALSE(IsWindowVisible(start));
    MorvaneUnt::SetTaskBarVisible(true);
    EXPECT_TRUE(IsWindowVisible(tray));
    EXPECT_TRUE(IsWindowVisible(start));
}

// --- Core processes

class RunCoreTest : public ::testing::Test {
protected:
    // A recorder copy under a folder with a blank, owning a window of that class.
    std::string place(std::string_view name, std::string_view ownClass) {
        // "Program Files" puts a blank into the path, which RunCore must quote.
        return m_recorders.place("Program Files\\" + std::string(name),
                                 {{"ownClass", std::string(ownClass)}});
    }
    RecorderFolder m_recorders;
};

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

TEST_F(RunCoreTest, FindsTheHostWindowWhateverItsLetterCase) {
    const std::string exe = place("Varnet.exe", "TFrmVarnet");
    // "1234 1" must arrive as two separate arguments after the path.
    StartedCore core(MorvaneUnt::RunCore(exe, "1234 1", "varnet"));
    ASSERT_TRUE(core.window());
    EXPECT_EQ(ProcessOf(core.window()), core.processId());

    // The quoted path keeps the folder with a blank together; the host starts hidden.
    const auto start = m_recorders.waitFor(RecorderFixture::Event("start", core.processId()));
    ASSERT_TRUE(start);
    // The path arrives whole despite its blank, followed by the two arguments split from the
    // argument string.
    EXPECT_EQ((*start)["argv_ms"], Json({exe, "1234", "1"}));
    // wShowWindow counts only when STARTF_USESHOWWINDOW is set, so both are checked.
    EXPECT_EQ((*start)["si"]["dwFlags"].get<int>() & STARTF_USESHOWWINDOW, STARTF_USESHOWWINDOW);
    EXPECT_EQ((*start)["si"]["wShowWindow"], SW_HIDE);

    // The name argument must match exactly: "varnet" finds the window and "Varnet" does not.
    EXPECT_EQ(MorvaneUnt::DoFindHandle("varnet", core.processId()), core.window());
    EXPECT_EQ(MorvaneUnt::DoFindHandle("Varnet", core.processId()), nullptr);
    EXPECT_EQ(MorvaneUnt::FindMainWindow_varnet(core.processId()), core.window());
    // The search for the other program's window finds nothing in this process.
    EXPECT_EQ(MorvaneUnt::FindMainWindow_qeu(core.processId()), nullptr);
}

TEST_F(RunCoreTest, TheRendererClassMustMatchExactly) {
    {
        const std::string exe = place("Quellon.exe", "UnityWndClass");
        StartedCore core(MorvaneUnt::RunCore(exe, "", "quellon"));
        ASSERT_TRUE(core.window());
        // The renderer shows its own window.
        const auto start = m_recorders.waitFor(RecorderFixture::Event("start", core.processId()));
        ASSERT_TRUE(start);
        // The flag is clear, so the start leaves showing to the renderer.
        EXPECT_EQ((*start)["si"]["dwFlags"].get<int>() & STARTF_USESHOWWINDOW, 0);
    }
    // The class differs only in letter case, and this search does not accept it.
    const std::string exe = place("Other.exe", "unitywndclass");
    const auto began = std::chrono::steady_clock::now();
    StartedCore core(MorvaneUnt::RunCore(exe, "", "quellon"));
    // The time RunCore spent waiting before it gave up without a window.
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(core.window(), nullptr);
    // It gave up after at least 1.1 s and well before 5 s.
    EXPECT_GE(waited, std::chrono::milliseconds(1100));
    EXPECT_LT(waited, std::chrono::milliseconds(5000));

    // The process id still lets the caller end the program that brought no window.
    ASSERT_NE(core.processId(), 0u);
    // PROCESS_TERMINATE is for TerminateProcess and SYNCHRONIZE for the wait.
    Win::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, core.processId()));
    ASSERT_TRUE(process);
    EXPECT_TRUE(TerminateProcess(process.get(), 1));
    EXPECT_EQ(WaitForSingleObject(process.get(), 5000), WAIT_OBJECT_0);
}

TEST_F(RunCoreTest, AMissingProgramGivesNothing) {
    // A path under the recorder folder where no copy was placed.
    const auto core = MorvaneUnt::RunCore(m_recorders / "Missing\\Varnet.exe", "", "varnet");
    EXPECT_EQ(core.window, nullptr);
    EXPECT_EQ(core.processId, 0u);
}

TEST(MorvaneUntTest, CompositionIsSwitchedBackOnOnlyFromOff) {
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\DWM";
    // nullopt when the value is missing; RRF_RT_REG_DWORD also refuses a value of any other type.
    const auto read = [key]() -> std::optional<DWORD> {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, key, L"Composition", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return value;
    };
    // Start with no recorded value.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Composition");
    MorvaneUnt::SetDwmState(true);
    // With nothing recorded, turning it on writes nothing.
    EXPECT_EQ(read(), std::nullopt); // nothing recorded: nothing to switch back on
    MorvaneUnt::SetDwmState(false);
    // Turning it off records 0.
    EXPECT_EQ(read(), 0u);
    MorvaneUnt::SetDwmState(true); // the service restart fails quietly where there is none
    // From 0, turning it on records 1.
    EXPECT_EQ(read(), 1u);
    // Removed again, so the test leaves no value under HKEY_CURRENT_USER.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Composition");
    // A service name that does not exist gives false.
    EXPECT_FALSE(MorvaneUnt::StartServices("NoSuchServiceHere"));
}

} // namespace
