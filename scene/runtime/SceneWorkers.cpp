#include "scene/runtime/SceneWorkers.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace scene {

// What the workers share with the runtime; it outlives both, since each worker holds it.
struct SceneWorkers::Shared {
    mutable std::mutex mutex;
    std::condition_variable idle;
    kit::Dispatcher* dispatcher; // not owned; nullptr once the runtime has ended
    std::size_t running = 0;

    explicit Shared(kit::Dispatcher& d) : dispatcher(&d) {}

    bool ended() const {
        const std::lock_guard lock(mutex);
        return dispatcher == nullptr;
    }

    // Worker thread. The post happens under the lock, so the end cannot slip in between the
    // check and the post and leave it to a dispatcher that has gone.
    static void handOver(const std::shared_ptr<Shared>& self, kit::AliveToken target,
                         std::function<void()> done) {
        const std::lock_guard lock(self->mutex);
        if (self->dispatcher)
            self->dispatcher->post(std::move(target), [self, done = std::move(done)] {
                if (!self->ended())
                    done();
            });
        --self->running;
        self->idle.notify_all();
    }
};

SceneWorkers::SceneWorkers(kit::Dispatcher& dispatcher) : m_shared(std::make_shared<Shared>(dispatcher)) {}

SceneWorkers::~SceneWorkers() {
    end(kEndWait);
}

void SceneWorkers::run(kit::AliveToken target, std::function<void()> work, std::function<void()> done) {
    {
        const std::lock_guard lock(m_shared->mutex);
        if (!m_shared->dispatcher)
            return;
        ++m_shared->running;
    }
    try {
        std::thread([shared = m_shared, target = std::move(target), work = std::move(work),
                     done = std::move(done)]() mutable {
            try {
                work();
            } catch (...) {
            }
            Shared::handOver(shared, std::move(target), std::move(done));
        }).detach();
    } catch (...) {
        const std::lock_guard lock(m_shared->mutex);
        --m_shared->running;
        m_shared->idle.notify_all();
        throw;
    }
}

std::size_t SceneWorkers::running() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

void SceneWorkers::end(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_shared->mutex);
    if (!m_shared->dispatcher)
        return;
    m_shared->idle.wait_for(lock, bound, [this] { return m_shared->running == 0; });
    m_shared->dispatcher = nullptr;
}

} // namespace scene
