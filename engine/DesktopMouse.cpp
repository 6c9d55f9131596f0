/*
 * Turns polled mouse samples into posts for the renderers. Each call to next handles at most one
 * change, checked in this order: left button, right button, middle button, then movement. A left
 * press posts LeftDown only when it starts over the icon area. Its release posts LeftUp and may
 * pair with the previous click into a double click.
 */
#include "engine/DesktopMouse.h"

namespace DesktopMouse {

bool CloseEnoughForDoubleClick(Point a, Point b) {
    const long dx = a.x - b.x;
    const long dy = a.y - b.y;
    // Squared distance is compared against 100. At dx 6 and dy 8 it is 36+64=100, which is not
    // below 100, so those two clicks do not pair.
    return dx * dx + dy * dy < 10 * 10;
}

void Tracker::onLeftReleased(const Sample& sample, Round& round) {
    m_leftDown = false;
    round.posts.push_back({Kind::LeftUp, sample.cursor});
    if (!m_countsForDoubleClick)
        return;
    m_countsForDoubleClick = false;
    // Timing runs from the first click's release. With a 500 ms limit and a first release at 1000,
    // a release at 1400 counts as the second click.
    const bool second = m_firstClickPending && sample.nowMs - m_firstClickMs <= m_doubleClickMs;
    if (second) {
        // The pending first click is cleared either way, so a third click starts a new pair.
        m_firstClickPending = false;
        if (CloseEnoughForDoubleClick(sample.cursor, m_lastClick)) {
            round.posts.push_back({Kind::LeftDoubleClick, sample.cursor});
            round.toggleIcons = m_togglesIcons;
        }
    } else {
        m_firstClickPending = true;
        m_firstClickMs = sample.nowMs;
    }
    m_lastClick = sample.cursor;
}

// True when the round ends here.
bool Tracker::trackLeft(const Sample& sample, Round& round) {
    if (m_leftDown) {
        if (sample.left)
            return false;
        onLeftReleased(sample, round);
        return true;
    }
    if (sample.left && sample.overIconArea) {
        m_leftDown = true;
        m_countsForDoubleClick = true;
        round.posts.push_back({Kind::LeftDown, sample.cursor});
        return true;
    }
    return false;
}

Round Tracker::next(const Sample& sample) {
    Round round;
    if (trackLeft(sample, round))
        return round;

    // The right button is only followed, never forwarded.
    if (m_rightDown != (sample.right && (m_rightDown || sample.overIconArea))) {
        m_rightDown = !m_rightDown;
        return round;
    }

    if (!m_middleDown && sample.middle && sample.overIconArea) {
        m_middleDown = true;
        round.posts.push_back({Kind::MiddleDown, sample.cursor});
        return round;
    }
    if (m_middleDown && !sample.middle) {
        m_middleDown = false;
        return round;
    }

    // The first sample always posts a move; after that, a move is posted only when the cursor
    // changed.
    if (!m_moved || !(sample.cursor == m_lastCursor)) {
        m_moved = true;
        m_lastCursor = sample.cursor;
        round.posts.push_back({Kind::Move, sample.cursor});
    }
    return round;
}

} // namespace DesktopMouse
