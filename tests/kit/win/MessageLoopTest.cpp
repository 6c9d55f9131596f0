// The loop of a Windows program: the dispatcher on the thread's messages, the system's timers,
// the performance clock and the main loop, with real messages, threads and timers.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/RoutingWindow.h"
#include "kit/time/Timer.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/MessageDispatcher.h"
#include "kit/win32/PerformanceClock.h"
#include "kit/win32/SystemTimerService.h"
#include "base/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::win32::MessageDispatcher;
using kit::win32::SystemTimerService;

class MessageLoopTest : public testing::Test {
protected:
    kit::win32::PerformanceClock clock;
    std::unique_ptr<MessageDispatcher> dispatcher = MessageDispatcher::create(clock);
    std::unique_ptr<SystemTimerService> timers = SystemTimerService::create();
    const std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        ASSERT_TRUE(dispatcher);
        ASSERT_TRUE(timers);
    }
};

std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
}

// A worker's wait for the main thread to have done something, given up after a while so that the
// worker goes on and the test fails on what is missing instead of hanging in its join.
void AwaitFromWorker(const std::atomic<int>& count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(MessageLoopTest, WorkerPostsAndTimerTicksRunOnTheMainThreadInTheOrderTheyHappened) {
    std::vector<std::string> log; // main thread only
    bool offMainThread = false;
    const auto note = [&](std::string entry) {
        offMainThread |= std::this_thread::get_id() != mainThread;
        log.push_back(std::move(entry));
    };
    std::atomic<int> ticks = 0;
    std::promise<void> firstPosted;
    std::thread worker([&] {
        dispatcher->post([&] { note("w1"); });
        firstPosted.set_value();
        AwaitFromWorker(ticks);
        for (const char* entry : {"w2", "w3"})
            dispatcher->post([&note, entry] { note(entry); });
    });
    firstPosted.get_future().wait();
    kit::Timer timer(*timers);
    timer.setInterval(20);
    timer.onTimer = [&] { note("tick" + std::to_string(++ticks)); };
    timer.start();

    const bool done = dispatcher->yieldUntil([&] { return IndexOf(log, "w3") < std::ssize(log); }, 5000);
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_FALSE(offMainThread);
    // A post queued before the timer started goes first; the later posts come after the tick
    // the worker waited for, in their order.
    EXPECT_EQ(log.front(), "w1");
    EXPECT_LT(IndexOf(log, "tick1"), IndexOf(log, "w2"));
    EXPECT_LT(IndexOf(log, "w2"), IndexOf(log, "w3"));
}

TEST_F(MessageLoopTest, SendFromAWorkerRunsOnTheMainThreadAndRethrows) {
    std::thread::id ranOn;
    std::atomic<bool> finished = false;
    bool answered = false;
    bool rethrown = false;
    std::thread worker([&] {
        answered = dispatcher->send([&] { ranOn = std::this_thread::get_id(); });
        try {
            dispatcher->send([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            rethrown = true;
        }
        finished = true;
        dispatcher->post([] {}); // wakes the wait below to see it
    });
    EXPECT_TRUE(dispatcher->yieldUntil([&] { return finished.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(rethrown);
}

// A window that is never idle: each message it handles posts the next one.
TEST_F(MessageLoopTest, WaitPumpingKeepsItsBoundUnderAFloodOfMessagesAndTasks) {
    RoutingWindow flooded;
    ASSERT_TRUE(flooded.get());
    int messages = 0;
    flooded.route = [&](UINT message, WPARAM, LPARAM) {
        if (message != WM_APP + 5)
            return false;
        ++messages;
        PostMessageW(flooded.get(), WM_APP + 5, 0, 0);
        return true;
    };
    PostMessageW(flooded.get(), WM_APP + 5, 0, 0);
    int tasks = 0;
    std::function<void()> again = [&] {
        ++tasks;
        dispatcher->post(again);
    };
    dispatcher->post(again);
    for (std::int64_t bound : {0, 150}) {
        SCOPED_TRACE(bound);
        const ULONGLONG start = GetTickCount64();
        dispatcher->waitPumping(bound);
        const ULONGLONG took = GetTickCount64() - start;
        EXPECT_GE(took + 16, static_cast<ULONGLONG>(bound)); // the tick counter's own granularity
        EXPECT_LT(took, static_cast<ULONGLONG>(bound) + 250);
    }
    flooded.route = {};
    EXPECT_GT(messages, 10);
    EXPECT_GE(tasks, 3); // neither starves the other
}

TEST_F(MessageLoopTest, QuietWaitPumpingSleepsToItsBoundAndTakesTicks) {
    int ticks = 0;
    const auto id = timers->start(20, [&] { ++ticks; });
    const double start = clock.seconds();
    dispatcher->waitPumping(200);
    const double took = clock.seconds() - start;
    timers->stop(id);
    EXPECT_GE(took, 0.2);
    EXPECT_LT(took, 0.45);
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 11);
}

TEST_F(MessageLoopTest, ATimerStoppedInsideItsTickTicksNoMore) {
    int first = 0;
    int second = 0;
    kit::TimerService::TimerId firstId = 0;
    firstId = timers->start(10, [&] {
        ++first;
        timers->stop(firstId);
    });
    const auto secondId = timers->start(15, [&] { ++second; });
    dispatcher->waitPumping(200);
    timers->stop(secondId);
    timers->stop(secondId); // twice, and unknown ids, are harmless
    timers->stop(12345);
    EXPECT_EQ(first, 1);
    EXPECT_GE(second, 3);
}

TEST_F(MessageLoopTest, TheMainLoopRunsTasksAndIdleAndEndsWithTheCodeOfAQuitGivenInANestedWait) {
    std::atomic<int> idles{0};
    bool nestedWaitEnded = false;
    // Posted once the loop has idled: a task posted before the loop starts leaves it no idle time.
    std::thread worker([&] {
        AwaitFromWorker(idles);
        dispatcher->post([&] {
            kit::win32::quitMainLoop(3);
            // The quit must outlive the nested pump that meets it, and the pump its bound.
            dispatcher->waitPumping(50);
            nestedWaitEnded = true;
        });
    });
    const ULONGLONG start = GetTickCount64();
    const int code = kit::win32::runMainLoop([&] { ++idles; });
    worker.join();
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(nestedWaitEnded);
    EXPECT_LT(GetTickCount64() - start, 2000u);
}

TEST_F(MessageLoopTest, ATaskRunFromAMenusLoopLeavesTheMenuTheKeysQueuedAfterIt) {
    // A worker's result arriving while the user has a menu open: the menu's loop dispatches the
    // wake-up, and the keys typed after it are the menu's, not the window's beneath.
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    const Win::UniqueMenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, 1, L"first");
    AppendMenuW(menu.get(), MF_STRING, 2, L"second");
    std::vector<WPARAM> keysToTheWindow;
    owner.route = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_KEYDOWN)
            keysToTheWindow.push_back(wParam);
        return false;
    };
    bool ran = false;
    std::thread([&] { dispatcher->post([&] { ran = true; }); }).join();
    for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN})
        PostMessageW(owner.get(), WM_KEYDOWN, key, 0);
    // A menu that lost its keys would stay open: end it so the test ends.
    SetTimer(owner.get(), 1, 3000, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        EndMenu();
    });

    const auto chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD, 100, 100, 0, owner.get(), nullptr);
    KillTimer(owner.get(), 1);

    EXPECT_TRUE(ran);
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(keysToTheWindow.empty());
}

TEST(PerformanceClock, GoesForwardWithTheSystemsTickCount) {
    const kit::win32::PerformanceClock clock;
    const std::int64_t ms = clock.milliseconds();
    const double seconds = clock.seconds();
    const ULONGLONG ticks = GetTickCount64();
    Sleep(120);
    const auto elapsedTicks = static_cast<std::int64_t>(GetTickCount64() - ticks);
    const std::int64_t elapsedMs = clock.milliseconds() - ms;
    EXPECT_NEAR(static_cast<double>(elapsedMs), static_cast<double>(elapsedTicks), 20);
    EXPECT_NEAR((clock.seconds() - seconds) * 1000, static_cast<double>(elapsedMs), 2);
    EXPECT_NEAR(clock.seconds() * 1000, static_cast<double>(clock.milliseconds()), 2);
}

} // namespace
