#include "designer/win/PreviewWindowWin.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "designer/VideoPreview.h"
#include "designer/win/MciPlayer.h"
#include "designer/win/StillCapture.h"
#include "designer/win/WebPreviewWin.h"
#include "shared/KLang.h"
#include "shared/win/KSystem.h"

#include <functional>

namespace DesignerWin {

namespace {

constexpr int kTopPanelHeight = 52;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 10;
enum ButtonId : int { kDone = 1, kPlayPause, kCancel };
constexpr wchar_t kClassName[] = L"LumivoBackgroundPreview";

// The window and what its buttons and WM_COPYDATA do; it lives on the stack of one modal run.
struct PreviewWindow {
    std::function<void()> done;
    std::function<void()> playPause;
    std::function<LRESULT(LPARAM)> copyData;
    HWND window = nullptr;
    HWND panel = nullptr;
    bool closed = false;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && self->window == window) {
            switch (message) {
            case WM_COPYDATA:
                if (self->copyData)
                    return self->copyData(lParam);
                break;
            case WM_COMMAND:
                if (LOWORD(wParam) == kDone && self->done)
                    self->done();
                else if (LOWORD(wParam) == kPlayPause && self->playPause)
                    self->playPause();
                if (LOWORD(wParam) == kDone || LOWORD(wParam) == kCancel)
                    DestroyWindow(window);
                return 0;
            case WM_DESTROY:
                self->closed = true;
                return 0;
            default:
                break;
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    bool create(HWND owner, bool withPlayPause) {
        static const ATOM registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &PreviewWindow::procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            wc.lpszClassName = kClassName;
            return RegisterClassW(&wc);
        }();
        (void)registered;
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        window = CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN, work.left, work.top,
                                 work.right - work.left, work.bottom - work.top, owner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (!window)
            return false;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        int left = kButtonGap;
        const auto button = [&](ButtonId id, const std::string& text) {
            CreateWindowExW(0, L"BUTTON", Win::toWide(text).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, left,
                            (kTopPanelHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
            left += kButtonWidth + kButtonGap;
        };
        button(kDone, KLang::lang("Done"));
        if (withPlayPause)
            button(kPlayPause, KLang::lang("Pause/Play"));
        button(kCancel, KLang::lang("Cancel"));
        panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, kTopPanelHeight,
                                work.right - work.left, work.bottom - work.top - kTopPanelHeight, window, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        return panel != nullptr;
    }

    // Shows the window modal to its owner until it closes.
    void runModal(HWND owner) {
        EnableWindow(owner, FALSE);
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        MSG msg;
        while (!closed && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageW(window, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
};

double ScaleOf(HWND window) {
    return Win::KSystem::GetScreenScale(window, GetSystemMetrics(SM_CXSCREEN));
}

} // namespace

bool RunWebPreview(const PreviewPlace& place, const std::string& pageFile, kit::Dispatcher& dispatcher,
                   const kit::ImageCodec& codec) {
    const HWND owner = reinterpret_cast<HWND>(place.owner);
    PreviewWindow preview;
    if (!preview.create(owner, false))
        return false;
    WebPreviewHost host(preview.window, preview.panel, ScaleOf(preview.window), dispatcher);
    bool stored = false;
    preview.copyData = [&host](LPARAM lParam) { return host.receive(lParam); };
    preview.done = [&] { stored = host.done(codec); };
    host.start(place.programFolder, pageFile, place.projectFolder);
    preview.runModal(owner);
    host.end();
    return stored;
}

bool RunVideoPreview(const PreviewPlace& place, const std::string& videoFile, const kit::ImageCodec& codec) {
    const HWND owner = reinterpret_cast<HWND>(place.owner);
    PreviewWindow preview;
    if (!preview.create(owner, true))
        return false;
    MciPlayer player(preview.panel);
    VideoPreview::Session session(player);
    bool stored = false;
    preview.playPause = [&session] { session.togglePlay(); };
    preview.done = [&] {
        RECT client{};
        GetClientRect(preview.panel, &client);
        const VideoPreview::Still still = session.still({0, 0, client.right, client.bottom});
        stored = StoreWindowStill(preview.panel, still.area, ScaleOf(preview.window), still.file, codec);
    };
    session.open(videoFile);
    preview.runModal(owner);
    session.close();
    return stored;
}

} // namespace DesignerWin
