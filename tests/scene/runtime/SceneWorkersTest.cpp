// The scene's workers: results on the main thread while their target lives, and none once the
// runtime has ended, whether its end waited for the worker or left it running.
#include "scene/runtime/SceneWorkers.h"

#include "kit/time/ManualDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using scene::SceneWorkers;

// Waits until done() holds or ten seconds pass.
bool WaitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    return done();
}

// Opened by the test; a worker waits at it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }
    void open() {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

TEST(SceneWorkersTest, AResultReachesTheMainThreadWhileItsTargetLives) {
    kit::ManualDispatcher dispatcher;
    SceneWorkers workers(dispatcher);
    kit::Liveness kept;
    kit::Liveness gone;
    std::vector<std::string> ran; // main thread only
    const auto record = [&](std::string name) {
        return [&, name] {
            EXPECT_TRUE(dispatcher.isMainThread()) << name;
            ran.push_back(name);
        };
    };
    workers.run(kept.token(), [] {}, record("kept"));
    workers.run(gone.token(), [] {}, record("gone"));
    workers.run(kept.token(), [] { throw std::runtime_error("no reply"); }, record("failed"));
    gone.end();
    ASSERT_TRUE(WaitUntil([&] { return workers.running() == 0; }));
    dispatcher.processPending();
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<std::string>{"failed", "kept"})) << "a failed work still hands over";
}

TEST(SceneWorkersTest, TheEndWaitsForAFinishingWorkerAndDropsItsResult) {
    kit::ManualDispatcher dispatcher;
    SceneWorkers workers(dispatcher);
    kit::Liveness target;
    bool ran = false;
    workers.run(target.token(), [] { std::this_thread::sleep_for(50ms); }, [&] { ran = true; });
    const auto start = std::chrono::steady_clock::now();
    workers.end(10s);
    EXPECT_EQ(workers.running(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    dispatcher.processPending();
    EXPECT_FALSE(ran) << "handed over before the end, but run after it";
}

TEST(SceneWorkersTest, AWorkerHeldPastTheEndHandsNothingOver) {
    kit::ManualDispatcher dispatcher;
    auto workers = std::make_unique<SceneWorkers>(dispatcher);
    kit::Liveness target;
    Gate gate;
    bool ran = false;
    // Held by both halves of the work: gone once the worker has let go of them.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    workers->run(target.token(), [&gate, held] { gate.wait(); }, [&ran, held] { ran = true; });
    held.reset();

    const auto start = std::chrono::steady_clock::now();
    workers->end(20ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_EQ(workers->running(), 1u);
    workers.reset(); // the worker must not need the object either
    gate.open();
    ASSERT_TRUE(WaitUntil([&] { return watch.expired(); }));
    EXPECT_EQ(dispatcher.processPending(), 0u);
    EXPECT_FALSE(ran);
}

} // namespace
