/*
 * Runs the monitor helpers against the system's real monitor list. One test covers how
 * out-of-range indices fall back to monitor 0, or to the union of all monitors for -1. The other
 * creates a popup window and checks that centring keeps its size and places it in the middle of
 * the first listed monitor's work area, both with and without scaling.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KMonitor.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>

using namespace Win::KMonitor;

namespace {

// Converts the window's screen rectangle from RECT to kit::Rect, keeping the left, top, right and
// bottom edges.
kit::Rect WindowBounds(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// The index rules and the geometry are tested with tables in MonitorLayoutTest; here the
// system's own monitor list goes through them.
TEST(KMonitor, ReadsTheSystemMonitorsAndFallsBackToMonitorZero) {
    const int count = MonitorCount();
    ASSERT_GE(count, 1);
    const kit::Rect first = GetMonitorRect(0);
    EXPECT_EQ(first.width(), GetSystemMetrics(SM_CXSCREEN)); // monitor 0 is the primary here
    // An index equal to the count is out of range and gives monitor 0.
    EXPECT_EQ(GetMonitorRect(count), first);

    int width = 0;
    int height = 0;
    GetMonitorSize(count + 4, width, height);
    EXPECT_EQ(width, first.width());
    EXPECT_EQ(height, first.height());
    // An index of -1 gives the size of the rectangle spanning every monitor.
    GetMonitorSize(-1, width, height);
    EXPECT_EQ(width, GetAllMonitoerRect().width());
    EXPECT_EQ(height, GetAllMonitoerRect().height());

    // An out-of-range index is stored as 0.
    SetCurMonitor(count);
    EXPECT_EQ(MonitorIndex, 0);
    EXPECT_EQ(GetCurMonitor().bounds, first);
    EXPECT_NE(GetCurMonitor().handle, nullptr);
}

TEST(KMonitor, CentresAWindowInTheWorkArea) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumivoKMonitorTest";
    RegisterClassW(&wc);
    const Win::UniqueWindow window(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 3, 4, 400, 300,
                                                   nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    const kit::Rect work = ListMonitors().front().workArea;
    for (const bool scaled : {false, true}) {
        // Each pass starts the window from the same spot, (3,4), so a stale position from the
        // previous pass cannot pass the check.
        SetWindowPos(window.get(), nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetFormPosCenterByMonitorIndex(9, window.get(), scaled);
        const kit::Rect placed = WindowBounds(window.get());
        EXPECT_EQ(placed.width(), 400);
        EXPECT_EQ(placed.height(), 300);
        // Integer halves, e.g. a work area of 0,0,1920,1040 puts the window at left 760 and top
        // 370.
        EXPECT_EQ(placed.left, work.left + (work.width() - 400) / 2) << scaled;
        EXPECT_EQ(placed.top, work.top + (work.height() - 300) / 2) << scaled;
    }
}
