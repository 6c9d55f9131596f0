// What the renderers are told about the mouse on the desktop. The engine polls the cursor and the
// buttons every few milliseconds; a press only counts when it starts over the desktop's icon
// area, so clicks on other windows never reach the wallpaper. Double clicks are timed here from
// the samples' own clock.
#pragma once

#include <cstdint>
#include <vector>

namespace DesktopMouse {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Sample {
    Point cursor; // screen coordinates
    bool left = false;
    bool right = false;
    bool middle = false;
    bool overIconArea = false;
    std::int64_t nowMs = 0;
};

enum class Kind { Move, LeftDown, LeftUp, LeftDoubleClick, MiddleDown };

struct Post {
    Kind kind;
    Point screen;
};

struct Round {
    std::vector<Post> posts;
    bool toggleIcons = false; // a double click on the icon area with the option on
};

class Tracker {
public:
    // doubleClickMs: the system's double-click time.
    Tracker(int doubleClickMs, bool doubleClickTogglesIcons)
        : m_doubleClickMs(doubleClickMs), m_togglesIcons(doubleClickTogglesIcons) {}

    void setDoubleClickTogglesIcons(bool on) { m_togglesIcons = on; }

    Round next(const Sample& sample);

private:
    bool trackLeft(const Sample& sample, Round& round);
    void onLeftReleased(const Sample& sample, Round& round);

    int m_doubleClickMs;
    bool m_togglesIcons;
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_middleDown = false;
    bool m_countsForDoubleClick = false; // the press began on the icon area
    bool m_firstClickPending = false;
    std::int64_t m_firstClickMs = 0;
    Point m_lastClick;
    bool m_moved = false; // a cursor position has been seen
    Point m_lastCursor;
};

// Less than 10 pixels apart.
bool CloseEnoughForDoubleClick(Point a, Point b);

} // namespace DesktopMouse
