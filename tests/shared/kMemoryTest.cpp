/*
 * Checks how ApplyMemoryStatus turns one MemoryStatus into globals for three groups, each as
 * megabytes, size texts, percents and tenths. The physical group reads the physical fields, the
 * swap group the virtual fields and the memory group the page-file fields. A failed query must
 * zero every figure and empty every text, and empty or inconsistent totals must clamp rather than
 * wrap.
 */
#include "shared/kMemory.h"

#include <gtest/gtest.h>

using namespace kMemory;

namespace {

constexpr std::uint64_t kMB = 1024 * 1024;
constexpr std::uint64_t kGB = 1024 * kMB;

MemoryStatus SampleStatus() {
    MemoryStatus s;
    s.memoryLoad = 75;
    s.totalPhys = 8 * kGB;
    s.availPhys = 2 * kGB;
    s.totalVirtual = 4 * kGB;
    s.availVirtual = 3 * kGB;
    s.totalPageFile = 16 * kGB;
    s.availPageFile = 2 * kGB;
    return s;
}

} // namespace

TEST(kMemory, FiguresOfEachGroup) {
    ApplyMemoryStatus(SampleStatus());

    // Figures are in megabytes: 8 GiB gives 8192.
    EXPECT_FLOAT_EQ(PhysTotal, 8192);
    EXPECT_FLOAT_EQ(PhysAvail, 2048);
    EXPECT_FLOAT_EQ(PhysUsed, 6144);
    EXPECT_EQ(PhysTotalTxt, "8G");
    EXPECT_EQ(PhysAvailTxt, "2G");
    EXPECT_EQ(PhysUsedTxt, "6G");
    // The physical percent is the system's load, not computed from the bytes.
    EXPECT_EQ(PhysPercent, 75);
    EXPECT_EQ(PhysAvailPercent, 25);
    // Tenths round half to even: 7.5 gives 8 here, and the swap group's 2.5 gives 2.
    EXPECT_EQ(PhysTenth, 8);

    // Swap is taken from the virtual fields: 4G total less 3G free leaves 1024M used, 25%.
    EXPECT_FLOAT_EQ(SwapUsed, 1024);
    EXPECT_EQ(SwapUsedTxt, "1G");
    EXPECT_EQ(SwapPercent, 25);
    EXPECT_EQ(SwapAvailPercent, 75);
    EXPECT_EQ(SwapTenth, 2);

    EXPECT_FLOAT_EQ(MemoryTotal, 16384);
    EXPECT_EQ(MemoryAvailTxt, "2G");
    EXPECT_EQ(MemoryPercent, 88); // 87.5 rounds to even
    // 2G free of 16G is 12.5%, which rounds half to even to 12; the tenths 8.75 and 1.25 give 9
    // and 1.
    EXPECT_EQ(MemoryAvailPercent, 12);
    EXPECT_EQ(MemoryTenth, 9);
    EXPECT_EQ(MemoryFreeTenth, 1);
}

TEST(kMemory, FailedQueryResetsEverything) {
    ApplyMemoryStatus(SampleStatus());
    ApplyMemoryStatus(std::nullopt);
    EXPECT_FLOAT_EQ(PhysTotal, 0);
    EXPECT_EQ(PhysTotalTxt, "");
    EXPECT_EQ(SwapPercent, 0);
    EXPECT_EQ(MemoryUsedTxt, "");
    EXPECT_EQ(MemoryAvailPercent, 0);
    EXPECT_EQ(MemoryFreeTenth, 0);
}

TEST(kMemory, EmptyOrOddTotalsGiveNoWrappedFigures) {
    MemoryStatus s = SampleStatus();
    s.totalVirtual = 0;
    s.availVirtual = 0;
    s.totalPageFile = 512 * kMB;
    s.availPageFile = 600 * kMB; // more free than total
    ApplyMemoryStatus(s);
    EXPECT_EQ(SwapPercent, 0);
    EXPECT_EQ(SwapAvailPercent, 100);
    EXPECT_EQ(SwapTotalTxt, "0M");
    // Used is clamped to 0 instead of wrapping the unsigned 512M minus 600M.
    EXPECT_FLOAT_EQ(MemoryUsed, 0);
    EXPECT_EQ(MemoryUsedTxt, "0M");
    EXPECT_EQ(MemoryPercent, 0);
    EXPECT_EQ(MemoryTotalTxt, "512M");
}
