#include "shared/win/SerialWorker.h"

#include <utility>

namespace Win {

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_tasks.push_back(std::move(task));
        if (!m_running) {
            if (m_thread.joinable())
                m_thread.join(); // it ended for idleness and holds nothing any more
            m_thread = std::thread([this] { drain(); });
            m_running = true;
        }
    }
    m_wake.notify_one();
}

bool SerialWorker::waitIdleUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_until(lock, deadline, [this] { return m_tasks.empty() && !m_busy; });
}

void SerialWorker::drain() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto due = [this] { return m_stopping || !m_tasks.empty(); };
        bool woken = true;
        if (m_idleEnd)
            woken = m_wake.wait_for(lock, *m_idleEnd, due);
        else
            m_wake.wait(lock, due);
        if (!woken || m_tasks.empty()) {
            m_running = false; // idle for long, or stopping with nothing left
            return;
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        lock.unlock();
        try {
            task();
        } catch (...) {
            // A failed action must not take the later ones with it.
        }
        lock.lock();
        m_busy = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
}

SerialWorker& ShellWorker() {
    static SerialWorker worker;
    return worker;
}

} // namespace Win
