#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/win32/ScreenCapture.h"
#include "base/win/UniqueHandle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using kit::win32::CaptureScreenRect;

namespace {

constexpr COLORREF kFill = RGB(200, 40, 60);

// A topmost borderless window painted in one colour by its class brush.
class ColourWindow {
public:
    ColourWindow(const RECT& r) : m_brush(CreateSolidBrush(kFill)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(m_brush.get());
        wc.lpszClassName = L"LumivoKitColourWindow";
        UnregisterClassW(wc.lpszClassName, wc.hInstance); // an earlier test's brush is gone
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"colour",
                                       WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr));
        UpdateWindow(m_window.get());
    }

private:
    Win::UniqueGdiObject m_brush; // outlives the window, which paints with it
    Win::UniqueWindow m_window;
};

void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
}

bool AllPixelsAre(const kit::Bitmap& bitmap, kit::PremulColor colour) {
    return std::all_of(bitmap.pixels().begin(), bitmap.pixels().end(), [&](auto p) { return p == colour; });
}

} // namespace

TEST(ScreenCapture, CopiesAWindowOfKnownColourOpaque) {
    const ColourWindow window({50, 60, 170, 140});
    const kit::PremulColor expected =
        0xFF000000u | GetRValue(kFill) << 16 | GetGValue(kFill) << 8 | GetBValue(kFill);
    std::optional<kit::Bitmap> copy;
    // The display shows a new window a little later; give it up to two seconds.
    for (int attempt = 0; attempt < 40 && !(copy && AllPixelsAre(*copy, expected)); ++attempt) {
        PumpFor(50);
        copy = CaptureScreenRect({70, 80, 150, 120});
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 80);
    EXPECT_EQ(copy->height(), 40);
    EXPECT_TRUE(AllPixelsAre(*copy, expected)) << std::hex << copy->premulPixel(0, 0);

    EXPECT_FALSE(CaptureScreenRect({10, 10, 10, 50}));
    EXPECT_FALSE(CaptureScreenRect({10, 10, 5, 50}));
}
