#include "KClassHelper.h"

#include <gtest/gtest.h>

using namespace KClassHelper;

TEST(KClassHelper, EveryDirectionReadsBackAsSet) {
    struct Case {
        TKGradientDirection direction;
        kit::PointF start, stop;
    } cases[] = {
        {TKGradientDirection::gdVertical, {0, 0}, {0, 1}},
        {TKGradientDirection::gdHorizontal, {0, 0}, {1, 0}},
        {TKGradientDirection::gdForwardDiagonal, {0, 0}, {1, 1}},
        {TKGradientDirection::gdBackwardDiagonal, {1, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        kit::Gradient g;
        g.startPosition = {0.3f, 0.3f};
        setDirection(g, c.direction);
        EXPECT_EQ(g.startPosition, c.start);
        EXPECT_EQ(g.stopPosition, c.stop);
        EXPECT_EQ(getDirection(g), c.direction);
    }
}

TEST(KClassHelper, PointsOffTheTableReadAsVertical) {
    kit::Gradient g;
    g.startPosition = {0.5f, 0};
    g.stopPosition = {1, 0};
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
    g.startPosition = {1, 0};
    g.stopPosition = {1, 1};
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
}

TEST(KClassHelper, DirectionOutsideTheFourChangesNoPoint) {
    kit::Gradient g;
    setDirection(g, TKGradientDirection::gdBackwardDiagonal);
    for (const int value : {-1, 4, 100}) {
        setDirection(g, static_cast<TKGradientDirection>(value));
        EXPECT_EQ(g.startPosition, (kit::PointF{1, 0})) << value;
        EXPECT_EQ(g.stopPosition, (kit::PointF{0, 1})) << value;
    }
}

TEST(KClassHelper, StartAndStopColoursAreTheFirstTwoPoints) {
    kit::Gradient g;
    SetStartColor(g, 0xFF112233);
    SetStopColor(g, 0x80445566);
    EXPECT_EQ(GetStartColor(g), 0xFF112233u);
    EXPECT_EQ(GetStopColor(g), 0x80445566u);
    EXPECT_EQ(g.points[0].offset, 0);
    EXPECT_EQ(g.points[1].offset, 1);

    g.points.resize(1);
    SetStopColor(g, 0xFFFFFFFF);
    EXPECT_EQ(GetStopColor(g), 0u);
    ASSERT_EQ(g.points.size(), 1u);
    g.points.clear();
    SetStartColor(g, 0xFFFFFFFF);
    EXPECT_EQ(GetStartColor(g), 0u);
    EXPECT_TRUE(g.points.empty());
}

TEST(KClassHelper, StrokeSizeIsItsThickness) {
    kit::Stroke s;
    setSize(s, 2.5f);
    EXPECT_EQ(s.thickness, 2.5f);
    EXPECT_EQ(getSize(s), 2.5f);
}
