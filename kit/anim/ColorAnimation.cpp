#include "kit/anim/ColorAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

namespace kit {
namespace {

std::uint32_t mixChannel(AlphaColor from, AlphaColor to, int shift, double progress) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    return static_cast<std::uint32_t>(std::clamp(std::lround(a + (b - a) * progress), 0L, 255L)) << shift;
}

} // namespace

AlphaColor interpolateColor(AlphaColor from, AlphaColor to, double progress) {
    return mixChannel(from, to, 24, progress) | mixChannel(from, to, 16, progress) |
           mixChannel(from, to, 8, progress) | mixChannel(from, to, 0, progress);
}

ColorAnimation::ColorAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path)
    : PropertyAnimation(driver, target, std::move(targetLife), std::move(path)) {}

void ColorAnimation::begin() {
    m_ref = meta::resolveWritable(target(), path(), meta::Kind::Color);
    if (m_ref && isStartFromCurrent())
        setStartValue(static_cast<AlphaColor>(std::get<std::int64_t>(m_ref.prop->get(*m_ref.obj))));
}

void ColorAnimation::process(double progress) {
    if (m_ref) {
        const AlphaColor color = interpolateColor(startValue(), stopValue(), progress);
        m_ref.prop->set(*m_ref.obj, meta::Value{static_cast<std::int64_t>(color)});
    }
}

} // namespace kit
