// Work spread over a few std::thread workers, for jobs made of many independent pieces
// (compressing or unpacking the entries of a package).
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace ParallelWork {

// One worker per core, at most 8: beyond that the disk, not the cores, sets the pace.
inline unsigned WorkerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Runs job(i) for every i below count on up to `workers` threads, in no fixed order. The first
// job that answers false stops the others from starting new pieces; the answer is whether every
// job succeeded.
template <typename Job> bool RunAll(std::size_t count, unsigned workers, Job job) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto work = [&] {
        while (ok) {
            const std::size_t i = next++;
            if (i >= count)
                return;
            if (!job(i))
                ok = false;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned n = 1; n < std::min<std::size_t>(workers, count); ++n)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return ok;
}

// Runs produce(i) for every i below count on up to `workers` threads and hands each result to
// consume(i, result) on the calling thread in the order of i, so the outcome does not depend on
// the timing. At most 2 x workers results wait at a time, which bounds the memory they take.
// consume answering false stops the run; the answer is whether every consume succeeded.
template <typename Produce, typename Consume>
bool RunInOrder(std::size_t count, unsigned workers, Produce produce, Consume consume) {
    using Result = std::invoke_result_t<Produce&, std::size_t>;
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!consume(i, produce(i)))
                return false;
        }
        return true;
    }
    const std::size_t window = std::size_t{2} * workers;
    std::vector<std::optional<Result>> slots(window); // result i waits in slot i % window
    std::mutex mutex;
    // Each side waits on its own condition, and each hand-over wakes one thread: the consumer when
    // the result it waits for arrives, one worker when a slot frees.
    std::condition_variable resultReady;
    std::condition_variable slotFree;
    std::size_t next = 0;     // the next piece a worker takes
    std::size_t consumed = 0; // pieces taken by the consumer
    bool stop = false;
    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            slotFree.wait(lock, [&] { return stop || next >= count || next < consumed + window; });
            if (stop || next >= count)
                return;
            const std::size_t i = next++;
            lock.unlock();
            Result result = produce(i);
            lock.lock();
            slots[i % window].emplace(std::move(result));
            if (i == consumed)
                resultReady.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned n = 0; n < std::min<std::size_t>(workers, count); ++n)
        threads.emplace_back(work);
    bool ok = true;
    for (std::size_t i = 0; i < count && ok; ++i) {
        std::unique_lock lock(mutex);
        resultReady.wait(lock, [&] { return slots[i % window].has_value(); });
        Result result = std::move(*slots[i % window]);
        slots[i % window].reset();
        consumed = i + 1;
        lock.unlock();
        slotFree.notify_one();
        ok = consume(i, std::move(result));
    }
    {
        const std::lock_guard lock(mutex);
        stop = true;
    }
    slotFree.notify_all();
    for (std::thread& t : threads)
        t.join();
    return ok;
}

} // namespace ParallelWork
