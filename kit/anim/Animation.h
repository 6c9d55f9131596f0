// The animation base: timing, easing, looping and reversing; subclasses apply the eased progress.
#pragma once

#include "kit/anim/Easing.h"
#include "kit/base/Liveness.h"

#include <functional>

namespace kit {

class AnimationDriver;

// Main thread only. Runs on the driver's frames while running. Progress goes 0 -> 1 over the
// duration after the delay (1 -> 0 when inverse); autoReverse adds the way back within the same
// run; loop repeats for ever. The target's token is tested before each step: once the target is
// gone the animation stops without a step or onFinish. Handlers may destroy the animation.
class Animation {
public:
    Animation(AnimationDriver& driver, AliveToken target);
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Enabling starts it, disabling stops it (to the end value); start() and stop() leave it as is.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isRunning() const { return m_running; }
    // A paused animation keeps its place: paused time does not count.
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

    double duration() const { return m_duration; } // seconds
    void setDuration(double seconds) { m_duration = seconds; }
    double delay() const { return m_delay; } // seconds before the first step
    void setDelay(double seconds) { m_delay = seconds; }
    AnimationType animationType() const { return m_type; }
    void setAnimationType(AnimationType type) { m_type = type; }
    Interpolation interpolation() const { return m_interpolation; }
    void setInterpolation(Interpolation interpolation) { m_interpolation = interpolation; }
    bool isLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool isAutoReverse() const { return m_autoReverse; }
    void setAutoReverse(bool autoReverse) { m_autoReverse = autoReverse; }
    bool isInverse() const { return m_inverse; }
    void setInverse(bool inverse) { m_inverse = inverse; }
    // Take the start value from the target when the first step runs (after the delay).
    bool isStartFromCurrent() const { return m_startFromCurrent; }
    void setStartFromCurrent(bool startFromCurrent) { m_startFromCurrent = startFromCurrent; }

    // (Re)starts from the beginning; without a delay the first step runs at once.
    void start();
    // Jumps to where the run would end (the start value after an autoReverse) and finishes.
    void stop();
    // Finishes where it is.
    void stopAtCurrent();

    std::function<void()> onProcess; // after each step
    std::function<void()> onFinish;

protected:
    // The first step of a run, before its first process(): read start values from the target.
    virtual void begin() {}
    // Apply the eased progress, usually 0..1 (Elastic and Back go beyond).
    virtual void process(double progress) = 0;
    // The run ended: calls onFinish. An override adds its own finish steps around the call (a
    // handler may destroy the animation, so the steps after it check their own liveness).
    virtual void didFinish();

private:
    friend class AnimationDriver;
    void frame(double nowSeconds);
    void step(double elapsed);
    // Steps the subclass and onProcess; false when a handler ended, restarted or freed the run.
    bool applyProgress(double linear);
    void finish();
    bool targetGone();

    AnimationDriver& m_driver;
    AliveToken m_target;
    Liveness m_life; // handlers may destroy this animation
    bool m_enabled = false;
    bool m_running = false;
    bool m_paused = false;
    double m_duration = 0.2;
    double m_delay = 0;
    AnimationType m_type = AnimationType::In;
    Interpolation m_interpolation = Interpolation::Linear;
    bool m_loop = false;
    bool m_autoReverse = false;
    bool m_inverse = false;
    bool m_startFromCurrent = false;

    // The current run: the delay still to wait, time into the current pass, and which pass.
    double m_delayLeft = 0;
    double m_passTime = 0;
    bool m_returning = false; // the way back of an autoReverse
    bool m_begun = false;
    unsigned m_run = 0; // counts starts, so a handler's restart is noticed
    double m_lastFrame = 0; // driver clock, seconds
};

} // namespace kit
