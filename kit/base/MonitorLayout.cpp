#include "kit/base/MonitorLayout.h"

#include <algorithm>

namespace MonitorLayout {

namespace {

// Half of d, with halves rounded to the even neighbour.
int HalfRoundedToEven(int d) {
    const int truncated = d / 2;
    if (d % 2 == 0 || truncated % 2 == 0)
        return truncated;
    return truncated + (d > 0 ? 1 : -1);
}

} // namespace

int ResolveIndex(int index, int count) {
    return index >= 0 && index < count ? index : 0;
}

kit::Rect UnionOf(const std::vector<Monitor>& monitors, const kit::Rect& start) {
    kit::Rect all = start;
    for (const Monitor& monitor : monitors) {
        all.left = std::min(all.left, monitor.bounds.left);
        all.top = std::min(all.top, monitor.bounds.top);
        all.right = std::max(all.right, monitor.bounds.right);
        all.bottom = std::max(all.bottom, monitor.bounds.bottom);
    }
    return all;
}

kit::Rect BoundsOf(const std::vector<Monitor>& monitors, int index) {
    if (monitors.empty())
        return {};
    return monitors[static_cast<std::size_t>(ResolveIndex(index, static_cast<int>(monitors.size())))].bounds;
}

kit::Rect SizeBoundsOf(const std::vector<Monitor>& monitors, int index) {
    if (index < 0 && !monitors.empty())
        return UnionOf(monitors, monitors.front().bounds);
    return BoundsOf(monitors, index);
}

kit::Rect CenterInWorkArea(const kit::Rect& workArea, const kit::Rect& window) {
    const int left = workArea.left + HalfRoundedToEven(workArea.width() - window.width());
    const int top = workArea.top + HalfRoundedToEven(workArea.height() - window.height());
    return {left, top, left + window.width(), top + window.height()};
}

kit::Point CenterScaledInWorkArea(const kit::Rect& workArea, int width, int height, float scale) {
    // Measured from the work area's origin, so a task bar on the left or top, or a monitor
    // that does not start at 0,0, still gets the window centred on it.
    const float left = static_cast<float>(workArea.width()) - static_cast<float>(width) * scale;
    const float top = static_cast<float>(workArea.height()) - static_cast<float>(height) * scale;
    return {workArea.left + static_cast<int>(left / 2), workArea.top + static_cast<int>(top / 2)};
}

kit::Rect FitInWorkArea(const kit::Rect& workArea, const kit::Rect& window) {
    const int width = std::min(window.width(), std::max(workArea.width(), 0));
    const int height = std::min(window.height(), std::max(workArea.height(), 0));
    const kit::Point at = CenterScaledInWorkArea(workArea, width, height, 1);
    return {at.x, at.y, at.x + width, at.y + height};
}

} // namespace MonitorLayout
