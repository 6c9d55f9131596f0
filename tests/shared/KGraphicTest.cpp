#include "KGraphic.h"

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
    EXPECT_EQ(KGraphic::ScaledSize(200, 101, 0.5), (PixelSize{100, 51}));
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

} // namespace
