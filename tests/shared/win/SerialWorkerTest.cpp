/*
 * Checks SerialWorker, which runs posted tasks one at a time on a thread that it starts itself.
 * The tests cover several rules: tasks run in posting order, also when two threads post at once;
 * post returns while an earlier task is still blocked; a throwing task does not stop later ones;
 * and destruction runs what is queued before it returns. Every read of state that a task wrote
 * comes after a successful waitIdleFor or waitIdleUntil, or after the worker's scope has closed.
 * The last tests count threads and hold a handle to the task's thread to check three cases: an
 * unused worker makes no thread, a thread ends after the idle spell given to the constructor, and
 * a kKeepThread thread ends only with its worker.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/SerialWorker.h"
#include "base/win/UniqueHandle.h"

#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using Win::SerialWorker;

namespace {

// Far longer than any task here takes.
constexpr std::chrono::seconds kIdle{10};

} // namespace

TEST(SerialWorker, RunsTasksInPostingOrderEvenFromSeveralThreads) {
    // Only tasks write this vector, and the test reads it only after waitIdleFor reports that the
    // queue is empty.
    std::vector<int> order;
    {
        // The worker is scoped so that it is destroyed before order and interleaved go out of
        // scope, because the queued lambdas hold references to both.
        SerialWorker worker;
        for (int i = 0; i < 200; ++i)
            worker.post([&order, i] { order.push_back(i); });
        ASSERT_TRUE(worker.waitIdleFor(kIdle));
        ASSERT_EQ(order.size(), 200u);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(order[i], i);

        // Each poster's own tasks keep their order when two threads post at once.
        std::vector<int> interleaved;
        // Each call posts 100 rising values from first, so thread a posts 0..99 and thread b posts
        // 1000..1099. The ranges never overlap, which means each value shows which poster sent it.
        auto postRange = [&](int first) {
            for (int i = first; i < first + 100; ++i)
                worker.post([&interleaved, i] { interleaved.push_back(i); });
        };
        std::thread a(postRange, 0), b(postRange, 1000);
        a.join();
        b.join();
        ASSERT_TRUE(worker.waitIdleFor(kIdle));
        ASSERT_EQ(interleaved.size(), 200u);
        // The starting values sit just below each poster's first value (-1 < 0 and 999 < 1000), so
        // the first value from each poster passes EXPECT_GT.
        int lastLow = -1, lastHigh = 999;
        for (int value : interleaved) {
            // The two posters may interleave in any way, so each value is compared only with the
            // last value from its own poster.
            int& last = value < 1000 ? lastLow : lastHigh;
            EXPECT_GT(value, last);
            last = value;
        }
    }
}

TEST(SerialWorker, PostNeverWaitsForTheRunningTask) {
    SerialWorker worker;
    // The first task blocks on this future until set_value, which keeps a task running while the
    // second post is made.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> done{0};
    worker.post([released, &done] {
        released.wait();
        ++done;
    });
    worker.post([&done] { ++done; }); // returns although the first task is still blocked
    // A count of 0 shows that the second post returned before either task finished, because the
    // second task cannot start until the first is released.
    EXPECT_EQ(done, 0);
    release.set_value();
    ASSERT_TRUE(worker.waitIdleFor(kIdle));
    EXPECT_EQ(done, 2);
}

TEST(SerialWorker, ABoundedWaitGivesUpOnABlockedTaskAndSucceedsOnceItIsDone) {
    SerialWorker worker;
    // An empty worker is already idle, so even a deadline of now succeeds.
    EXPECT_TRUE(worker.waitIdleUntil(std::chrono::steady_clock::now()));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker.post([released] { released.wait(); });
    worker.post([] {});
    // The first task is still blocked and a second is queued behind it, so the 50 ms deadline
    // passes and the wait returns false instead of waiting on.
    EXPECT_FALSE(worker.waitIdleUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
    release.set_value();
    EXPECT_TRUE(worker.waitIdleUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
}

TEST(SerialWorker, AThrowingTaskDoesNotStopTheLaterOnes) {
    SerialWorker worker;
    bool ran = false;
    // The worker has to contain this exception; ran becoming true proves that the next task still
    // ran.
    worker.post([] { throw std::runtime_error("failed action"); });
    worker.post([&ran] { ran = true; });
    ASSERT_TRUE(worker.waitIdleFor(kIdle));
    EXPECT_TRUE(ran);
}

TEST(SerialWorker, ShutdownRunsWhatIsQueuedThenJoins) {
    std::atomic<int> done{0};
    {
        SerialWorker worker;
        for (int i = 0; i < 50; ++i)
            worker.post([&done] {
                // Each task takes at least 1 ms, so running all 50 takes some time after the scope
                // ends.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    // No wait was called, so all 50 increments must have come from the worker's destruction alone.
    EXPECT_EQ(done, 50);
}

namespace {

// Threads of this process, as the system counts them.
int OwnThreadCount() {
    // The Toolhelp snapshot lists the threads of every process, so the loop counts only entries
    // owned by this process. A failed snapshot returns -1, which the ASSERT_GT in the test
    // rejects.
    const Win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return -1;
    THREADENTRY32 entry{};
    // Thread32First needs dwSize set to the structure's size before the first call.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    }
    return count;
}

} // namespace

TEST(SerialWorker, UnusedWorkerShutsDownWithoutAThread) {
    const int before = OwnThreadCount();
    ASSERT_GT(before, 0);
    // On a thread of its own, so that a shutdown that hangs fails here instead of hanging the run.
    const auto during = std::make_shared<std::promise<int>>();
    std::future<int> counted = during->get_future();
    std::thread([during] {
        int threads = 0;
        {
            SerialWorker worker;
            // Threads are counted while the unused worker still exists, after its wait; -1 marks a
            // wait that failed.
            threads = worker.waitIdleFor(kIdle) ? OwnThreadCount() : -1;
        }
        during->set_value(threads);
    }).detach();
    ASSERT_EQ(counted.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the wait or the shutdown hangs";
    // The only thread added to the count is the detached helper, so before + 1 means that the
    // worker started none.
    EXPECT_EQ(counted.get(), before + 1); // the helper thread above, and no worker thread
}

TEST(SerialWorker, TheThreadEndsWhenIdleAndTheNextTaskStartsAnother) {
    using namespace std::chrono_literals;
    std::vector<int> order;
    Win::UniqueKernelHandle firstThread;
    // The thread should end after 1000 ms with no work.
    SerialWorker worker(1000ms);
    worker.post([&] {
        order.push_back(1);
        // A SYNCHRONIZE handle to the thread that runs the task lets the test wait on that thread
        // after it has exited.
        firstThread.reset(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()));
    });
    ASSERT_TRUE(worker.waitIdleFor(kIdle));
    ASSERT_TRUE(firstThread);
    // A zero-timeout wait taken just after the queue drains must still find the thread alive,
    // inside its 1000 ms idle spell.
    EXPECT_EQ(WaitForSingleObject(firstThread.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended at once";
    // Within 10 s the idle spell runs out and the thread exits, which signals the handle.
    EXPECT_EQ(WaitForSingleObject(firstThread.get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0))
        << "the idle thread did not end";

    // Posting after the thread has ended must start a new one, and the order still comes out as 1,
    // 2, 3.
    worker.post([&order] { order.push_back(2); });
    worker.post([&order] { order.push_back(3); });
    ASSERT_TRUE(worker.waitIdleFor(kIdle));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A kept thread outlasts any idle spell and still ends with its worker, the queue run first.
TEST(SerialWorker, AKeptThreadStaysUntilItsWorkerGoes) {
    using namespace std::chrono_literals;
    std::vector<int> order;
    Win::UniqueKernelHandle thread;
    {
        SerialWorker worker(SerialWorker::kKeepThread);
        worker.post([&] {
            order.push_back(1);
            thread.reset(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()));
        });
        ASSERT_TRUE(worker.waitIdleFor(kIdle));
        ASSERT_TRUE(thread);
        // Waiting 1500 ms, longer than the 1000 ms spell used in the previous test, must time out
        // because a kept thread does not end while idle.
        EXPECT_EQ(WaitForSingleObject(thread.get(), 1500), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the kept thread ended while idle";
        // This task is posted just before the scope closes and sleeps 50 ms, so destruction has to
        // run it before the thread ends.
        worker.post([&order] {
            std::this_thread::sleep_for(50ms);
            order.push_back(2);
        });
    }
    // Once the worker is gone, its thread must exit, and order shows that the last task ran first.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
