/*
 * Tests the tracker that turns polled mouse samples into the posts forwarded to the desktop and
 * into requests to toggle the icons. Driver feeds it one sample per step with a clock that only
 * moves forward, keeps the kind of every post and counts the toggles. The cases cover double
 * clicks within 500 ms at one spot, presses outside the icon area, one Move per changed position,
 * and a middle press that posts once while the right button posts nothing.
 */
#include "engine/DesktopMouse.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using DesktopMouse::Kind;
using DesktopMouse::Point;
using DesktopMouse::Sample;
using DesktopMouse::Tracker;

constexpr int kDoubleClickMs = 500;

// Drives a tracker through samples and collects every post and icon toggle.
struct Driver {
    Tracker tracker{kDoubleClickMs, true};
    std::int64_t now = 0;
    Point cursor{100, 100};
    std::vector<Kind> posts;
    int toggles = 0;

    // Each step moves the clock on by ms before sampling, so no two samples share a time; the
    // sample takes cursor, left, right, middle, overIcons and now in that order.
    void step(bool left, bool overIcons = true, bool right = false, bool middle = false, int ms = 10) {
        now += ms;
        const auto round = tracker.next({cursor, left, right, middle, overIcons, now});
        for (const auto& post : round.posts)
            posts.push_back(post.kind);
        toggles += round.toggleIcons ? 1 : 0;
    }
    // With the default hold a click from time 0 presses at 10 and releases at 50, so two clicks
    // press at 10 and 60, well inside the 500 ms window.
    void click(int holdMs = 30) {
        step(true);
        now += holdMs;
        step(false);
    }
    // Returns the posts so far and leaves the list empty for the next check.
    std::vector<Kind> take() { return std::exchange(posts, {}); }
};

TEST(DesktopMouseTest, TwoQuickClicksOnTheIconsPostADoubleClickAndToggleTheIcons) {
    Driver d;
    d.step(false);
    // The very first sample posts a Move for the starting position, which would spoil the
    // comparison below.
    d.take(); // the first position
    d.click();
    d.click();
    EXPECT_EQ(d.take(), (std::vector<Kind>{Kind::LeftDown, Kind::LeftUp, Kind::LeftDown, Kind::LeftUp,
                                           Kind::LeftDoubleClick}));
    EXPECT_EQ(d.toggles, 1);
}

TEST(DesktopMouseTest, ClicksTooFarApartInTimeOrPlaceAreNoDoubleClick) {
    Driver slow;
    slow.click();
    // The first press is at 10; the clock then jumps to 650 and the second press lands at 660, 650
    // ms later and so no pair; the third presses at 710 and pairs with the second.
    slow.now += kDoubleClickMs + 100; // two clicks at one spot a while apart
    slow.click();
    slow.click(); // the third is the second of a new pair
    const auto kinds = slow.take();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kind::LeftDoubleClick), 1);

    Driver moved;
    moved.click();
    // 20 px sideways between clicks breaks the pair although the times would fit, and no toggle
    // follows either.
    moved.cursor = {120, 100};
    moved.click();
    const auto movedKinds = moved.take();
    EXPECT_EQ(std::count(movedKinds.begin(), movedKinds.end(), Kind::LeftDoubleClick), 0);
    EXPECT_EQ(moved.toggles, 0);
}

TEST(DesktopMouseTest, PressesOutsideTheIconAreaAreNotForwarded) {
    Driver d;
    // Every sample here reports the cursor off the icons, so even the first position posts
    // nothing.
    d.step(false, false);
    d.take();
    d.step(true, false);
    d.step(false, false);
    d.step(true, false);
    d.step(false, false);
    EXPECT_TRUE(d.take().empty());
}

TEST(DesktopMouseTest, MovesAreForwardedOncePerChange) {
    Driver d;
    d.step(false);
    d.step(false);
    EXPECT_EQ(d.take(), std::vector<Kind>{Kind::Move});
    d.cursor = {101, 100};
    d.step(false);
    EXPECT_EQ(d.take(), std::vector<Kind>{Kind::Move});

    // A held button still lets moves through after its press round.
    d.step(true);
    d.cursor = {150, 100};
    d.step(true);
    EXPECT_EQ(d.take(), (std::vector<Kind>{Kind::LeftDown, Kind::Move}));
}

TEST(DesktopMouseTest, TheMiddleButtonPostsItsPressOnlyAndTheRightNothing) {
    Driver d;
    d.step(false);
    d.take();
    // The middle button is held over two samples but posts MiddleDown once; its release, and the
    // right press and release after it, add nothing.
    d.step(false, true, false, true);
    d.step(false, true, false, true);
    d.step(false, true, false, false);
    d.step(false, true, true, false);
    d.step(false, true, false, false);
    EXPECT_EQ(d.take(), std::vector<Kind>{Kind::MiddleDown});
}

} // namespace
