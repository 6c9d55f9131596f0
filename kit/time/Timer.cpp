#include "kit/time/Timer.h"

namespace kit {

Timer::Timer(TimerService& service) : m_service(service) {}

Timer::Timer(TimerService& service, AliveToken owner) : m_service(service), m_owner(std::move(owner)) {}

Timer::~Timer() {
    disarm();
}

void Timer::setInterval(std::int64_t ms) {
    if (ms == m_intervalMs)
        return;
    m_intervalMs = ms;
    if (m_enabled)
        arm();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    enabled ? start() : stop();
}

void Timer::start() {
    m_enabled = true;
    arm();
}

void Timer::stop() {
    m_enabled = false;
    disarm();
}

void Timer::arm() {
    disarm();
    if (m_intervalMs < 1)
        return;
    m_id = m_service.start(m_intervalMs, [this, life = m_life.token()] {
        if (life.isAlive())
            fire();
    });
}

void Timer::disarm() {
    if (m_id != 0)
        m_service.stop(m_id);
    m_id = 0;
}

void Timer::fire() {
    if (m_owner && !m_owner->isAlive()) {
        stop();
        return;
    }
    // A copy, since the handler may destroy this timer and with it onTimer.
    if (const auto handler = onTimer)
        handler();
}

} // namespace kit
