// An affine 2D transform of points: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
#pragma once

#include "kit/base/Geometry.h"

#include <optional>

namespace kit {

struct Matrix {
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;

    static constexpr Matrix identity() { return {}; }
    static constexpr Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn clockwise on screen, where y grows downwards.
    static Matrix rotation(float degrees);

    // a * b applies a first, then b: Matrix::scaling(2, 2) * Matrix::translation(10, 0) maps
    // (1, 0) to (12, 0). A child's matrix is local * parent.
    friend constexpr Matrix operator*(const Matrix& a, const Matrix& b) {
        return {a.m11 * b.m11 + a.m12 * b.m21,        a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21,        a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx,   a.dx * b.m12 + a.dy * b.m22 + b.dy};
    }

    constexpr PointF map(PointF p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
    // The axis-aligned bounds of the mapped rectangle's four corners.
    RectF mapBounds(const RectF& r) const;

    constexpr float determinant() const { return m11 * m22 - m12 * m21; }
    // Nothing for a singular matrix (a zero scale collapses the plane).
    std::optional<Matrix> inverted() const;

    constexpr bool isIdentity() const { return *this == Matrix{}; }
    // True when rectangles stay axis-aligned rectangles: scale and translation only.
    constexpr bool keepsAxes() const { return m12 == 0 && m21 == 0; }

    friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

} // namespace kit
