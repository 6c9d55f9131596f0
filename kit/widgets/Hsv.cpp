#include "kit/widgets/Hsv.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

std::uint8_t channel(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

} // namespace

Hsva toHsva(AlphaColor color) {
    const float r = RedOf(color) / 255.0f;
    const float g = GreenOf(color) / 255.0f;
    const float b = BlueOf(color) / 255.0f;
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float range = high - low;
    Hsva out;
    out.value = high;
    out.saturation = high > 0 ? range / high : 0;
    out.alpha = AlphaOf(color) / 255.0f;
    if (range > 0) {
        float sector = high == r ? (g - b) / range : high == g ? 2 + (b - r) / range : 4 + (r - g) / range;
        if (sector < 0)
            sector += 6;
        out.hue = sector * 60;
    }
    return out;
}

AlphaColor fromHsva(const Hsva& hsva) {
    const float h = std::fmod(std::max(0.0f, hsva.hue), 360.0f) / 60;
    const float s = std::clamp(hsva.saturation, 0.0f, 1.0f);
    const float v = std::clamp(hsva.value, 0.0f, 1.0f);
    const int sector = static_cast<int>(h);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    float r = v, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    return MakeColor(channel(r), channel(g), channel(b), channel(hsva.alpha));
}

} // namespace kit
