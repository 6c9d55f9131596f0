// Colours as hue, saturation, value and alpha, the coordinates of the colour panel.
#pragma once

#include "kit/base/Color.h"

namespace kit {

// hue in degrees 0..360 (360 is red again), the others 0..1.
struct Hsva {
    float hue = 0;
    float saturation = 0;
    float value = 0;
    float alpha = 1;
};

// A grey has no hue (0) and black no saturation (0).
Hsva toHsva(AlphaColor color);
AlphaColor fromHsva(const Hsva& hsva); // rounded to the nearest 8-bit channels

} // namespace kit
