#include "kit/anim/Easing.h"

#include <cmath>
#include <numbers>

namespace kit {
namespace {

using std::numbers::pi;

// The two curves with a parameter take a different one when eased both ways: a longer elastic
// period and a stronger overshoot, the values such curves are known by.
struct Shape {
    double elasticPeriod;
    double backOvershoot;
};
constexpr Shape kOneWay{0.3, 1.70158};
constexpr Shape kBothWays{0.3 * 1.5, 1.70158 * 1.525};

// Each curve is written once, eased in; Out and InOut are derived from it by symmetry.
double easeIn(Interpolation interpolation, double t, Shape shape) {
    switch (interpolation) {
    case Interpolation::Linear: return t;
    case Interpolation::Quadratic: return t * t;
    case Interpolation::Cubic: return t * t * t;
    case Interpolation::Quartic: return t * t * t * t;
    case Interpolation::Quintic: return t * t * t * t * t;
    case Interpolation::Sinusoidal: return 1 - std::cos(t * pi / 2);
    case Interpolation::Exponential: return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
    case Interpolation::Circular: return 1 - std::sqrt(1 - t * t);
    case Interpolation::Elastic: {
        if (t <= 0 || t >= 1)
            return t <= 0 ? 0 : 1;
        const double period = shape.elasticPeriod;
        return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * pi / period);
    }
    case Interpolation::Back: return t * t * ((shape.backOvershoot + 1) * t - shape.backOvershoot);
    case Interpolation::Bounce: {
        // Bounce is defined eased out: four parabolic hops of falling height.
        const double u = 1 - t;
        constexpr double k = 7.5625;
        double out = 0;
        if (u < 1 / 2.75)
            out = k * u * u;
        else if (u < 2 / 2.75)
            out = k * (u - 1.5 / 2.75) * (u - 1.5 / 2.75) + 0.75;
        else if (u < 2.5 / 2.75)
            out = k * (u - 2.25 / 2.75) * (u - 2.25 / 2.75) + 0.9375;
        else
            out = k * (u - 2.625 / 2.75) * (u - 2.625 / 2.75) + 0.984375;
        return 1 - out;
    }
    }
    return t;
}

} // namespace

double ease(Interpolation interpolation, AnimationType type, double t) {
    switch (type) {
    case AnimationType::In: return easeIn(interpolation, t, kOneWay);
    case AnimationType::Out: return 1 - easeIn(interpolation, 1 - t, kOneWay);
    case AnimationType::InOut:
        return t < 0.5 ? easeIn(interpolation, 2 * t, kBothWays) / 2
                       : 1 - easeIn(interpolation, 2 - 2 * t, kBothWays) / 2;
    }
    return t;
}

} // namespace kit
