#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KShell.h"
#include "base/win/UniqueHandle.h"

#include <objbase.h>

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Win::KShell;

// The menu itself waits for a user's choice and cannot be driven here; what can be checked is
// that a path the shell cannot resolve is reported as a failure instead of showing anything.
TEST(KShell, ContextMenuOfAnUnknownPathFailsWithoutAMenu) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_FALSE(KPopupShellContextMenu(nullptr, "Q:\\no such folder\\nothing.txt"));
    CoUninitialize();
}

namespace {

// What the stand-in for SetWindowCompositionAttribute received.
struct AccentCall {
    HWND window = nullptr;
    std::uint32_t attribute = 0, size = 0;
    AccentPolicy policy;
};
std::vector<AccentCall> g_accentCalls;

BOOL WINAPI RecordAccent(HWND window, WindowCompositionAttributeData* data) {
    AccentCall call{window, data->Attribute, data->SizeOfData, {}};
    if (data->Data && data->SizeOfData == sizeof(AccentPolicy))
        call.policy = *static_cast<const AccentPolicy*>(data->Data);
    g_accentCalls.push_back(call);
    return TRUE;
}

} // namespace

// The accent is the window composition attribute 19 with a 16-byte policy; only the transparent
// gradient carries a colour.
TEST(KShell, AccentPassesThePolicyOfEachState) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234)); // only a key here
    const struct {
        TAccentState state;
        std::uint32_t gradientColor;
    } cases[] = {
        {ACCENT_DISABLED, 0},
        {ACCENT_ENABLE_GRADIENT, 0},
        {ACCENT_ENABLE_TRANSPARENTGRADIENT, 255},
        {ACCENT_ENABLE_BLURBEHIND, 0},
    };
    for (const auto& c : cases) {
        g_accentCalls.clear();
        SetWindowAccent(window, c.state, RecordAccent);
        ASSERT_EQ(g_accentCalls.size(), 1u) << c.state;
        const AccentCall& call = g_accentCalls.front();
        EXPECT_EQ(call.window, window);
        EXPECT_EQ(call.attribute, 19u);
        EXPECT_EQ(call.size, 16u);
        EXPECT_EQ(call.policy.AccentState, static_cast<std::uint32_t>(c.state));
        EXPECT_EQ(call.policy.AccentFlags, 0u);
        EXPECT_EQ(call.policy.GradientColor, c.gradientColor) << c.state;
        EXPECT_EQ(call.policy.AnimationId, 0u);
    }
    g_accentCalls.clear();
    SetWindowAccent(nullptr, ACCENT_ENABLE_BLURBEHIND, RecordAccent);
    EXPECT_TRUE(g_accentCalls.empty());
}

// With the system's own function (Wine's only reports that it is not implemented) a real window
// of every state keeps its place and styles.
TEST(KShell, WindowBlurLeavesTheWindowAsItWas) {
    KSetWindowBlur(nullptr, ACCENT_ENABLE_BLURBEHIND);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumivoKShellTest";
    RegisterClassW(&wc);
    const Win::UniqueWindow window(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 10, 20, 50, 60, nullptr,
                                                   nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    const LONG_PTR style = GetWindowLongPtrW(window.get(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window.get(), GWL_EXSTYLE);
    for (const TAccentState state : {ACCENT_DISABLED, ACCENT_ENABLE_GRADIENT,
                                     ACCENT_ENABLE_TRANSPARENTGRADIENT, ACCENT_ENABLE_BLURBEHIND}) {
        KSetWindowBlur(window.get(), state);
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(window.get(), &rect));
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right - rect.left, 50);
        EXPECT_EQ(rect.bottom - rect.top, 60);
        EXPECT_EQ(GetWindowLongPtrW(window.get(), GWL_STYLE), style);
        EXPECT_EQ(GetWindowLongPtrW(window.get(), GWL_EXSTYLE), exStyle);
    }
}
