/*
 * The driver's frames call frame, which measures elapsed time and calls step; step spends the
 * delay, calls begin once, advances the pass, turns for autoReverse or loop, and hands the eased
 * progress to process. start resets the run state and registers with the driver; finish and a gone
 * target remove it. Each onProcess call is checked against a liveness token and a run counter, so
 * a handler may free, stop or restart the animation mid-step.
 */
#include "kit/anim/Animation.h"

#include "kit/anim/AnimationDriver.h"

#include <algorithm>

namespace kit {

Animation::Animation(AnimationDriver& driver, AliveToken target) : m_driver(driver), m_target(std::move(target)) {}

Animation::~Animation() {
    // Leaving the driver ensures no later frame reaches a freed animation.
    m_driver.remove(*this);
}

void Animation::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    enabled ? start() : stop();
}

void Animation::setPaused(bool paused) {
    m_paused = paused;
}

void Animation::start() {
    if (targetGone())
        return;
    // Bumping the run count lets applyProgress notice a restart made from inside a handler.
    ++m_run;
    m_running = true;
    m_paused = false;
    m_delayLeft = m_delay;
    m_passTime = 0;
    m_returning = false;
    m_begun = false;
    // Starting the clock now keeps time before start out of the first frame.
    m_lastFrame = m_driver.now();
    m_driver.add(*this);
    // With no delay, progress 0 is applied at once, after begin.
    if (m_delayLeft <= 0)
        step(0);
}

void Animation::stop() {
    if (!m_running || targetGone())
        return;
    if (!m_begun) {
        m_begun = true;
        begin();
    }
    // Where an uninterrupted run would stop: back at the start after the way back.
    if (applyProgress(m_autoReverse ? 0 : 1))
        finish();
}

void Animation::stopAtCurrent() {
    if (!m_running || targetGone())
        return;
    finish();
}

void Animation::frame(double nowSeconds) {
    // A clock that steps back counts as zero; m_lastFrame advances even while paused, so paused
    // time never counts later.
    const double elapsed = std::max(nowSeconds - m_lastFrame, 0.0);
    m_lastFrame = nowSeconds;
    if (m_paused || targetGone())
        return;
    step(elapsed);
}

void Animation::step(double elapsed) {
    if (!m_begun) {
        m_delayLeft -= elapsed;
        if (m_delayLeft > 0)
            return;
        // With a 0.1 s delay and a 0.15 s frame, delayLeft becomes -0.05 and 0.05 s goes into the
        // pass.
        elapsed = -m_delayLeft; // the part of this frame past the delay counts
        m_delayLeft = 0;
        m_begun = true;
        begin();
    }
    m_passTime += elapsed;
    bool finished = false;
    if (m_passTime >= m_duration) {
        const bool turn = m_autoReverse && !m_returning;
        if (turn || m_loop) {
            m_returning = turn;
            // The overshoot carries into the next pass, capped at one duration: with a 0.2 s
            // duration, 0.25 s starts the way back at 0.05 s.
            m_passTime = std::min(m_passTime - m_duration, m_duration);
        } else {
            m_passTime = m_duration;
            finished = true;
        }
    }
    // A zero duration jumps straight to the end.
    const double pass = m_duration > 0 ? m_passTime / m_duration : 1.0;
    if (applyProgress(m_returning ? 1 - pass : pass) && finished)
        finish();
}

bool Animation::applyProgress(double linear) {
    process(ease(m_interpolation, m_type, m_inverse ? 1 - linear : linear));
    if (!onProcess)
        return true;
    const AliveToken self = m_life.token();
    const unsigned run = m_run;
    const auto handler = onProcess; // a copy: the handler may destroy this animation
    handler();
    // False if the handler freed the animation, stopped it, or started a new run.
    return self.isAlive() && m_running && run == m_run;
}

void Animation::finish() {
    m_running = false;
    m_driver.remove(*this);
    didFinish();
}

void Animation::didFinish() {
    if (const auto handler = onFinish)
        handler();
}

// A gone target ends the run quietly: no step, no onFinish.
bool Animation::targetGone() {
    if (m_target.isAlive())
        return false;
    m_running = false;
    m_driver.remove(*this);
    return true;
}

} // namespace kit
