// One background thread that runs posted tasks one at a time, in the order they were posted.
//
// Fire-and-forget actions whose order matters post to one instance: the shell `_Thread` actions
// of KSystemShell.cpp and KSystemInfo.cpp to ShellWorker(), the `_Thread` sends of the WM_COPYDATA
// channel to a worker of their own in KSystemChannel.cpp, the engine's commands to a renderer to
// that renderer's own worker (ThemePlayer). So a command posted later never overtakes one posted
// earlier, and nobody starts a thread per call or writes another queue.
//
// The thread starts with the first task and ends once no task has come for a while: under Wine
// an idle thread costs about 1 MiB of private memory whatever its stack size, and most workers
// are idle nearly always.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Win {

class SerialWorker {
public:
    // How long the thread waits for the next task before it ends: long enough for the tasks of
    // one activity (a user trying theme after theme) to share one thread, since starting one
    // takes 1 to 4 ms under Wine.
    static constexpr std::chrono::milliseconds kIdleEnd{10000};
    // For a worker on the way of something the user waits for, such as a live theme switch: its
    // thread, once started, stays until the worker goes.
    static constexpr std::optional<std::chrono::milliseconds> kKeepThread{};

    explicit SerialWorker(std::optional<std::chrono::milliseconds> idleEnd = kIdleEnd) : m_idleEnd(idleEnd) {}
    // Runs the tasks still queued, then joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues the task and returns at once; a thread starts when none is running. A task that
    // throws is abandoned without stopping the worker. Ignored once shutdown has begun.
    void post(std::function<void()> task);
    // Blocks until every task posted before the call has run, or until the deadline; true when
    // the worker became idle in time. Never call it from a task.
    bool waitIdleUntil(std::chrono::steady_clock::time_point deadline);
    bool waitIdleFor(std::chrono::milliseconds timeout) {
        return waitIdleUntil(std::chrono::steady_clock::now() + timeout);
    }

private:
    void drain();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_running = false; // the thread has not decided to end; once it has, it only returns
    const std::optional<std::chrono::milliseconds> m_idleEnd;
    std::thread m_thread;
};

// The process-wide worker for shell actions and channel sends; shut down at process exit.
SerialWorker& ShellWorker();

} // namespace Win
