/*
 * Tests KForm helpers on popup windows made by FormWindow, whose procedure counts
 * WM_WINDOWPOSCHANGING in g_changingCount. They check that a window's class name comes back whole,
 * and that mouse-through adds and removes extended styles while keeping the others. They also
 * check that toggling topmost neither moves the window nor sends a position-changing notice.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/win/WindowQueries.h"
#include "shared/win/KForm.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

using namespace Win::KForm;

namespace {

int g_changingCount = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING)
        ++g_changingCount;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Once a class name exists, a later registration fails unchecked and CreateWindowExW still finds
// the existing class; the window is placed at 30,40 and sized 220x130.
Win::UniqueWindow FormWindow(const std::wstring& className = L"LumivoKFormTest", DWORD exStyle = 0) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);
    return Win::UniqueWindow(CreateWindowExW(exStyle, className.c_str(), L"form", WS_POPUP, 30, 40, 220, 130,
                                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

} // namespace

TEST(KForm, ClassNameOfAWindowUpToItsFullLength) {
    // A 200-character class name checks that the name comes back without being cut short.
    const std::wstring longName(200, L'K');
    for (const std::wstring& name : {std::wstring(L"LumivoKFormTest"), longName}) {
        const auto window = FormWindow(name);
        ASSERT_TRUE(window);
        EXPECT_EQ(GetClassNameByHandle(window.get()), Win::fromWide(name));
    }
    // A null handle gives an empty name.
    EXPECT_EQ(GetClassNameByHandle(nullptr), "");
}

TEST(KForm, MouseThroughOnAddsLayeredTransparentOffSetsExactlyLayeredToolWindow) {
    const auto window = FormWindow(L"LumivoKFormTest", WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES);
    ASSERT_TRUE(window);
    setFormMouseThrough(true, window.get());
    // Turning mouse-through on keeps the original tool-window and accept-files bits and adds the
    // layered and transparent bits.
    EXPECT_EQ(ExStyle(window.get()),
              WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES | WS_EX_LAYERED | WS_EX_TRANSPARENT);

    setFormMouseThrough(false, window.get());
    // Turning it off is compared with one exact style value, so any bit left over or dropped fails
    // the test.
    EXPECT_EQ(ExStyle(window.get()), 0x80080);
}

TEST(KForm, TopmostTogglesTheBandWithoutMovingOrChangingNotice) {
    const auto window = FormWindow();
    ASSERT_TRUE(window);
    const RECT before = WindowRect(window.get());
    // Reset after creation so that only notices caused by setFormTopmost are counted.
    g_changingCount = 0;

    setFormTopmost(true, window.get());
    EXPECT_TRUE(ExStyle(window.get()) & WS_EX_TOPMOST);
    setFormTopmost(false, window.get());
    EXPECT_FALSE(ExStyle(window.get()) & WS_EX_TOPMOST);

    const RECT after = WindowRect(window.get());
    // An unchanged rectangle plus a count of zero show the band changed without a move, a resize
    // or a position-changing notice.
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(g_changingCount, 0);
}
