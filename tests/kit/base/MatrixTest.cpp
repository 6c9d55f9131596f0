#include "kit/base/Matrix.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

void ExpectNear(PointF actual, PointF expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

} // namespace

TEST(Matrix, ProductAppliesTheLeftMatrixFirst) {
    const Matrix scaleThenMove = Matrix::scaling(2, 2) * Matrix::translation(10, 0);
    const Matrix moveThenScale = Matrix::translation(10, 0) * Matrix::scaling(2, 2);
    ExpectNear(scaleThenMove.map({1, 0}), {12, 0});
    ExpectNear(moveThenScale.map({1, 0}), {22, 0});
}

TEST(Matrix, PositiveAnglesTurnClockwiseOnScreenAndQuarterTurnsAreExact) {
    EXPECT_EQ(Matrix::rotation(90).map({1, 0}), (PointF{0, 1}));
    EXPECT_EQ(Matrix::rotation(-90).map({1, 0}), (PointF{0, -1}));
    EXPECT_EQ(Matrix::rotation(540).map({1, 0}), (PointF{-1, 0}));
    ExpectNear(Matrix::rotation(45).map({1, 0}), {0.70710678f, 0.70710678f});
    EXPECT_TRUE(Matrix::rotation(180).keepsAxes());
    EXPECT_FALSE(Matrix::rotation(30).keepsAxes());
}

TEST(Matrix, InverseUndoesACompositeAndASingularMatrixHasNone) {
    const Matrix m = Matrix::translation(-3, 4) * Matrix::rotation(30) * Matrix::scaling(2, 0.5f) *
                     Matrix::translation(7, 1);
    const auto inverse = m.inverted();
    ASSERT_TRUE(inverse.has_value());
    ExpectNear(inverse->map(m.map({5, -8})), {5, -8});
    ExpectNear((m * *inverse).map({3, 3}), {3, 3});
    EXPECT_FALSE(Matrix::scaling(0, 1).inverted().has_value());
}

TEST(Matrix, MappedBoundsEncloseTheTurnedCorners) {
    const RectF b = (Matrix::rotation(90) * Matrix::translation(100, 0)).mapBounds({0, 0, 20, 10});
    EXPECT_EQ(b, (RectF{90, 0, 100, 20}));
    const RectF d = Matrix::rotation(45).mapBounds({-1, -1, 1, 1});
    EXPECT_NEAR(d.left, -1.41421f, 1e-4f);
    EXPECT_NEAR(d.bottom, 1.41421f, 1e-4f);
}
