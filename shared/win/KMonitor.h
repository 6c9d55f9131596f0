// The monitors of the system in its own order (index 0 is the first one listed), the current
// monitor, and placing a window centred on a monitor. Rectangles are in screen pixels.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/base/MonitorLayout.h"
#include "kit/base/Geometry.h"

#include <vector>

namespace Win::KMonitor {

struct MonitorRecord {
    int index = 0;
    kit::Rect bounds;
    kit::Rect workArea;
    HMONITOR handle = nullptr;
};

// The current monitor; programs set it to monitor 0 at start.
inline int MonitorIndex = 0;
inline MonitorRecord curMonitor;

// The system's monitors, queried anew on every call.
std::vector<MonitorRecord> ListMonitors();

// 0 when the system lists none.
int MonitorCount();

// An index that names no monitor (negative or not below the count) means monitor 0.
void SetCurMonitor(int index);
const MonitorRecord& GetCurMonitor();

// The monitor's bounds size; a negative index gives the size of the union of all monitors, an
// index not below the count gives monitor 0's.
void GetMonitorSize(int index, int& width, int& height);

// The monitor's bounds; an index out of range gives monitor 0's.
kit::Rect GetMonitorRect(int index);
// The union of all monitors' bounds.
kit::Rect GetAllMonitoerRect();

// Moves the top-level window into the middle of the monitor's work area, keeping its size.
// `scaled`: the window's size is its logical size times its DPI scale, truncated as such.
void SetFormPosCenterByMonitorIndex(int index, HWND form, bool scaled);

} // namespace Win::KMonitor
