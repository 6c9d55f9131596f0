#include "kit/time/ManualDispatcher.h"
#include "kit/time/Timer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::ManualDispatcher;

constexpr std::int64_t kGenerousMs = 10000; // only reached when something is broken

TEST(DispatcherTest, PostsFromSeveralThreadsRunOnTheMainThreadInEachThreadsOrder) {
    ManualDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain = 0;
    {
        std::vector<std::jthread> workers;
        for (int w = 0; w < kThreads; ++w)
            workers.emplace_back([&, w] {
                for (int i = 0; i < kPostsEach; ++i)
                    dispatcher.post([&, w, i] {
                        offMain += dispatcher.isMainThread() ? 0 : 1;
                        seen[w].push_back(i);
                    });
            });
    }
    for (const auto& s : seen)
        EXPECT_TRUE(s.empty()); // nothing runs before the main thread pumps

    EXPECT_EQ(dispatcher.processPending(), static_cast<std::size_t>(kThreads * kPostsEach));
    EXPECT_EQ(offMain, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPostsEach));
        for (int i = 0; i < kPostsEach; ++i)
            EXPECT_EQ(s[i], i);
    }
}

TEST(DispatcherTest, APostToATargetThatIsGoneDoesNothing) {
    ManualDispatcher dispatcher;
    std::string ran;
    auto target = std::make_unique<kit::Liveness>();
    kit::Liveness stays;
    dispatcher.post(target->token(), [&] { ran += "gone "; });
    dispatcher.post(stays.token(), [&] { ran += "alive "; });
    dispatcher.post(kit::AliveToken(), [&] { ran += "never "; });
    target.reset();
    dispatcher.processPending();
    EXPECT_EQ(ran, "alive ");
}

TEST(DispatcherTest, SendFromAWorkerWaitsForTheMainThreadAndRethrows) {
    ManualDispatcher dispatcher;
    int ranOnMain = 0; // main thread only
    std::atomic<bool> sent = false;
    std::atomic<bool> rethrown = false;
    std::jthread worker([&] {
        sent = dispatcher.send([&] { ranOnMain += dispatcher.isMainThread() ? 1 : 0; });
        try {
            dispatcher.send([&] {
                ranOnMain += dispatcher.isMainThread() ? 1 : 0;
                throw std::runtime_error("refused");
            });
        } catch (const std::runtime_error&) {
            rethrown = true;
        }
    });
    // The worker stays blocked in each send until the main thread pumps.
    EXPECT_TRUE(dispatcher.yieldUntil([&] { return ranOnMain == 2; }, kGenerousMs));
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(rethrown);
}

TEST(DispatcherTest, SendOnTheMainThreadRunsInline) {
    ManualDispatcher dispatcher;
    bool ran = false;
    EXPECT_TRUE(dispatcher.send([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(DispatcherTest, NestedPumpContinuesTheQueueInOrder) {
    ManualDispatcher dispatcher;
    std::string order;
    dispatcher.post([&] {
        order += "a<";
        dispatcher.post([&] { order += "c"; });
        dispatcher.processPending();
        order += ">";
    });
    dispatcher.post([&] { order += "b"; });
    dispatcher.processPending();
    EXPECT_EQ(order, "a<bc>");
}

TEST(DispatcherTest, APumpRunsOnlyWhatWasQueuedWhenItStarted) {
    ManualDispatcher dispatcher;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        dispatcher.post(again);
    };
    dispatcher.post(again);
    EXPECT_EQ(dispatcher.processPending(), 1u);
    EXPECT_EQ(dispatcher.processPending(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(DispatcherTest, NestingIsBounded) {
    ManualDispatcher dispatcher;
    int depth = 0;
    int deepest = 0;
    std::function<void()> dive = [&] {
        deepest = std::max(deepest, ++depth);
        dispatcher.post(dive);
        dispatcher.processPending();
        --depth;
    };
    dispatcher.post(dive);
    dispatcher.processPending();
    EXPECT_EQ(deepest, ManualDispatcher::kMaxPumpDepth);
}

TEST(DispatcherTest, WaitPumpingRunsPostsAndKeepsItsBound) {
    ManualDispatcher dispatcher;
    std::atomic<bool> ran = false;
    const auto began = std::chrono::steady_clock::now();
    std::jthread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dispatcher.post([&] { ran = true; });
    });
    dispatcher.waitPumping(150);
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_TRUE(ran);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(kGenerousMs));
}

TEST(DispatcherTest, YieldUntilGivesUpAtItsBound) {
    ManualDispatcher dispatcher;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(dispatcher.yieldUntil([] { return false; }, 60));
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, std::chrono::milliseconds(60));
    EXPECT_LT(waited, std::chrono::milliseconds(kGenerousMs));
}

// On manual timers a wait is exact and immediate: it runs the timers through the waited time and
// stops waiting at the first moment the condition holds.
TEST(DispatcherTest, OnManualTimersWaitsRunTheClock) {
    kit::ManualClock clock;
    kit::ManualTimerService timers(clock);
    ManualDispatcher dispatcher(timers);
    kit::Timer timer(timers);
    int ticks = 0;
    timer.setInterval(30);
    timer.onTimer = [&] { ++ticks; };
    timer.start();

    dispatcher.waitPumping(100);
    EXPECT_EQ(clock.milliseconds(), 100);
    EXPECT_EQ(ticks, 3);

    EXPECT_TRUE(dispatcher.yieldUntil([&] { return ticks == 5; }, 1000));
    EXPECT_EQ(clock.milliseconds(), 150);

    timer.stop();
    EXPECT_FALSE(dispatcher.yieldUntil([&] { return ticks == 6; }, 1000));
    EXPECT_EQ(clock.milliseconds(), 1150);
}

} // namespace
