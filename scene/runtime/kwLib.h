// Small numeric helpers of the scene's animations.
#pragma once

namespace kwLib {

// start + (stop - start) * t, worked out in long double and stored as float.
inline float vgInterpolateSingle(float start, float stop, float t) {
    const long double s = start;
    return static_cast<float>(s + (static_cast<long double>(stop) - s) * static_cast<long double>(t));
}

} // namespace kwLib
