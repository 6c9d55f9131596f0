// Liveness tokens: deferred work holds its target's AliveToken and does nothing once it is gone.
#pragma once

#include <atomic>
#include <memory>

namespace kit {

// A copy of the owner's life. Cheap to copy; isAlive() may be called from any thread, but only
// the owner's thread (the main thread) may act on the answer, since the owner can end right after.
// A default-made token was never alive.
class AliveToken {
public:
    AliveToken() = default;

    bool isAlive() const { return m_alive && m_alive->load(std::memory_order_acquire); }

private:
    friend class Liveness;
    explicit AliveToken(std::shared_ptr<const std::atomic<bool>> alive) : m_alive(std::move(alive)) {}

    std::shared_ptr<const std::atomic<bool>> m_alive;
};

// Held as a member by the object whose life it tracks. Each copy (or move) of the owner gets a
// life of its own and assignment keeps the target's, so tokens always follow the object they were
// taken from. The life ends in the destructor, or earlier through end().
class Liveness {
public:
    Liveness() = default;
    Liveness(const Liveness&) {}
    Liveness(Liveness&&) noexcept {}
    Liveness& operator=(const Liveness&) { return *this; }
    Liveness& operator=(Liveness&&) noexcept { return *this; }
    ~Liveness() { end(); }

    AliveToken token() const { return AliveToken(m_alive); }
    bool isAlive() const { return m_alive->load(std::memory_order_acquire); }

    // Ends the life now, e.g. when a control starts tearing down before its destructor runs.
    void end() { m_alive->store(false, std::memory_order_release); }

private:
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

} // namespace kit
