// The example program of kit/Kit.h's guide: made real in the guide's order, it shows its form,
// ticks, and ends when the form is closed.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>

namespace {

HWND waitForWindow(LPCWSTR windowClass, DWORD pid) {
    for (int waited = 0; waited < 10000; waited += 50) {
        HWND window = FindWindowW(windowClass, nullptr);
        DWORD owner = 0;
        if (window)
            GetWindowThreadProcessId(window, &owner);
        if (window && owner == pid && IsWindowVisible(window))
            return window;
        Sleep(50);
    }
    return nullptr;
}

// The window that has the keyboard in that thread once it is `expected`, or after a while.
HWND waitForFocus(DWORD thread, HWND expected) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    for (int waited = 0; waited < 5000; waited += 50) {
        if (GetGUIThreadInfo(thread, &gui) && gui.hwndFocus == expected)
            break;
        Sleep(50);
    }
    return gui.hwndFocus;
}

TEST(KitDemo, ShowsItsFormWithTheKeyboardInTheEditAndEndsWhenTheFormCloses) {
    wchar_t exe[MAX_PATH];
    GetFullPathNameW(L"fixtures\\kitdemo\\KitDemo.exe", MAX_PATH, exe, nullptr);
    RecorderFixture::ChildProcess demo(Win::fromWide(exe));
    ASSERT_TRUE(demo.started());
    const HWND form = waitForWindow(L"FMTFrmKitDemo", demo.pid());
    ASSERT_NE(form, nullptr);
    const HWND edit = FindWindowExW(form, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(waitForFocus(GetWindowThreadProcessId(form, nullptr), edit), edit);

    PostMessageW(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(demo.waitExit(5000));
    DWORD code = 1;
    GetExitCodeProcess(demo.handle(), &code);
    EXPECT_EQ(code, 0u);
}

} // namespace
