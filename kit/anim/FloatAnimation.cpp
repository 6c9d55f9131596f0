#include "kit/anim/FloatAnimation.h"

namespace kit {

FloatAnimation::FloatAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path)
    : Animation(driver, std::move(targetLife)), m_target(target), m_path(std::move(path)) {}

void FloatAnimation::begin() {
    m_ref = meta::FloatRef::resolve(m_target, m_path);
    if (m_ref && isStartFromCurrent())
        m_startValue = m_ref.get();
}

void FloatAnimation::process(double progress) {
    m_ref.set(m_startValue + (m_stopValue - m_startValue) * progress);
}

} // namespace kit
