// The designer's searches of the desktop's windows, against the desktop shell stand-in in each of
// its layouts: the shell window, the icon host, and a program's window hidden below the icons.
// Whatever the layout, they must name the icon host that findDesktopWnd records.
#include "tests/desktop/DeskShellFixture.h"
#include "shared/win/KForm.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Json = nlohmann::json;

// True when the stand-in became the session's shell window; some sessions have one already.
bool ShellWindowIsTheStandIn(const DeskShellFixture& shell) {
    const auto line = shell.waitFor("shell_window");
    return line && line->value("result", false) && GetShellWindow() == shell.progman();
}

// The engine's main window hidden among the desktop's windows, as the stand-in adopts it.
HWND AdoptEngineWindow(const DeskShellFixture& shell) {
    if (!shell.control("adopt:TFrmLMVMain"))
        return nullptr;
    const auto line = shell.waitFor("adopt");
    return line ? DeskTree::Handle(*line) : nullptr;
}

// Windows of the test's own process with the shell's class names.
class ForeignIconHost {
public:
    ForeignIconHost() {
        for (const wchar_t* name : {L"WorkerW", L"SHELLDLL_DefView"}) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = name;
            RegisterClassW(&wc);
        }
        m_worker.reset(CreateWindowExW(WS_EX_TOOLWINDOW, L"WorkerW", L"", WS_POPUP, 0, 0, 50, 50, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr));
        CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD, 0, 0, 50, 50, m_worker.get(), nullptr,
                        GetModuleHandleW(nullptr), nullptr);
        // In front of every other top-level window, where a search meets it first.
        SetWindowPos(m_worker.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    HWND get() const { return m_worker.get(); }

private:
    Win::UniqueWindow m_worker;
};

TEST(DesktopSearch, EachLayoutLeadsToTheIconHostAndTheWindowBelowTheIcons) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool split;                // send 0x052C first
        const char* iconHostRole;  // the stand-in's role of the window holding the icon view
        bool hostIsWorker;         // FindWorkerWWithDefView finds it
        const char* adoptedParent; // where the stand-in puts the adopted window
    };
    const Case cases[] = {
        {"classic before the split", {"--layout=classic"}, false, "progman", false, "SysListView32"},
        {"classic, icons moved to a WorkerW", {"--worker-z=behind"}, true, "worker-icons", true, "WorkerW"},
        {"classic, empty WorkerW in front", {"--worker-z=front"}, true, "worker-icons", true, "WorkerW"},
        {"classic, icons kept in Progman", {"--split=keep"}, true, "progman", false, "SysListView32"},
        {"newer", {"--layout=newer"}, true, "progman", false, "SysListView32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shell = DeskShellFixture::start(c.options);
        ASSERT_TRUE(shell);
        if (!ShellWindowIsTheStandIn(*shell))
            GTEST_SKIP() << "the session has a shell window of its own";
        const HWND progman = shell->progman();
        if (c.split) {
            SendSplitMessage(progman);
            shell->dump();
        }
        const HWND iconHost = shell->window(c.iconHostRole);
        ASSERT_TRUE(iconHost);

        EXPECT_EQ(MorvaneUnt::CallGetShellWindow(), progman);
        EXPECT_EQ(MorvaneUnt::GetShellOrProgman(), progman);
        EXPECT_EQ(MorvaneUnt::FindWorkerWWithDefView(), c.hostIsWorker ? iconHost : nullptr);
        EXPECT_EQ(MorvaneUnt::GetIconHostWindow(), iconHost);
        MorvaneUnt::findDesktopWnd();
        EXPECT_EQ(MorvaneUnt::GetIconHostWindow(), MorvaneUnt::rootWorderWHandle)
            << "agrees with the desktop layer";

        EXPECT_EQ(MorvaneUnt::FindDesktopChildWindow("TFrmLMVMain"), nullptr);
        const HWND engine = AdoptEngineWindow(*shell);
        ASSERT_TRUE(engine);
        EXPECT_EQ(Win::KForm::GetClassNameByHandle(GetParent(engine)), c.adoptedParent);
        EXPECT_EQ(MorvaneUnt::FindDesktopChildWindow("TFrmLMVMain"), engine);
        EXPECT_EQ(MorvaneUnt::FindDesktopChildWindow("tfrmlmvmain"), engine) << "class names ignore case";
        EXPECT_EQ(MorvaneUnt::FindDesktopChildWindow("TFrmOther"), nullptr);
    }
}

// The classic desktop after the split, with the stand-in as the session's shell window.
class SplitDesktop : public testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--worker-z=front"});
        ASSERT_TRUE(shell);
        if (!ShellWindowIsTheStandIn(*shell))
            GTEST_SKIP() << "the session has a shell window of its own";
        SendSplitMessage(shell->progman());
        shell->dump();
    }
    std::unique_ptr<DeskShellFixture> shell;
};

TEST_F(SplitDesktop, TheFoundWindowTakesCommands) {
    ASSERT_TRUE(AdoptEngineWindow(*shell));
    const HWND engine = MorvaneUnt::FindDesktopChildWindow("TFrmLMVMain");
    ASSERT_TRUE(engine);
    Win::KSystem::SendCopyDataMsgByHWND(engine, "debugtheme:0|C:\\Themes\\Sea\\");
    const auto received = shell->waitFor("copydata");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->value("role", ""), "adopted");
    EXPECT_EQ(received->value("text", ""), "debugtheme:0|C:\\Themes\\Sea\\");
}

// A WorkerW holding an icon view counts only when the shell's own process made it.
TEST_F(SplitDesktop, IconHostsOfOtherProcessesAreNotTaken) {
    const HWND iconHost = shell->window("worker-icons");
    ASSERT_TRUE(iconHost);
    const ForeignIconHost foreign;
    ASSERT_TRUE(foreign.get());
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr), foreign.get()) << "met first";
    EXPECT_EQ(MorvaneUnt::FindWorkerWWithDefView(), iconHost);

    EXPECT_TRUE(MorvaneUnt::IsSameProcess(iconHost, shell->progman()));
    EXPECT_FALSE(MorvaneUnt::IsSameProcess(foreign.get(), shell->progman()));
    EXPECT_FALSE(MorvaneUnt::IsSameProcess(nullptr, nullptr)) << "no window, no process";
}

} // namespace
