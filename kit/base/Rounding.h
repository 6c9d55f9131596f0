// The system's rounding rule for values shown or stored: to the nearest whole number, a tie to
// the even one (0.5 -> 0, 1.5 -> 2, 12.5 -> 12), whatever the floating-point rounding mode is.
#pragma once

#include <cmath>

namespace kit {

inline double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below; // exact: a double and its floor differ only below the unit
    double rounded = below + 1;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) == 0))
        rounded = below;
    return rounded == 0 ? std::copysign(0.0, value) : rounded;
}

} // namespace kit
