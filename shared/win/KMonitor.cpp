/*
 * Answers monitor questions by enumerating the system's displays afresh on each call into
 * MonitorRecord values. It then leaves index rules, sizes and unions to MonitorLayout. In this
 * file only SetCurMonitor writes the shared MonitorIndex and curMonitor; GetCurMonitor and
 * GetAllMonitoerRect read them and see their defaults until it runs. Centring reads the window's
 * current rectangle and moves it without resizing or activating it.
 */
#include "shared/win/KMonitor.h"

namespace Win::KMonitor {
namespace {

kit::Rect ToRect(const RECT& r) {
    // The four edges are passed in RECT order.
    return {r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    // data is the address of the vector that ListMonitors passes, so this callback fits only that
    // enumeration.
    auto& list = *reinterpret_cast<std::vector<MonitorRecord>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose info cannot be read is skipped, and index is taken from the list size.
    // Indices therefore stay dense positions in the list even when the enumeration skipped one.
    if (GetMonitorInfoW(monitor, &info))
        list.push_back({static_cast<int>(list.size()), ToRect(info.rcMonitor), ToRect(info.rcWork), monitor});
    // TRUE keeps the enumeration going even after a failed query.
    return TRUE;
}

std::vector<MonitorLayout::Monitor> Layouts(const std::vector<MonitorRecord>& records) {
    std::vector<MonitorLayout::Monitor> layouts;
    for (const MonitorRecord& record : records)
        layouts.push_back({record.bounds, record.workArea});
    return layouts;
}

} // namespace

std::vector<MonitorRecord> ListMonitors() {
    std::vector<MonitorRecord> list;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

int MonitorCount() {
    return static_cast<int>(ListMonitors().size());
}

void SetCurMonitor(int index) {
    const auto monitors = ListMonitors();
    MonitorIndex = MonitorLayout::ResolveIndex(index, static_cast<int>(monitors.size()));
    // An empty list leaves a default record instead of indexing into it.
    curMonitor = monitors.empty() ? MonitorRecord{} : monitors[static_cast<std::size_t>(MonitorIndex)];
}

const MonitorRecord& GetCurMonitor() {
    return curMonitor;
}

void GetMonitorSize(int index, int& width, int& height) {
    const kit::Rect bounds = MonitorLayout::SizeBoundsOf(Layouts(ListMonitors()), index);
    width = bounds.width();
    height = bounds.height();
}

kit::Rect GetMonitorRect(int index) {
    return MonitorLayout::BoundsOf(Layouts(ListMonitors()), index);
}

kit::Rect GetAllMonitoerRect() {
    const auto monitors = Layouts(ListMonitors());
    // Uses the stored MonitorIndex from SetCurMonitor, not a parameter.
    return MonitorLayout::UnionOf(monitors, MonitorLayout::BoundsOf(monitors, MonitorIndex));
}

void SetFormPosCenterByMonitorIndex(int index, HWND form, bool scaled) {
    RECT windowRect{};
    if (!form || !GetWindowRect(form, &windowRect))
        return;
    const auto monitors = ListMonitors();
    if (monitors.empty())
        return;
    // An out-of-range index resolves through ResolveIndex, just as in SetCurMonitor.
    const kit::Rect workArea = monitors[static_cast<std::size_t>(MonitorLayout::ResolveIndex(
                                            index, static_cast<int>(monitors.size())))]
                                   .workArea;
    const kit::Rect window = ToRect(windowRect);
    kit::Point topLeft;
    if (scaled) {
        const UINT dpi = GetDpiForWindow(form);
        // A DPI of 0 falls back to 96, giving scale 1. At 144 DPI the scale is 1.5, so a window
        // 600 pixels wide has a logical width of 400.
        const float scale = static_cast<float>(dpi ? dpi : USER_DEFAULT_SCREEN_DPI) / USER_DEFAULT_SCREEN_DPI;
        const int logicalWidth = static_cast<int>(static_cast<float>(window.width()) / scale);
        const int logicalHeight = static_cast<int>(static_cast<float>(window.height()) / scale);
        topLeft = MonitorLayout::CenterScaledInWorkArea(workArea, logicalWidth, logicalHeight, scale);
    } else {
        const kit::Rect centred = MonitorLayout::CenterInWorkArea(workArea, window);
        topLeft = {centred.left, centred.top};
    }
    // SWP_NOSIZE makes the zero size ignored; NOZORDER and NOACTIVATE leave stacking and focus as
    // they were.
    SetWindowPos(form, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace Win::KMonitor
