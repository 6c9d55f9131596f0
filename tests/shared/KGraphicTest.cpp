#include "shared/KGraphic.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using KGraphic::PixelSize;

TEST(KGraphicTest, ThumbnailSizesKeepTheAspect) {
    const struct {
        int width, height, target;
        PixelSize expected;
    } cases[] = {
        {1920, 1080, 320, {320, 180}},
        {1080, 1920, 320, {320, 569}},
        {333, 100, 100, {100, 30}},
        {100, 100, 256, {256, 256}},
        {3, 2, 1, {1, 1}},
        {1000, 1, 10, {10, 0}},
        {0, 100, 320, {0, 0}},
        {100, 0, 320, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KGraphic::SizeForWidth(c.width, c.height, c.target), c.expected)
            << c.width << "x" << c.height << " -> " << c.target;
    EXPECT_EQ(KGraphic::ScaledSize(200, 101, 0.5), (PixelSize{100, 50})); // 50.5: the tie goes to the even side
    EXPECT_EQ(KGraphic::ScaledSize(200, 103, 0.5), (PixelSize{100, 52}));
}

TEST(KGraphicTest, FitRectCentresTheLargestFittingRectangle) {
    const struct {
        double pw, ph, bw, bh;
        kit::RectF expected;
    } cases[] = {
        {200, 100, 100, 100, {0, 25, 100, 75}}, // wide picture: bands above and below
        {100, 200, 100, 100, {25, 0, 75, 100}}, // tall picture: bands left and right
        {50, 50, 200, 100, {50, 0, 150, 100}},  // enlarged to the box height
        {320, 180, 320, 180, {0, 0, 320, 180}}, // same aspect fills the box
        {0, 10, 100, 100, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KGraphic::FitRect(c.pw, c.ph, c.bw, c.bh), c.expected) << c.pw << "x" << c.ph;
}

TEST(KGraphicTest, FrameSizeTruncatesAndRefusesNoFrames) {
    EXPECT_EQ(KGraphic::FrameSize(400, 100, 4, false), (PixelSize{100, 100}));
    EXPECT_EQ(KGraphic::FrameSize(400, 100, 3, false), (PixelSize{133, 100}));
    EXPECT_EQ(KGraphic::FrameSize(64, 640, 10, true), (PixelSize{64, 64}));
    EXPECT_EQ(KGraphic::FrameSize(400, 100, 0, false), (PixelSize{}));
}

using KGraphic::GridLine;

GridLine Vertical(float x, float height, float thickness, float opacity) {
    return {{x, 0}, {x, height}, thickness, opacity};
}
GridLine Horizontal(float y, float width, float thickness, float opacity) {
    return {{0, y}, {width, y}, thickness, opacity};
}

TEST(KGraphicTest, GridLinesGoOutFromTheCentreWithMajorLinesEveryFewSteps) {
    // Centre (50, 30); a line's position is shifted by half its thickness.
    const std::vector<GridLine> expected = {
        Vertical(51, 60, 2, 1),       Vertical(60.5f, 60, 1, 0.4f),    Vertical(40.5f, 60, 1, 0.4f),
        Vertical(70.5f, 60, 1, 1),    Vertical(30.5f, 60, 1, 1),       Vertical(80.5f, 60, 1, 0.4f),
        Vertical(20.5f, 60, 1, 0.4f), Vertical(90.5f, 60, 1, 1),       Vertical(10.5f, 60, 1, 1),
        Horizontal(31, 100, 2, 1),    Horizontal(40.5f, 100, 1, 0.4f), Horizontal(20.5f, 100, 1, 0.4f),
        Horizontal(50.5f, 100, 1, 1), Horizontal(10.5f, 100, 1, 1),
    };
    EXPECT_EQ(KGraphic::GridLines(100, 60, 10, 2), expected);
}

TEST(KGraphicTest, GridLineMajorRuleAndDegenerateSteps) {
    // A fractional step: 2.5 is no whole number, 5 is, and it is the second step.
    const auto fractional = KGraphic::GridLines(12, 0, 2.5f, 2);
    ASSERT_GE(fractional.size(), 5u);
    EXPECT_FLOAT_EQ(fractional[1].opacity, 0.4f); // x = 2.5
    EXPECT_FLOAT_EQ(fractional[3].opacity, 1);    // x = 5
    EXPECT_FLOAT_EQ(fractional[3].from.x, 11.5f);
    // The stage's own numbers: step 10, a major line every 1000 steps, so only the centres are full.
    for (const GridLine& line : KGraphic::GridLines(1920, 1080, 10, 1000))
        EXPECT_EQ(line.opacity == 1, line.thickness == 2);

    EXPECT_TRUE(KGraphic::GridLines(100, 100, 0, 2).empty()); // would never end
    EXPECT_TRUE(KGraphic::GridLines(100, 100, -10, 2).empty());
    EXPECT_TRUE(KGraphic::GridLines(100, 100, std::nanf(""), 2).empty());
    for (const GridLine& line : KGraphic::GridLines(100, 100, 10, 0))
        EXPECT_EQ(line.opacity == 1, line.thickness == 2) << "no major lines without a factor";
    EXPECT_EQ(KGraphic::GridLines(1e9f, 0, 1e-3f, 1).size(), 2u * KGraphic::kMaxGridSteps + 1)
        << "vertical lines only, capped";
}

} // namespace
