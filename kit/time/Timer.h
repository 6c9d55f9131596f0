// A main-thread timer: interval, enabled, onTimer; destroying it cancels it.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/time/TimerService.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kit {

// Main thread only. Starting it (again) counts a whole interval from now; stopping it inside
// onTimer makes it a one-shot. The handler may destroy the timer. A timer made with its owner's
// token stops instead of firing once the owner is gone, for timers that outlive their owner.
class Timer {
public:
    static constexpr std::int64_t kDefaultIntervalMs = 1000;

    explicit Timer(TimerService& service);
    Timer(TimerService& service, AliveToken owner);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::int64_t interval() const { return m_intervalMs; }
    // Re-arms a running timer, so the new interval counts from now. Below 1 ms the timer never
    // fires, as a platform timer of interval 0.
    void setInterval(std::int64_t ms);

    bool isEnabled() const { return m_enabled; }
    // Starts or stops it; no change when the state is already the one asked for.
    void setEnabled(bool enabled);
    // Enables it and restarts the interval, also when already running.
    void start();
    void stop();

    std::function<void()> onTimer;

private:
    void arm();
    void disarm();
    void fire();

    TimerService& m_service;
    std::optional<AliveToken> m_owner;
    std::int64_t m_intervalMs = kDefaultIntervalMs;
    bool m_enabled = false;
    TimerService::TimerId m_id = 0;
    Liveness m_life; // ticks already on their way check it
};

} // namespace kit
