#include "kit/base/MonitorLayout.h"

#include <gtest/gtest.h>

using kit::Point;
using kit::Rect;
using MonitorLayout::Monitor;

namespace {

// A primary 1920x1080 with its task bar at the bottom, a 1280x1024 to its left with the task
// bar at its top, and a 1024x768 to the right, below the top line.
const std::vector<Monitor> kThreeMonitors = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{-1280, 0, 0, 1024}, {-1280, 40, 0, 1024}},
    {{1920, 200, 2944, 968}, {1920, 200, 2944, 968}},
};

} // namespace

TEST(MonitorLayout, IndicesThatNameNoMonitorMeanMonitorZero) {
    const struct {
        int index;
        int count;
        int expected;
    } cases[] = {
        {0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {5, 2, 0}, {-1, 3, 0}, {0, 0, 0}, {1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorLayout::ResolveIndex(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(MonitorLayout, BoundsAndSizeBoundsByIndex) {
    const Rect all{-1280, 0, 2944, 1080};
    const struct {
        int index;
        Rect bounds;     // BoundsOf
        Rect sizeBounds; // SizeBoundsOf: a negative index means the union
    } cases[] = {
        {0, kThreeMonitors[0].bounds, kThreeMonitors[0].bounds},
        {1, kThreeMonitors[1].bounds, kThreeMonitors[1].bounds},
        {2, kThreeMonitors[2].bounds, kThreeMonitors[2].bounds},
        {5, kThreeMonitors[0].bounds, kThreeMonitors[0].bounds},
        {-1, kThreeMonitors[0].bounds, all},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonitorLayout::BoundsOf(kThreeMonitors, c.index), c.bounds) << c.index;
        EXPECT_EQ(MonitorLayout::SizeBoundsOf(kThreeMonitors, c.index), c.sizeBounds) << c.index;
    }
    EXPECT_EQ(MonitorLayout::BoundsOf({}, 0), Rect{});
    EXPECT_EQ(MonitorLayout::SizeBoundsOf({}, -1), Rect{});
}

TEST(MonitorLayout, UnionStartsFromTheGivenBounds) {
    EXPECT_EQ(MonitorLayout::UnionOf(kThreeMonitors, kThreeMonitors[2].bounds), (Rect{-1280, 0, 2944, 1080}));
    // Two monitors reported at the same origin (Wine's two-screen set-up).
    const std::vector<Monitor> sameOrigin = {{{0, 0, 1280, 720}, {0, 0, 1280, 720}},
                                             {{0, 0, 1024, 768}, {0, 0, 1024, 768}}};
    EXPECT_EQ(MonitorLayout::UnionOf(sameOrigin, sameOrigin[0].bounds), (Rect{0, 0, 1280, 768}));
    EXPECT_EQ(MonitorLayout::UnionOf({}, Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
}

TEST(MonitorLayout, CentringKeepsTheSizeAndStaysInsideTheWorkArea) {
    const Rect window{10, 10, 810, 610};
    EXPECT_EQ(MonitorLayout::CenterInWorkArea(kThreeMonitors[0].workArea, window),
              (Rect{560, 220, 1360, 820}));
    EXPECT_EQ(MonitorLayout::CenterInWorkArea(kThreeMonitors[1].workArea, window),
              (Rect{-1040, 232, -240, 832}));
}

TEST(MonitorLayout, ScaledCentringIsMeasuredFromTheWorkAreaOrigin) {
    const struct {
        Rect workArea;
        int width;
        int height;
        float scale;
        Point expected;
    } cases[] = {
        {kThreeMonitors[0].workArea, 800, 600, 1.0f, {560, 220}},
        {kThreeMonitors[0].workArea, 800, 600, 1.5f, {360, 70}},
        {kThreeMonitors[1].workArea, 800, 600, 1.0f, {-1040, 232}}, // left of the primary, bar on top
        {kThreeMonitors[2].workArea, 801, 601, 1.0f, {2031, 283}},  // halves truncated
        {{100, 50, 1380, 770}, 1000, 700, 1.25f, {115, -27}},       // work area not at 0,0
        {{0, 0, 1280, 720}, 1200, 700, 1.25f, {-110, -77}},         // larger than the work area
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorLayout::CenterScaledInWorkArea(c.workArea, c.width, c.height, c.scale), c.expected)
            << c.workArea.left << "," << c.workArea.top << " x" << c.scale;
}

// The theme manager's 1080 x 720 on a 1280 x 720 screen whose task bar takes the bottom 40 pixels
// must leave the bar in view.
TEST(MonitorLayout, FittingCutsAWindowLargerThanTheWorkAreaAndCentresIt) {
    const struct {
        const char* name;
        Rect workArea;
        Rect window;
        Rect expected;
    } cases[] = {
        {"taller than the work area", {0, 0, 1280, 680}, {0, 0, 1080, 720}, {100, 0, 1180, 680}},
        {"wider, on a monitor left of the primary", {-1280, 40, 0, 1024}, {5, 5, 1500, 500}, {-1280, 284, 0, 779}},
        {"fits: only centred", {0, 0, 1920, 1040}, {0, 0, 1080, 720}, {420, 160, 1500, 880}},
        {"odd difference: half truncated", {0, 0, 1281, 720}, {0, 0, 1080, 720}, {100, 0, 1180, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorLayout::FitInWorkArea(c.workArea, c.window), c.expected) << c.name;
}
