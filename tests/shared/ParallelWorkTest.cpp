/*
 * Checks ParallelWork::RunInOrder, which runs a producer for each index on several workers and
 * hands each result to a consumer in index order, stopping once the consumer refuses one.
 */
#include "shared/ParallelWork.h"

#include <chrono>
#include <gtest/gtest.h>

// Results come back in order however long each took, and a refused result stops the run.
TEST(ParallelWork, RunInOrderHandsResultsOverInOrder) {
    for (unsigned workers : {1u, 3u, 8u}) {
        std::vector<std::size_t> seen;
        const bool all = ParallelWork::RunInOrder(
            200, workers,
            [](std::size_t i) {
                // Sleeps of 0 to 499 microseconds, varying with i, make later indices often finish
                // first.
                std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 500));
                return i * i;
            },
            [&](std::size_t i, std::size_t square) {
                EXPECT_EQ(square, i * i);
                seen.push_back(i);
                return true;
            });
        EXPECT_TRUE(all);
        ASSERT_EQ(seen.size(), 200u) << workers;
        for (std::size_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i], i) << workers;

        // produced is counted from the worker threads, hence atomic.
        std::atomic<std::size_t> produced{0};
        std::size_t consumed = 0;
        EXPECT_FALSE(ParallelWork::RunInOrder(
            1000, workers, [&](std::size_t i) { return ++produced, i; },
            [&](std::size_t i, std::size_t) { return ++consumed, i < 10; }));
        // The consumer refuses at index 10, after 11 calls, and is not called again.
        EXPECT_EQ(consumed, 11u);
        EXPECT_LE(produced, 11u + 2 * workers) << "no more than the window beyond the refusal";
    }
}
