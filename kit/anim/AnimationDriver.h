// The one frame timer of all animations: runs while any animation runs.
#pragma once

#include "kit/time/Clock.h"
#include "kit/time/Timer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

class Animation;

// Main thread only. Outlives every animation made on it. Each frame reads the clock once and
// steps every running animation by the time since its own previous frame.
class AnimationDriver {
public:
    static constexpr std::int64_t kFrameMs = 16; // about 60 frames a second

    AnimationDriver(TimerService& timers, const Clock& clock);

    bool isTicking() const { return m_frameTimer.isEnabled(); }
    std::size_t runningCount() const { return m_running.size(); }
    double now() const { return m_clock.seconds(); }

private:
    friend class Animation;
    void add(Animation& animation);
    void remove(Animation& animation);
    void frame();

    const Clock& m_clock;
    std::vector<Animation*> m_running; // not owned; each removes itself when it stops or dies
    Timer m_frameTimer;
};

} // namespace kit
