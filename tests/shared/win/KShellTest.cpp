#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "win/KShell.h"
#include "win/UniqueHandle.h"

#include <objbase.h>

#include <gtest/gtest.h>

using namespace Win::KShell;

// The menu itself waits for a user's choice and cannot be driven here; what can be checked is
// that a path the shell cannot resolve is reported as a failure instead of showing anything,
// and that the accent call is harmless where the system lacks it.
TEST(KShell, ContextMenuOfAnUnknownPathFailsWithoutAMenu) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_FALSE(KPopupShellContextMenu(nullptr, "Q:\\no such folder\\nothing.txt"));
    CoUninitialize();
}

TEST(KShell, WindowBlurAcceptsANullWindowAndEveryState) {
    KSetWindowBlur(nullptr, ACCENT_ENABLE_BLURBEHIND);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumivoKShellTest";
    RegisterClassW(&wc);
    const Win::UniqueWindow window(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr,
                                                   nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    for (const TAccentState state : {ACCENT_DISABLED, ACCENT_ENABLE_GRADIENT,
                                     ACCENT_ENABLE_TRANSPARENTGRADIENT, ACCENT_ENABLE_BLURBEHIND})
        KSetWindowBlur(window.get(), state);
    EXPECT_TRUE(IsWindow(window.get()));
}
