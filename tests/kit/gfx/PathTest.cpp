#include "kit/gfx/Path.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(Path, SmoothCurvesReflectThePreviousControlPoint) {
    Path p;
    p.moveTo({0, 0});
    p.curveTo({0, 10}, {10, 10}, {10, 0});
    p.smoothCurveTo({20, -10}, {20, 0});
    ASSERT_EQ(p.points().size(), 7u);
    EXPECT_EQ(p.points()[4], (PointF{10, -10})); // (10, 10) reflected through (10, 0)

    Path q;
    q.moveTo({0, 0});
    q.lineTo({5, 5});
    q.smoothCurveTo({8, 0}, {10, 0});
    EXPECT_EQ(q.points()[2], (PointF{5, 5})); // after a line: the current point
}

TEST(Path, DrawingWithoutAMoveStartsAFigure) {
    Path p;
    p.lineTo({3, 4});
    EXPECT_EQ(p.verbs(), (std::vector<PathVerb>{PathVerb::Move, PathVerb::Line}));
    EXPECT_EQ(p.points()[0], (PointF{0, 0}));
    p.close();
    p.lineTo({9, 9}); // after a close: from the closed figure's start
    EXPECT_EQ(p.verbs()[3], PathVerb::Move);
    EXPECT_EQ(p.points()[2], (PointF{0, 0}));
}

TEST(Path, ArcsRunClockwiseFromTheirStartAngle) {
    Path p;
    p.addArc({0, 0}, {10, 5}, -90, 180);
    ASSERT_FALSE(p.points().empty());
    EXPECT_NEAR(p.points().front().x, 0, 1e-4f);
    EXPECT_NEAR(p.points().front().y, -5, 1e-4f);
    EXPECT_NEAR(p.points().back().x, 0, 1e-4f);
    EXPECT_NEAR(p.points().back().y, 5, 1e-4f);
    EXPECT_GT(p.bounds().right, 9.9f); // through (10, 0) on the right
}

TEST(Path, TransformMapsEveryPoint) {
    Path p;
    p.addRect({0, 0, 2, 1});
    p.transform(Matrix::scaling(3, 3) * Matrix::translation(1, 1));
    EXPECT_EQ(p.bounds(), (RectF{1, 1, 7, 4}));
}
