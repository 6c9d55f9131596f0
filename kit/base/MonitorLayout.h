// Monitor geometry decided on plain values: which monitor an index means, the union of all
// monitors, and where a window goes to sit centred on one. Rectangles are in screen pixels.
#pragma once

#include "kit/base/Geometry.h"

#include <vector>

namespace MonitorLayout {

// One monitor as the system lists it.
struct Monitor {
    kit::Rect bounds;
    kit::Rect workArea; // bounds minus task bars and docked bars
};

// The index itself when it names a monitor of the list, else 0 (also for negative indices).
int ResolveIndex(int index, int count);

// The union of every monitor's bounds, starting from `start` (the current monitor's bounds);
// `start` alone for an empty list.
kit::Rect UnionOf(const std::vector<Monitor>& monitors, const kit::Rect& start);

// The bounds of the monitor `index` names (an index out of range means monitor 0); empty for
// an empty list.
kit::Rect BoundsOf(const std::vector<Monitor>& monitors, int index);

// Like BoundsOf, except that a negative index means the union of all monitors.
kit::Rect SizeBoundsOf(const std::vector<Monitor>& monitors, int index);

// The window moved so that its bounds sit centred in the work area, size kept (half-differences
// rounded to even).
kit::Rect CenterInWorkArea(const kit::Rect& workArea, const kit::Rect& window);

// The top-left corner for a window whose size grows by `scale` on screen: centred in the work
// area, offset by the work area's own origin, truncated.
kit::Point CenterScaledInWorkArea(const kit::Rect& workArea, int width, int height, float scale);

// The window cut to the work area's width and height where it is larger, so that it covers no
// task bar, and centred there as CenterScaledInWorkArea places it at scale 1.
kit::Rect FitInWorkArea(const kit::Rect& workArea, const kit::Rect& window);

} // namespace MonitorLayout
