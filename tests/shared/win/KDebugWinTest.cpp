/*
 * Tests KDebug's log line formatting and its delivery of a line to a window registered under the
 * log viewer's class name. LogWindowProc copies the first WM_COPYDATA payload into the shared
 * g_received record and sets its arrived flag. The delivery test then pumps this thread's messages
 * until that flag is set, and compares the text, dwData and byte count it saw.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

namespace {

struct Received {
    std::wstring text;
    // Starts at 99, not 0, so the later check for 0 proves the sender set it.
    ULONG_PTR dwData = 99;
    DWORD cbData = 0;
    bool arrived = false;
};
Received g_received;

LRESULT CALLBACK LogWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
        // Reads lpData as a null-terminated wide string; cbData is kept separately so the test can
        // check that the terminator was counted.
        g_received.text = static_cast<const wchar_t*>(data->lpData);
        g_received.dwData = data->dwData;
        g_received.cbData = data->cbData;
        g_received.arrived = true;
        return TRUE;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

TEST(KDebugWin, LineFormat) {
    EXPECT_EQ(KDebug::FormatLogLine("1/2/2024 10:00:00", "started"), "[1/2/2024 10:00:00]: started");
    EXPECT_FALSE(KDebug::LocalDateTimeText().empty());
}

// The line reaches a window of the log viewer's class as a UTF-16 WM_COPYDATA text.
TEST(KDebugWin, LineIsSentToTheLogWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = LogWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    const std::wstring className = Win::toWide(KDebug::kLogWindowClass);
    wc.lpszClassName = className.c_str();
    ASSERT_TRUE(RegisterClassW(&wc));
    Win::UniqueWindow window(CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr,
                                             nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);

    KDebug::SendLogLine("[now]: h\xC3\xA9llo");
    // Waits at most 3000 ms, dispatching this thread's queued messages every 5 ms so LogWindowProc
    // gets to run.
    const ULONGLONG end = GetTickCount64() + 3000;
    while (!g_received.arrived && GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(5);
    }
    ASSERT_TRUE(g_received.arrived);
    EXPECT_EQ(g_received.text, L"[now]: h\u00E9llo");
    EXPECT_EQ(g_received.dwData, 0u);
    // The size counts the terminator: the 12 wide characters of the expected text give 13 * 2 = 26
    // bytes.
    EXPECT_EQ(g_received.cbData, (g_received.text.size() + 1) * sizeof(wchar_t));
}
