#include "kit/base/Projection.h"

#include <cmath>

namespace kit {

std::optional<PointF> Projection::map(PointF p) const {
    const HomogeneousPoint h = mapHomogeneous(p);
    if (!(h.w > 0))
        return std::nullopt;
    return PointF{h.x / h.w, h.y / h.w};
}

// The adjugate over the determinant, in doubles: perspective terms are small beside the others.
std::optional<Projection> Projection::inverted() const {
    const double a = m11, b = m12, c = m13, d = m21, e = m22, f = m23, g = m31, h = m32, i = m33;
    const double c11 = e * i - f * h, c12 = c * h - b * i, c13 = b * f - c * e;
    const double c21 = f * g - d * i, c22 = a * i - c * g, c23 = c * d - a * f;
    const double c31 = d * h - e * g, c32 = b * g - a * h, c33 = a * e - b * d;
    const double det = a * c11 + b * c21 + c * c31;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    const auto q = [det](double v) { return static_cast<float>(v / det); };
    // The exact inverse (not merely one up to scale): it maps the image of a point in front of
    // the eye back with a positive w, so map() keeps telling front from behind.
    return Projection{q(c11), q(c12), q(c13), q(c21), q(c22), q(c23), q(c31), q(c32), q(c33)};
}

} // namespace kit
