/*
 * Fills the memory figures once through UpdateMemoryData, then checks the physical, swap and
 * combined groups for the same rules: positive totals, used equal to total minus available,
 * percentages of 0 to 100 that sum to 100 with the available percentage, and tenths derived by
 * ToTenth.
 */
#include "shared/kMemory.h"

#include <gtest/gtest.h>

using namespace kMemory;

TEST(kMemoryWin, RealFiguresArePositiveAndConsistent) {
    UpdateMemoryData();

    // The table copies each group's numbers and refers to its total text, so a single loop can
    // check all three groups and label failures by name.
    const struct {
        const char* group;
        float total, avail, used;
        const std::string& totalTxt;
        int percent, availPercent, tenth;
    } groups[] = {
        {"phys", PhysTotal, PhysAvail, PhysUsed, PhysTotalTxt, PhysPercent, PhysAvailPercent, PhysTenth},
        {"swap", SwapTotal, SwapAvail, SwapUsed, SwapTotalTxt, SwapPercent, SwapAvailPercent, SwapTenth},
        {"memory", MemoryTotal, MemoryAvail, MemoryUsed, MemoryTotalTxt, MemoryPercent, MemoryAvailPercent,
         MemoryTenth},
    };
    for (const auto& g : groups) {
        EXPECT_GT(g.total, 0) << g.group;
        EXPECT_GT(g.avail, 0) << g.group;
        EXPECT_LE(g.avail, g.total) << g.group;
        // The tolerance scales with the total to allow for float rounding. For a total of 16000,
        // used may differ by up to 0.16.
        EXPECT_NEAR(g.used, g.total - g.avail, g.total * 1e-5) << g.group;
        EXPECT_FALSE(g.totalTxt.empty()) << g.group;
        EXPECT_GE(g.percent, 0) << g.group;
        EXPECT_LE(g.percent, 100) << g.group;
        EXPECT_EQ(g.percent + g.availPercent, 100) << g.group;
        EXPECT_EQ(g.tenth, ToTenth(g.percent)) << g.group;
    }
    EXPECT_EQ(MemoryFreeTenth, ToTenth(MemoryAvailPercent));
}
