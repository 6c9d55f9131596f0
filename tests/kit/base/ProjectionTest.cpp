#include "kit/base/Projection.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

void ExpectNear(std::optional<PointF> actual, PointF expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-3f);
    EXPECT_NEAR(actual->y, expected.y, 1e-3f);
}

// w grows with y: points lower down lie farther from the eye and draw towards the origin.
constexpr Projection kTilt{1, 0, 0, 0, 1, 0.01f, 0, 0, 1};

} // namespace

TEST(Projection, AnAffineProjectionMapsAsItsMatrixAndProductsApplyTheLeftFirst) {
    const Matrix m = Matrix::rotation(30) * Matrix::translation(5, -2);
    const Projection p = Projection::affine(m);
    EXPECT_TRUE(p.isAffine());
    ExpectNear(p.map({3, 4}), m.map({3, 4}));
    const Projection scaleThenMove = Projection::affine(Matrix::scaling(2, 2)) * Projection::affine(Matrix::translation(10, 0));
    ExpectNear(scaleThenMove.map({1, 0}), {12, 0});
}

TEST(Projection, PerspectiveDividesByWAndHasNoImageBehindTheEye) {
    EXPECT_FALSE(kTilt.isAffine());
    ExpectNear(kTilt.map({10, 0}), {10, 0});
    ExpectNear(kTilt.map({10, 100}), {5, 50}); // w = 2
    EXPECT_FALSE(kTilt.map({10, -100}).has_value()); // w = 0
    EXPECT_FALSE(kTilt.map({10, -300}).has_value()); // w < 0
}

TEST(Projection, InverseUndoesAPerspectiveAndKeepsFrontPointsInFront) {
    const Projection p = kTilt * Projection::affine(Matrix::rotation(20) * Matrix::translation(7, 3));
    const auto inverse = p.inverted();
    ASSERT_TRUE(inverse.has_value());
    const std::optional<PointF> seen = p.map({12, 40});
    ASSERT_TRUE(seen.has_value());
    ExpectNear(inverse->map(*seen), {12, 40});
    EXPECT_FALSE(Projection::affine(Matrix::scaling(0, 1)).inverted().has_value());
}
