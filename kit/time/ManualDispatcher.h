// A portable dispatcher on a plain queue, for tests and headless runs.
#pragma once

#include "kit/time/Dispatcher.h"
#include "kit/time/ManualTimerService.h"

#include <condition_variable>

namespace kit {

// Posts from any thread queue up until the main thread pumps. It waits in one of two ways:
// - made without timers, on the steady clock: a wait sleeps until a post arrives or time is up;
// - made on a ManualTimerService, on its manual clock: a wait runs the manual timers forward to
//   their next due time (or the deadline), so "wait until the animation ends" finishes at once
//   and exactly. Posts from other threads are still run, but nothing waits for them.
class ManualDispatcher final : public Dispatcher {
public:
    ManualDispatcher();
    explicit ManualDispatcher(ManualTimerService& timers);

protected:
    void wake() override;
    void pumpPlatform() override {}
    void waitForWork(std::int64_t maxMs) override;

private:
    ManualTimerService* m_timers = nullptr; // not owned; null: real time
    std::mutex m_wakeMutex;
    std::condition_variable m_woken;
    bool m_wakePending = false;
};

} // namespace kit
