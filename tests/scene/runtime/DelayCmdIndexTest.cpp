/*
 * Checks that an index keyed by hash keeps exactly the orders added and not yet removed, through
 * shared hashes, growth, repeated or unknown removals and clear. ordersUnder sorts what forEach
 * visits, so the test relies on no visiting order.
 */
#include "scene/runtime/DelayCmdIndex.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint64_t> ordersUnder(const KTimer::DelayCmdIndex& index, std::size_t hash) {
    std::vector<std::uint64_t> orders;
    index.forEach(hash, [&](std::uint64_t order) { orders.push_back(order); });
    std::sort(orders.begin(), orders.end());
    return orders;
}

// Many orders share few hashes (and hashes share slots); removals and the growth on the way keep
// exactly the orders still stored.
TEST(DelayCmdIndexTest, SharedHashesThroughRemovalsAndGrowth) {
    KTimer::DelayCmdIndex index;
    // Five hashes, from 0 to 64 in steps of 16; for example, order 7 goes to 32.
    const auto hashOf = [](std::uint64_t order) { return static_cast<std::size_t>(order % 5) * 16; };
    for (std::uint64_t order = 1; order <= 300; ++order) {
        index.add(hashOf(order), order);
        // Each third order removes the one before it, so 2, 5, 8 and so on up to 299 go. Those are
        // exactly the orders where (order + 1) % 3 is 0.
        if (order % 3 == 0)
            index.remove(hashOf(order - 1), order - 1);
    }
    index.remove(hashOf(7), 7);
    index.remove(hashOf(7), 7); // already gone
    index.remove(hashOf(1), 999); // never stored
    for (std::size_t hash = 0; hash < 5 * 16; hash += 16) {
        std::vector<std::uint64_t> expected;
        for (std::uint64_t order = 1; order <= 300; ++order)
            if (hashOf(order) == hash && (order + 1) % 3 != 0 && order != 7)
                expected.push_back(order);
        EXPECT_EQ(ordersUnder(index, hash), expected) << hash;
    }
    EXPECT_TRUE(ordersUnder(index, 3).empty());
    index.clear();
    EXPECT_TRUE(ordersUnder(index, 0).empty());
    index.add(0, 1);
    EXPECT_EQ(ordersUnder(index, 0), (std::vector<std::uint64_t>{1}));
}

} // namespace
