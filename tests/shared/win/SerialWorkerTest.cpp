#include "win/SerialWorker.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using Win::SerialWorker;

TEST(SerialWorker, RunsTasksInPostingOrderEvenFromSeveralThreads) {
    std::vector<int> order;
    {
        SerialWorker worker;
        for (int i = 0; i < 200; ++i)
            worker.post([&order, i] { order.push_back(i); });
        worker.waitIdle();
        ASSERT_EQ(order.size(), 200u);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(order[i], i);

        // Each poster's own tasks keep their order when two threads post at once.
        std::vector<int> interleaved;
        auto postRange = [&](int first) {
            for (int i = first; i < first + 100; ++i)
                worker.post([&interleaved, i] { interleaved.push_back(i); });
        };
        std::thread a(postRange, 0), b(postRange, 1000);
        a.join();
        b.join();
        worker.waitIdle();
        ASSERT_EQ(interleaved.size(), 200u);
        int lastLow = -1, lastHigh = 999;
        for (int value : interleaved) {
            int& last = value < 1000 ? lastLow : lastHigh;
            EXPECT_GT(value, last);
            last = value;
        }
    }
}

TEST(SerialWorker, PostNeverWaitsForTheRunningTask) {
    SerialWorker worker;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> done{0};
    worker.post([released, &done] {
        released.wait();
        ++done;
    });
    worker.post([&done] { ++done; }); // returns although the first task is still blocked
    EXPECT_EQ(done, 0);
    release.set_value();
    worker.waitIdle();
    EXPECT_EQ(done, 2);
}

TEST(SerialWorker, ABoundedWaitGivesUpOnABlockedTaskAndSucceedsOnceItIsDone) {
    SerialWorker worker;
    EXPECT_TRUE(worker.waitIdleUntil(std::chrono::steady_clock::now()));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker.post([released] { released.wait(); });
    worker.post([] {});
    EXPECT_FALSE(worker.waitIdleUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
    release.set_value();
    EXPECT_TRUE(worker.waitIdleUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
}

TEST(SerialWorker, AThrowingTaskDoesNotStopTheLaterOnes) {
    SerialWorker worker;
    bool ran = false;
    worker.post([] { throw std::runtime_error("failed action"); });
    worker.post([&ran] { ran = true; });
    worker.waitIdle();
    EXPECT_TRUE(ran);
}

TEST(SerialWorker, ShutdownRunsWhatIsQueuedThenJoins) {
    std::atomic<int> done{0};
    {
        SerialWorker worker;
        for (int i = 0; i < 50; ++i)
            worker.post([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    EXPECT_EQ(done, 50);
}

TEST(SerialWorker, UnusedWorkerShutsDownWithoutAThread) {
    SerialWorker worker;
    worker.waitIdle();
}
