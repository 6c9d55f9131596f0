// A projective transform of the plane (a homography): what a flat picture turned in 3D and seen
// in perspective becomes on the screen. Lines stay lines; parallels may meet.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Matrix.h"

#include <optional>

namespace kit {

// A point before the division by w.
struct HomogeneousPoint {
    float x = 0;
    float y = 0;
    float w = 1;
};

// X = m11 x + m21 y + m31, Y = m12 x + m22 y + m32, w = m13 x + m23 y + m33; the point is
// (X / w, Y / w). Where w <= 0 the point lies behind the eye and has no image.
// Written as Matrix is: a * b applies a first, then b.
struct Projection {
    float m11 = 1;
    float m12 = 0;
    float m13 = 0;
    float m21 = 0;
    float m22 = 1;
    float m23 = 0;
    float m31 = 0;
    float m32 = 0;
    float m33 = 1;

    static constexpr Projection identity() { return {}; }
    static constexpr Projection affine(const Matrix& m) { return {m.m11, m.m12, 0, m.m21, m.m22, 0, m.dx, m.dy, 1}; }

    friend constexpr Projection operator*(const Projection& a, const Projection& b) {
        return {a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31, a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32,
                a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33, a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31,
                a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32, a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33,
                a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31, a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32,
                a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33};
    }

    constexpr HomogeneousPoint mapHomogeneous(PointF p) const {
        return {m11 * p.x + m21 * p.y + m31, m12 * p.x + m22 * p.y + m32, m13 * p.x + m23 * p.y + m33};
    }
    // Nothing for a point behind the eye (w <= 0).
    std::optional<PointF> map(PointF p) const;

    // Nothing for a singular transform (the plane seen edge-on).
    std::optional<Projection> inverted() const;

    constexpr bool isAffine() const { return m13 == 0 && m23 == 0 && m33 == 1; }
    friend constexpr bool operator==(const Projection&, const Projection&) = default;
};

} // namespace kit
