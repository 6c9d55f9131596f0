/*
 * Tests the message-box helper and hotsleep on Windows. Most tests install a recording presenter
 * through SetMsgBoxPresenter, so ShowMsg opens no window and each test can check the text,
 * caption, owner and style it chose and the value it returned. The fixture sets the presenter in
 * SetUp and passes null in TearDown, so no test sees another's presenter. One test shows a real
 * box and closes it by posting a button press from a helper thread. Another checks that hotsleep
 * dispatches a posted message while it waits.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KUtils.h"
#include "shared/uCfg.h"
#include "base/win/UniqueHandle.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace KUtils;

namespace {

// Keeps only the most recent request; last stays empty when ShowMsg never reached the presenter.
class RecordingPresenter : public MsgBoxPresenter {
public:
    int show(const MsgBoxRequest& request) override {
        // The request's text and caption are copied into owned strings, so the record is still
        // valid after the call returns.
        last = Shown{std::string(request.text), std::string(request.caption), request.owner, request.style};
        return answer;
    }
    struct Shown {
        std::string text;
        std::string caption;
        std::uintptr_t owner;
        std::uint32_t style;
    };
    std::optional<Shown> last;
    // Whatever show returns is what ShowMsg hands back, so a test sets this to choose the answer.
    int answer = IDOK;
};

// Installs a presenter for one test and restores the defaults afterwards.
class KUtilsWin : public testing::Test {
protected:
    void SetUp() override {
        SetMsgBoxPresenter(&presenter);
    }
    void TearDown() override {
        SetMsgBoxPresenter(nullptr);
    }
    RecordingPresenter presenter;
};

// Presses the button of the box once it shows, and again while it stays: a box that shows late
// on a busy machine, or misses a press made during its start, still closes. A box that never
// shows is given up after a while.
void PressWhenShown(const wchar_t* caption, int button, std::atomic<bool>& pressed) {
    constexpr ULONGLONG kBoxWaitMs = 30000;
    // Polls every 20 ms until 30 seconds have passed on GetTickCount64.
    for (const ULONGLONG deadline = GetTickCount64() + kBoxWaitMs; GetTickCount64() < deadline; Sleep(20)) {
        // "#32770" is the standard dialog window class that message boxes use.
        const HWND box = FindWindowW(L"#32770", caption);
        // A missing box before any press only means it has not appeared yet; after a press, it
        // means the box has closed.
        if (!box && pressed)
            return;
        if (box) {
            // Posting does not wait for the box's thread. The message imitates a BN_CLICKED
            // notification from that button's own control.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
            pressed = true;
        }
    }
}

} // namespace

// ShowMsg adds MB_TOPMOST | MB_TASKMODAL to every kind when no owner is given. For example, kind 3
// must give Yes/No/Cancel with Cancel as the default button.
TEST_F(KUtilsWin, KindsMapToIconsButtonsAndDefaults) {
    const struct {
        int kind;
        UINT style;
    } cases[] = {
        {0, MB_ICONINFORMATION | MB_OK},
        {1, MB_ICONERROR | MB_OK},
        {2, MB_ICONQUESTION | MB_OKCANCEL},
        {3, MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON3},
        {4, MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON2},
        {5, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2},
        {6, MB_ICONQUESTION | MB_YESNO},
    };
    for (const auto& c : cases) {
        // The presenter answers IDYES even for OK-only kinds, which shows that ShowMsg passes the
        // answer through unchanged.
        presenter.answer = IDYES;
        EXPECT_EQ(ShowMsg("text", c.kind), IDYES);
        ASSERT_TRUE(presenter.last);
        EXPECT_EQ(presenter.last->style, c.style | MB_TOPMOST | MB_TASKMODAL) << c.kind;
        EXPECT_EQ(presenter.last->text, "text");
        EXPECT_EQ(presenter.last->caption, "Lumivo");
    }
}

// Kinds outside 0 to 6 return 0 without reaching the presenter.
TEST_F(KUtilsWin, UnknownKindShowsNothing) {
    for (int kind : {7, -1, 100}) {
        EXPECT_EQ(ShowMsg("text", kind), 0);
        EXPECT_FALSE(presenter.last) << kind;
    }
}

// A nonzero owner drops MB_TASKMODAL but keeps MB_TOPMOST.
TEST_F(KUtilsWin, OwnerWindowReplacesTaskModality) {
    ShowMsg("text", 0, 0x1234);
    ASSERT_TRUE(presenter.last);
    EXPECT_EQ(presenter.last->owner, 0x1234u);
    EXPECT_EQ(presenter.last->style, MB_ICONINFORMATION | MB_OK | MB_TOPMOST);
}

// A plain TEST with no presenter installed, so ShowMsg shows a real box.
TEST(KUtilsWinSystemBox, RealBoxAnswersTheButtonPressed) {
    // The loop uses only EXPECT checks, so the title is always restored at the end.
    const std::string title = uCfg::AppTitle;
    uCfg::AppTitle = "Lumivo test box"; // no language file: shown as it is
    for (int button : {IDOK, IDCANCEL}) {
        std::atomic<bool> pressed = false;
        // The helper must start first because ShowMsg blocks until the box closes. Kind 2 is
        // OK/Cancel, so both pressed buttons exist.
        std::thread helper(PressWhenShown, L"Lumivo test box", button, std::ref(pressed));
        const int answer = ShowMsg("Press me", 2);
        helper.join();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(answer, button);
    }
    uCfg::AppTitle = title;
}

TEST(KUtilsWinHotsleep, WaitsAndDispatchesMessages) {
    // Static because the window procedure must be a lambda without captures, which converts to the
    // plain function pointer lpfnWndProc needs.
    static int handled = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP)
            ++handled;
        return DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumivoHotsleepTest";
    RegisterClassW(&wc);
    Win::UniqueWindow window(CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr,
                                             nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    // The message is posted before hotsleep starts, so handled reaches 1 only if hotsleep
    // dispatches it.
    PostMessageW(window.get(), WM_APP, 0, 0);
    const ULONGLONG start = GetTickCount64();
    hotsleep(120);
    // The 110 ms bound leaves slack for the tick count's coarse resolution.
    EXPECT_GE(GetTickCount64() - start, 110u);
    EXPECT_EQ(handled, 1);
}
