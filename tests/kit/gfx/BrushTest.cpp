#include "kit/gfx/Brush.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(Brush, DefaultGradientRunsFromBlackAtTheTopToWhiteAtTheBottom) {
    const Gradient g;
    ASSERT_EQ(g.points.size(), 2u);
    EXPECT_EQ(g.points[0], (GradientPoint{0xFF000000, 0}));
    EXPECT_EQ(g.points[1], (GradientPoint{0xFFFFFFFF, 1}));
    EXPECT_EQ(g.startPosition, (PointF{0, 0}));
    EXPECT_EQ(g.stopPosition, (PointF{0, 1}));
    EXPECT_EQ(g.style, GradientStyle::Linear);
}

TEST(Brush, DefaultsFillWhiteAndOutlineOneUnitBlack) {
    const Brush fill;
    EXPECT_EQ(fill.kind, BrushKind::Solid);
    EXPECT_EQ(fill.color, 0xFFFFFFFFu);
    EXPECT_EQ(fill.gradient, Gradient{});

    const Stroke stroke;
    EXPECT_EQ(stroke.brush.kind, BrushKind::Solid);
    EXPECT_EQ(stroke.brush.color, 0xFF000000u);
    EXPECT_EQ(stroke.thickness, 1.0f);
    EXPECT_EQ(stroke.cap, StrokeCap::Flat);
    EXPECT_EQ(stroke.join, StrokeJoin::Miter);
    EXPECT_EQ(stroke.dash, StrokeDash::Solid);
}

TEST(Brush, StoredOrdinalsAreFixed) {
    EXPECT_EQ(static_cast<int>(BrushKind::Resource), 4);
    EXPECT_EQ(static_cast<int>(GradientStyle::Radial), 1);
    EXPECT_EQ(static_cast<int>(StrokeCap::Round), 1);
    EXPECT_EQ(static_cast<int>(StrokeJoin::Bevel), 2);
    EXPECT_EQ(static_cast<int>(StrokeDash::Custom), 5);
}
