// The scene's worker threads: work that may block (a fetch, a search) runs on a thread of its own
// and hands its result to the main thread through the runtime's dispatcher, never after the
// runtime has ended.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace scene {

// Made by the runtime's owner over the dispatcher it borrows, and ended before that dispatcher
// goes. A worker still running at the end is left to finish alone: it keeps only what it was
// given and the small state it shares with the others, and hands nothing over.
class SceneWorkers {
public:
    // How long the end waits for running workers: enough for one that is only finishing, short
    // of a request that hangs.
    static constexpr std::chrono::milliseconds kEndWait{1000};

    explicit SceneWorkers(kit::Dispatcher& dispatcher);
    // Ends, waiting up to kEndWait.
    ~SceneWorkers();
    SceneWorkers(const SceneWorkers&) = delete;
    SceneWorkers& operator=(const SceneWorkers&) = delete;

    // Main thread: work runs on a new thread, then done on the main thread unless target or the
    // runtime has ended by then. A failure (an exception) of work is ignored; done still runs.
    // Both are freed on either thread, so they hold nothing that only the main thread may free.
    void run(kit::AliveToken target, std::function<void()> work, std::function<void()> done);
    // Any thread: the workers that have not yet handed their result over (or dropped it).
    std::size_t running() const;
    // Main thread: waits up to bound for the running workers; from then on no result is handed
    // over or run, whenever its worker ends.
    void end(std::chrono::milliseconds bound);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace scene
