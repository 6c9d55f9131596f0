/*
 * Tests KScreen's static screen figures. getResolutionRatio gives width*100/height truncated, or 0
 * when either side is 0. ApplyScreenSize fills all the shared statics from one call, so each test
 * reads what its own call wrote.
 */
#include "shared/KScreen.h"

#include <gtest/gtest.h>

// For example, 1920*100/1080 = 177.7 truncates to 177, and 1080*100/1920 = 56.25 truncates to 56.
TEST(KScreen, ResolutionRatioIsTruncatedAndZeroForAnEmptySide) {
    const struct {
        int width;
        int height;
        int expected;
    } cases[] = {
        {1920, 1080, 177}, {1280, 1024, 125}, {1024, 768, 133}, {2560, 1080, 237},
        {1080, 1920, 56},  {0, 1080, 0},      {1920, 0, 0},     {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KScreen::getResolutionRatio(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(KScreen, Pix2DipKeepsTheValue) {
    for (const float value : {0.0f, 1.5f, -3.0f, 1920.0f})
        EXPECT_EQ(KScreen::pix2dip(value), value);
}

TEST(KScreen, ApplyScreenSizeFillsEveryFigure) {
    // The scale is the first argument over the width, 2880/1920 = 1.5, and the real and dip sizes
    // all equal the given size.
    KScreen::ApplyScreenSize(2880, 1920, 1080);
    EXPECT_FLOAT_EQ(KScreen::screenScale, 1.5f);
    EXPECT_EQ(KScreen::ScreenWidth, 1920);
    EXPECT_EQ(KScreen::ScreenHeight, 1080);
    EXPECT_EQ(KScreen::ScreenRealWidth, 1920);
    EXPECT_EQ(KScreen::ScreenRealHeight, 1080);
    EXPECT_EQ(KScreen::ScreenWidthDip, 1920);
    EXPECT_EQ(KScreen::ScreenHeightDip, 1080);
    EXPECT_EQ(KScreen::ScreenRealWidthDip, 1920);
    EXPECT_EQ(KScreen::ScreenRealHeightDip, 1080);
    EXPECT_EQ(KScreen::screenSizeStr, "1920x1080");
    EXPECT_EQ(KScreen::screenRatio, 177);
    EXPECT_FLOAT_EQ(KScreen::screenRatioF, 1920.0f / 1080.0f);
}

TEST(KScreen, AnEmptyScreenGivesNoDivisionByZero) {
    // With a zero width, the scale falls back to 1 instead of dividing by zero.
    KScreen::ApplyScreenSize(0, 0, 0);
    EXPECT_EQ(KScreen::screenScale, 1.0f);
    EXPECT_EQ(KScreen::screenRatio, 0);
    EXPECT_EQ(KScreen::screenRatioF, 0.0f);
    EXPECT_EQ(KScreen::screenSizeStr, "0x0");
}
