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
    : Animation(driver, std::move(targetLife)), m_target(target), m_path(std::move(path)) {}

void ColorAnimation::begin() {
    m_ref = meta::resolve(m_target, m_path);
    if (m_ref && (m_ref.prop->kind != meta::Kind::Color || !m_ref.prop->isWritable()))
        m_ref = {};
    if (m_ref && isStartFromCurrent())
        m_startValue = static_cast<AlphaColor>(std::get<std::int64_t>(m_ref.prop->get(*m_ref.obj)));
}

void ColorAnimation::process(double progress) {
    if (m_ref)
        m_ref.prop->set(*m_ref.obj, meta::Value{static_cast<std::int64_t>(interpolateColor(m_startValue, m_stopValue, progress))});
}

} // namespace kit
