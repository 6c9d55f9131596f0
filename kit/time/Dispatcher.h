// The main-thread dispatcher: posts from any thread, run on the main thread; bounded pumping waits.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/time/Clock.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kit {

// The queue and the waiting loops are portable; a backend supplies how the main loop is woken,
// how the platform's own events (messages, timers, input) are run, and how the main thread sleeps.
// The main thread is the thread that made the dispatcher.
class Dispatcher {
public:
    using Task = std::function<void()>;

    // Nested pumps deeper than this run nothing, so tasks that pump cannot exhaust the stack.
    static constexpr int kMaxPumpDepth = 8;

    virtual ~Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Any thread: runs the task later on the main thread, in posting order.
    void post(Task task);
    // As post, but the task is skipped when the target is gone by the time it would run.
    void post(AliveToken target, Task task);
    // Any thread: runs the task on the main thread and returns once it ran, inline on the main
    // thread. A task that throws rethrows here. False when the dispatcher went away without
    // running it.
    bool send(Task task);
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    // Main thread: runs the platform's pending events and the tasks queued when it was called
    // (not those they post), and returns how many tasks ran. Re-entrant up to kMaxPumpDepth.
    std::size_t processPending();
    // Main thread: keeps pumping for ms milliseconds of the dispatcher's clock.
    void waitPumping(std::int64_t ms);
    // Main thread: pumps until done() holds or boundMs pass; returns done()'s last answer. done()
    // is asked after each wake-up, so state that other threads change must reach it by a post.
    bool yieldUntil(const std::function<bool()>& done, std::int64_t boundMs);

protected:
    explicit Dispatcher(const Clock& clock);

    // Any thread, after a task was queued: rouse the main thread if it waits.
    virtual void wake() = 0;
    // Main thread: run what the platform has pending, without waiting.
    virtual void pumpPlatform() = 0;
    // Main thread: sleep until a task is posted, a platform event arrives or maxMs pass.
    virtual void waitForWork(std::int64_t maxMs) = 0;

    // Main thread: runs the tasks queued when it was called and leaves the platform's events
    // alone. For a wake-up handled inside a loop that is not ours (a menu's, a message box's): the
    // events queued behind it are that loop's to take, and a pump here would hand them elsewhere.
    std::size_t runPending();
    bool hasPending() const;
    const Clock& clock() const { return m_clock; }

private:
    enum class PlatformEvents { Run, Leave };
    std::size_t runQueued(PlatformEvents events);
    void pumpFor(std::int64_t ms, const std::function<bool()>& done);

    const Clock& m_clock;
    const std::thread::id m_mainThread;
    mutable std::mutex m_mutex;
    std::deque<Task> m_queue;
    int m_pumpDepth = 0; // main thread only
};

} // namespace kit
