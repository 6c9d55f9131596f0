// Easing curves: eleven interpolations, each eased in, out or both ways.
#pragma once

#include <cstdint>

namespace kit {

// Ordinals are stored by scene files ("animationType", "interpolation"): keep them.
enum class AnimationType : std::uint8_t { In, Out, InOut };
enum class Interpolation : std::uint8_t {
    Linear,
    Quadratic,
    Cubic,
    Quartic,
    Quintic,
    Sinusoidal,
    Exponential,
    Circular,
    Elastic,
    Back,
    Bounce,
};

// The eased progress at normalised time t in [0, 1]: 0 at t = 0 and 1 at t = 1. Elastic and Back
// overshoot [0, 1] on the way.
double ease(Interpolation interpolation, AnimationType type, double t);

} // namespace kit
