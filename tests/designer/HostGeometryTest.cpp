#include "designer/HostGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(HostGeometryTest, TheHostKeepsTheScreensAspectCentredInTheDesignArea) {
    const struct {
        kit::Rect design;
        int screenWidth;
        int screenHeight;
        kit::Rect host;
    } cases[] = {
        {{200, 50, 1200, 650}, 1920, 1080, {200, 69, 1200, 631}},   // wide enough: bars above and below
        {{0, 0, 400, 900}, 1920, 1080, {0, 338, 400, 563}},         // tall: fitted to the width
        {{300, 40, 1500, 940}, 1280, 1024, {338, 40, 1463, 940}},   // 5:4 screen: bars left and right
        {{0, 0, 3840, 2160}, 1920, 1080, {0, 0, 3840, 2160}},       // larger than the screen: scaled up
        {{10, 20, 10, 500}, 1920, 1080, {10, 20, 10, 20}},          // collapsed: nothing shown
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostGeometry::HostBounds(c.design, c.screenWidth, c.screenHeight), c.host)
            << c.design.left << "," << c.design.top << "," << c.design.right << "," << c.design.bottom;
}

TEST(HostGeometryTest, TheLoadingLabelSitsBelowTheCentredPicture) {
    const HostGeometry::LoadingLayout layout = HostGeometry::ArrangeLoading(1000, 562);
    EXPECT_EQ(layout.picture, (kit::Rect{372, 153, 628, 409}));
    EXPECT_EQ(layout.label, (kit::Rect{372, 414, 628, 433}));
}

TEST(HostGeometryTest, PhysicalPixelsScalePositionAndSizeEach) {
    EXPECT_EQ(HostGeometry::ToPhysical({10, 52, 1290, 720}, 1.5), (kit::Rect{15, 78, 1935, 1080}));
    EXPECT_EQ(HostGeometry::ToPhysical({10, 52, 1290, 720}, 1.0), (kit::Rect{10, 52, 1290, 720}));
    EXPECT_EQ(HostGeometry::ToPhysical({1, 1, 2, 2}, 1.25), (kit::Rect{1, 1, 2, 2}));
}

TEST(HostGeometryTest, TheVideoStillIsTheFittedPictureTheUserSees) {
    const kit::Rect player{0, 52, 1280, 720}; // 1280 x 668 below the 52-pixel top panel
    const struct {
        int videoWidth;
        int videoHeight;
        kit::Rect still;
    } cases[] = {
        {640, 360, {46, 52, 1234, 720}},    // smaller: shown enlarged, so captured enlarged
        {3840, 1080, {0, 206, 1280, 566}},  // larger and wider: fitted down
        {1280, 668, {0, 52, 1280, 720}},    // exactly the player's size
        {0, 0, {0, 52, 1280, 720}},         // size unknown: the whole player
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostGeometry::VideoStillArea(player, c.videoWidth, c.videoHeight), c.still)
            << c.videoWidth << "x" << c.videoHeight;
}

TEST(HostGeometryTest, AStillIsNamedAfterItsBackgroundFile) {
    EXPECT_EQ(HostGeometry::StillPictureFile(R"(D:\Walls\Sea\sea.mp4)"), R"(D:\Walls\Sea\sea.mp4.jpg)");
    EXPECT_EQ(HostGeometry::StillPictureFile(R"(D:\Walls\Sea\page.html)"), R"(D:\Walls\Sea\page.html.jpg)");
}

} // namespace
