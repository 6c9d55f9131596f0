// The host program as the engine sees it: started with the engine's window handle and a monitor
// index, found by its window class, hidden by "hide", gone when the engine's window is gone.
// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "tests/shared/win/RecorderFixture.h"
#include "tests/shared/win/WindowQueries.h"
#include "tests/desktop/DeskShellFixture.h"
#include "base/win/DibSurface.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using RecorderFixture::RecorderFolder;
using RecorderFixture::RecorderProcess;

constexpr wchar_t kVarnetClass[] = L"TFrmVarnet";

std::string FullPath(const wchar_t* relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

std::string BuiltVarnet() {
    return FullPath(L"host\\Varnet.exe");
}

// A started Varnet; terminated at the end of the test if still running.
class VarnetProcess : public RecorderFixture::ChildProcess {
public:
    explicit VarnetProcess(const std::string& arguments, const std::string& exe = BuiltVarnet())
        : ChildProcess(exe, arguments) {}

    // Its window, found the way a peer finds it: by class (and, here, by process).
    HWND waitWindow(int timeoutMs = 10000) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            for (HWND w = FindWindowW(kVarnetClass, nullptr); w;
                 w = FindWindowExW(nullptr, w, kVarnetClass, nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == this->pid())
                    return w;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline && !waitExit(0));
        return nullptr;
    }
};

// The engine's main window: a recorder copy with the engine's window class.
struct EngineStandIn {
    RecorderFolder folder;
    std::unique_ptr<RecorderProcess> process;
    HWND window = nullptr;

    EngineStandIn() {
        process =
            std::make_unique<RecorderProcess>(folder.place("Lumivo.exe", {{"ownClass", "TfrmLMVMain"}}));
        window = process->waitWindow();
    }
    std::string handleText() const { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }
};

// Sends raw bytes as a WM_COPYDATA payload of exactly `bytes` bytes, as a careless sender might.
void SendRawCopyData(HWND window, const std::wstring& text, DWORD bytes) {
    COPYDATASTRUCT data{0, bytes, const_cast<wchar_t*>(text.data())};
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

} // namespace

TEST(Varnet, EndsAtOnceWithoutAValidEngineHandle) {
    for (const char* arguments : {"", "0 1", "-5 0", "abc 0", "12x 0", "1.5 0"}) {
        VarnetProcess varnet(arguments);
        ASSERT_TRUE(varnet.started());
        EXPECT_TRUE(varnet.waitExit(3000)) << '"' << arguments << '"';
    }
}

TEST(Varnet, EndsWithinASecondWhenTheHandleIsNoWindow) {
    HWND gone = nullptr;
    {
        const EngineStandIn engine;
        ASSERT_TRUE(engine.window);
        gone = engine.window;
    }
    ASSERT_FALSE(IsWindow(gone));
    VarnetProcess varnet(std::to_string(reinterpret_cast<std::uintptr_t>(gone)) + " 0");
    ASSERT_TRUE(varnet.waitWindow());
    EXPECT_TRUE(varnet.waitExit(2500));
}

TEST(Varnet, StaysHiddenOffTheTaskListSizedToMonitorZero) {
    const EngineStandIn engine;
    ASSERT_TRUE(engine.window);
    const kit::Rect monitor0 = Win::KMonitor::GetMonitorRect(0);
    // Index 5 names no monitor here, "x" is no number, and a missing index means 0 as well.
    for (const std::string index : {"5", "x", ""}) {
        VarnetProcess varnet(engine.handleText() + " " + index);
        const HWND window = varnet.waitWindow();
        ASSERT_TRUE(window) << index;
        EXPECT_FALSE(varnet.waitExit(1500)) << "the timer must keep it while the engine lives";
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
        const RECT rect = WindowRect(window);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right - rect.left, monitor0.width()) << index;
        EXPECT_EQ(rect.bottom - rect.top, monitor0.height()) << index;
    }
}

TEST(Varnet, HideCommandHidesAndOtherTextsAreIgnored) {
    const EngineStandIn engine;
    // Pinned into a hidden window, as the engine pins it into the desktop: showing and hiding
    // then only flips the window's own visibility bit.
    const Win::UniqueWindow parent(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr,
                                                   nullptr, GetModuleHandleW(nullptr), nullptr));
    VarnetProcess varnet(engine.handleText() + " 0");
    const HWND window = varnet.waitWindow();
    ASSERT_TRUE(window);
    SetParent(window, parent.get());
    const auto shown = [&] { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; };
    const struct {
        std::string text;
        bool hides;
    } cases[] = {{"show", false}, {"hideous", false}, {"", false},
                 {"HIDE", true},  {"hide:x", true},   {" hide ", true}};
    for (const auto& c : cases) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(shown());
        Win::KSystem::SendCopyDataMsgByHWND(window, c.text);
        EXPECT_EQ(!shown(), c.hides) << '"' << c.text << '"';
    }

    // The payload is read within its byte count: a text without a terminator is cut there.
    const std::wstring unterminated = L"hideous";
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SendRawCopyData(window, unterminated, static_cast<DWORD>(7 * sizeof(wchar_t)));
    EXPECT_TRUE(shown());
    SendRawCopyData(window, unterminated, static_cast<DWORD>(4 * sizeof(wchar_t)));
    EXPECT_FALSE(shown());
}

TEST(Varnet, EndsWhenTheEngineWindowGoesEvenFromAFolderWithBlanks) {
    const EngineStandIn engine;
    // A path with blanks stays one argument when quoted, so the handle is not shifted.
    RecorderFolder folder;
    const std::string exe = folder / "Program Files/Live Host/Varnet.exe";
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(exe)).parent_path());
    ASSERT_TRUE(CopyFileW(Win::toWide(BuiltVarnet()).c_str(), Win::toWide(exe).c_str(), FALSE));
    VarnetProcess varnet(engine.handleText() + " 0", exe);
    ASSERT_TRUE(varnet.waitWindow());
    EXPECT_FALSE(varnet.waitExit(1200));

    TerminateProcess(engine.process->handle(), 0);
    ASSERT_TRUE(engine.process->waitExit(5000));
    const auto killed = std::chrono::steady_clock::now();
    EXPECT_TRUE(varnet.waitExit(3000));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
    EXPECT_LT(took.count(), 1600);
}

namespace {

// The brightest channel value inside the rectangle.
int Brightest(const Win::DibSurface& canvas, const RECT& area) {
    GdiFlush();
    int best = 0;
    for (int y = std::max(0, static_cast<int>(area.top));
         y < std::min(canvas.height(), static_cast<int>(area.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(area.left));
             x < std::min(canvas.width(), static_cast<int>(area.right)); ++x)
            for (const int shift : {0, 8, 16})
                best = std::max(best, static_cast<int>((canvas.pixel(x, y) >> shift) & 0xFF));
    return best;
}

} // namespace

// Wine does not paint a window that is the child of another process's window, nor does its
// PrintWindow reach across processes (the DC goes over as a bare handle), so the picture a
// person would see is composed from three captures: Varnet's own picture while it is still a
// top-level window, the wallpaper layer alone (the empty WorkerW in front) and the desktop with
// its icons. The shell stand-in paints the same gradient in every layer, so where the last two
// differ lies the icon layer, which sits in front of the pinned window.
TEST(Varnet, PinnedScreenshotShowsTheLoadingPictureBehindTheIcons) {
    const Win::GdiplusSession gdiplus;
    auto shell = DeskShellFixture::start({"--worker-z=front"});
    ASSERT_TRUE(shell);
    const EngineStandIn engine;
    VarnetProcess varnet(engine.handleText() + " 0");
    const HWND window = varnet.waitWindow();
    ASSERT_TRUE(window);

    const kit::Rect monitor0 = Win::KMonitor::GetMonitorRect(0);
    Win::DibSurface own(monitor0.width(), monitor0.height());
    SetWindowPos(window, HWND_TOPMOST, monitor0.left, monitor0.top, own.width(), own.height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    std::this_thread::sleep_for(500ms);
    own.captureScreen(monitor0.left, monitor0.top);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The caption sits 20 px under the centred 256 x 256 picture: white on black.
    const int pictureLeft = (own.width() - 256) / 2;
    const int pictureTop = (own.height() - 256) / 2;
    EXPECT_GT(Brightest(own, {pictureLeft, pictureTop + 276, pictureLeft + 256, pictureTop + 325}), 200);
    EXPECT_GT(Brightest(own, {pictureLeft, pictureTop, pictureLeft + 256, pictureTop + 256}), 200);
    EXPECT_EQ(Brightest(own, {0, 0, 100, 100}), 0);

    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    SendSplitMessage(shell->progman());
    std::this_thread::sleep_for(300ms);
    Win::DibSurface wallpaper(width, height);
    wallpaper.captureScreen(left, top);

    MorvaneUnt::findDesktopWnd();
    ASSERT_EQ(MorvaneUnt::PinToWall(window), shell->progman());
    EXPECT_EQ(GetAncestor(window, GA_PARENT), shell->progman());
    SetWindowPos(window, nullptr, 0, 0, own.width(), own.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
    std::this_thread::sleep_for(300ms); // let the shell repaint what the hidden WorkerW uncovered
    Win::DibSurface desktop(width, height);
    desktop.captureScreen(left, top);

    Win::DibSurface composed(width, height);
    BitBlt(composed.dc(), 0, 0, width, height, desktop.dc(), 0, 0, SRCCOPY);
    const RECT placed = WindowRect(window);
    BitBlt(composed.dc(), placed.left - left, placed.top - top, own.width(), own.height(), own.dc(), 0, 0,
           SRCCOPY);
    GdiFlush();
    int iconPixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (desktop.pixel(x, y) != wallpaper.pixel(x, y)) {
                composed.pixel(x, y) = desktop.pixel(x, y);
                ++iconPixels;
            }
    EXPECT_GT(iconPixels, 0) << "the icons show once the wallpaper layer is hidden";

    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(composed.savePng(FullPath(L"test-output\\varnet-pinned.png")));
}
