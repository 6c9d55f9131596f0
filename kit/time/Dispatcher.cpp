#include "kit/time/Dispatcher.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <memory>

namespace kit {
namespace {

// Below a microsecond a wait's remainder is rounding noise of the seconds.
constexpr double kRoundingMs = 1e-3;

} // namespace

Dispatcher::Dispatcher(const Clock& clock) : m_clock(clock), m_mainThread(std::this_thread::get_id()) {}

void Dispatcher::post(Task task) {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    wake();
}

void Dispatcher::post(AliveToken target, Task task) {
    post([target = std::move(target), task = std::move(task)] {
        if (target.isAlive())
            task();
    });
}

bool Dispatcher::send(Task task) {
    if (isMainThread()) {
        task();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    post([done, task = std::move(task)] {
        try {
            task();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    try {
        ran.get();
    } catch (const std::future_error&) {
        return false; // the task was dropped unrun with the dispatcher's queue
    }
    return true;
}

std::size_t Dispatcher::processPending() {
    return runQueued(PlatformEvents::Run);
}

std::size_t Dispatcher::runPending() {
    return runQueued(PlatformEvents::Leave);
}

std::size_t Dispatcher::runQueued(PlatformEvents events) {
    if (m_pumpDepth >= kMaxPumpDepth)
        return 0;
    ++m_pumpDepth;
    if (events == PlatformEvents::Run)
        pumpPlatform();
    std::size_t budget = 0;
    {
        const std::lock_guard lock(m_mutex);
        budget = m_queue.size();
    }
    std::size_t ran = 0;
    // One task at a time, so a nested pump inside a task continues the same queue in order.
    for (; ran < budget; ++ran) {
        Task task;
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                break;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
    }
    --m_pumpDepth;
    return ran;
}

void Dispatcher::waitPumping(std::int64_t ms) {
    pumpFor(ms, [] { return false; });
}

bool Dispatcher::yieldUntil(const std::function<bool()>& done, std::int64_t boundMs) {
    pumpFor(boundMs, done);
    return done();
}

void Dispatcher::pumpFor(std::int64_t ms, const std::function<bool()>& done) {
    // In seconds: whole milliseconds would cut the first one short.
    const double deadline = m_clock.seconds() + static_cast<double>(std::max<std::int64_t>(ms, 0)) / 1000;
    for (;;) {
        const std::size_t ran = processPending();
        if (done())
            return;
        const double left = deadline - m_clock.seconds();
        if (left <= 0)
            return;
        // Tasks posted by the ones that ran go next without sleeping; a pump too deeply nested to
        // run anything sleeps rather than spins.
        if (ran == 0 || !hasPending())
            waitForWork(static_cast<std::int64_t>(std::ceil(left * 1000 - kRoundingMs)));
    }
}

bool Dispatcher::hasPending() const {
    const std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

} // namespace kit
