#include "kit/base/Matrix.h"

#include <cmath>
#include <numbers>

namespace kit {

Matrix Matrix::rotation(float degrees) {
    // Whole quarter turns come out exact, so a 90-degree turn keeps pixel edges on pixel edges.
    const double turns = degrees / 90.0;
    if (turns == std::floor(turns)) {
        static constexpr float kCos[] = {1, 0, -1, 0};
        static constexpr float kSin[] = {0, 1, 0, -1};
        const int q = static_cast<int>(((static_cast<long long>(turns) % 4) + 4) % 4);
        return {kCos[q], kSin[q], -kSin[q], kCos[q], 0, 0};
    }
    const double r = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    return {c, s, -s, c, 0, 0};
}

RectF Matrix::mapBounds(const RectF& r) const {
    const PointF corners[] = {map({r.left, r.top}), map({r.right, r.top}), map({r.left, r.bottom}),
                              map({r.right, r.bottom})};
    return boundsOf(corners);
}

std::optional<Matrix> Matrix::inverted() const {
    const double det = static_cast<double>(m11) * m22 - static_cast<double>(m12) * m21;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
    const double idx = -(dx * i11 + dy * i21), idy = -(dx * i12 + dy * i22);
    return Matrix{static_cast<float>(i11), static_cast<float>(i12), static_cast<float>(i21),
                  static_cast<float>(i22), static_cast<float>(idx), static_cast<float>(idy)};
}

} // namespace kit
