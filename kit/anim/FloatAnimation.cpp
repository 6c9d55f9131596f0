#include "kit/anim/FloatAnimation.h"

namespace kit {

FloatAnimation::FloatAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path)
    : PropertyAnimation(driver, target, std::move(targetLife), std::move(path)) {}

void FloatAnimation::begin() {
    m_ref = meta::FloatRef::resolve(target(), path());
    if (m_ref && isStartFromCurrent())
        setStartValue(m_ref.get());
}

void FloatAnimation::process(double progress) {
    m_ref.set(startValue() + (stopValue() - startValue()) * progress);
}

} // namespace kit
