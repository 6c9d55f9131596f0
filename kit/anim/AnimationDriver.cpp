#include "kit/anim/AnimationDriver.h"

#include "kit/anim/Animation.h"

#include <algorithm>

namespace kit {

AnimationDriver::AnimationDriver(TimerService& timers, const Clock& clock) : m_clock(clock), m_frameTimer(timers) {
    m_frameTimer.setInterval(kFrameMs);
    m_frameTimer.onTimer = [this] { frame(); };
}

void AnimationDriver::add(Animation& animation) {
    if (std::find(m_running.begin(), m_running.end(), &animation) == m_running.end())
        m_running.push_back(&animation);
    m_frameTimer.setEnabled(true);
}

void AnimationDriver::remove(Animation& animation) {
    std::erase(m_running, &animation);
    if (m_running.empty())
        m_frameTimer.stop();
}

void AnimationDriver::frame() {
    const double now = m_clock.seconds();
    // Steps may stop, start or free animations: walk a copy, skipping those no longer running.
    const std::vector<Animation*> running = m_running;
    for (Animation* animation : running)
        if (std::find(m_running.begin(), m_running.end(), animation) != m_running.end())
            animation->frame(now);
}

} // namespace kit
