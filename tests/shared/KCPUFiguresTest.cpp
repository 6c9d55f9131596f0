/*
 * Tests reading processor facts from CPUID answers, and turning time and counter samples into
 * usage and speed figures. FakeCpu keeps a table of leaves answered through its query lambda, and
 * CpuInfoFromCpuid gets only that query, so each test decides which leaves exist and how high the
 * leaf limits reach. The meter test feeds one TotalUsageMeter a chain of samples, where each
 * result depends on the sample before it.
 */
#include "shared/KCPUFigures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>

using namespace KCPUFigures;

namespace {

// Copies four characters into a register value byte for byte, so the text reads back unchanged on
// the same host.
std::uint32_t Chars(const char* four) {
    std::uint32_t value = 0;
    std::memcpy(&value, four, 4);
    return value;
}

// A processor answering CPUID from a table; unknown leaves answer zeros.
struct FakeCpu {
    // Keyed by leaf and sub-leaf; a missing pair answers all-zero registers.
    std::map<std::pair<std::uint32_t, std::uint32_t>, CpuIdRegs> leaves;

    FakeCpu(const char* vendor, std::uint32_t highestLeaf, std::uint32_t highestExtended) {
        // The vendor's twelve characters go in as characters 0-3, 8-11 and 4-7 of the second,
        // third and fourth registers, so the reader must join them in the order second, fourth,
        // third.
        leaves[{0, 0}] = {highestLeaf, Chars(vendor), Chars(vendor + 8), Chars(vendor + 4)};
        leaves[{0x80000000, 0}] = {highestExtended, 0, 0, 0};
    }
    // The 48-character brand text, NUL-padded.
    void setBrand(const char* brand) {
        // strncpy fills the rest of the 48 bytes with NULs, and each of the three leaves carries
        // 16 of them.
        char text[48] = {};
        std::strncpy(text, brand, sizeof(text));
        for (std::uint32_t i = 0; i < 3; ++i)
            leaves[{0x80000002 + i, 0}] = {Chars(text + 16 * i), Chars(text + 16 * i + 4),
                                           Chars(text + 16 * i + 8), Chars(text + 16 * i + 12)};
    }
    CpuIdQuery query() const {
        // The lambda holds this, so the FakeCpu must outlive the query it returns.
        return [this](std::uint32_t leaf, std::uint32_t subLeaf) {
            const auto found = leaves.find({leaf, subLeaf});
            return found == leaves.end() ? CpuIdRegs{} : found->second;
        };
    }
};

} // namespace

TEST(KCPUFigures, IntelCoresSensorAndName) {
    FakeCpu cpu("GenuineIntel", 0x16, 0x80000008);
    cpu.setBrand("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    // Bits 26 and up of leaf 4 hold 11, which must read as 12 cores; 0x77 in leaf 6 sets bit 0,
    // expected as a sensor.
    cpu.leaves[{4, 0}] = {(11u << 26) | 0x121, 0, 0, 0};
    cpu.leaves[{6, 0}] = {0x77, 0, 0, 0};
    const TCpuInfo info = CpuInfoFromCpuid(cpu.query());
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.name, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(info.coreCount, 12);
    EXPECT_TRUE(info.hasSensor);
    EXPECT_FALSE(info.hasFrequencyControl);
}

TEST(KCPUFigures, IntelWithoutTheLeavesKeepsDefaults) {
    // A highest leaf of 3 keeps leaves 4 and 6 unread, and the extended limit 0x80000002 lets only
    // the first 16 brand characters in.
    FakeCpu cpu("GenuineIntel", 3, 0x80000002);
    cpu.setBrand("0123456789abcdefONLY-THE-FIRST-LEAF-IS-READ");
    cpu.leaves[{4, 0}] = {7u << 26, 0, 0, 0};
    cpu.leaves[{6, 0}] = {1, 0, 0, 0};
    const TCpuInfo info = CpuInfoFromCpuid(cpu.query());
    EXPECT_EQ(info.coreCount, 1);
    EXPECT_FALSE(info.hasSensor);
    EXPECT_EQ(info.name, "0123456789abcdef");
}

TEST(KCPUFigures, AmdCoresAndPowerFlags) {
    FakeCpu cpu("AuthenticAMD", 0x10, 0x80000008);
    cpu.setBrand("AMD Ryzen 7 5800X 8-Core Processor");
    cpu.leaves[{0x80000007, 0}] = {0, 0, 0, 0x5}; // sensor and voltage control
    // 0xF7 must give 8 cores: only the low four bits, 7, count, plus one.
    cpu.leaves[{0x80000008, 0}] = {0, 0, 0xF7, 0};
    const TCpuInfo info = CpuInfoFromCpuid(cpu.query());
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.name, "AMD Ryzen 7 5800X 8-Core Processor");
    EXPECT_EQ(info.coreCount, 8);
    EXPECT_TRUE(info.hasSensor);
    EXPECT_FALSE(info.hasFrequencyControl);
    EXPECT_TRUE(info.hasVoltageControl);

    // An extended limit of 0x80000006 leaves 0x80000007 unread, so its flags 0x7 give no sensor.
    FakeCpu old("AuthenticAMD", 1, 0x80000006);
    old.leaves[{0x80000007, 0}] = {0, 0, 0, 0x7};
    const TCpuInfo oldInfo = CpuInfoFromCpuid(old.query());
    EXPECT_EQ(oldInfo.coreCount, 1);
    EXPECT_FALSE(oldInfo.hasSensor);
}

TEST(KCPUFigures, OtherVendorsStopAfterTheVendorText) {
    FakeCpu cpu("CentaurHauls", 0x10, 0x80000004);
    cpu.setBrand("Some processor");
    const TCpuInfo info = CpuInfoFromCpuid(cpu.query());
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.vendor, "CentaurHauls");
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.coreCount, 1);
}

TEST(KCPUFigures, TotalUsageFromTwoSamples) {
    TotalUsageMeter meter;
    EXPECT_EQ(meter.addSample(1000, 5000, 4), 0); // the first sample only sets the base
    // 4 processors, 1000 units passed, 3000 idle in total: 75 % idle.
    EXPECT_EQ(meter.addSample(4000, 6000, 4), 25);
    // 1 processor, 3333 of 10000 idle: 66.67 % truncates to 66.
    EXPECT_EQ(meter.addSample(7333, 16000, 1), 66);
    // Idle summed slightly above the elapsed time must not go below 0, nor a busy system above 100.
    EXPECT_EQ(meter.addSample(9400, 18000, 1), 0);
    // Idle stays 9400 while 1000 units pass on 2 processors: no idle time, so 100.
    EXPECT_EQ(meter.addSample(9400, 19000, 2), 100);
    // No time passed: nothing to divide by.
    EXPECT_EQ(meter.addSample(9500, 19000, 2), 0);
    // A count of 0 processors also gives 0, although 1000 units passed.
    EXPECT_EQ(meter.addSample(9500, 20000, 0), 0);
}

TEST(KCPUFigures, CoreUsageFromTwoCounterReadings) {
    const struct {
        std::uint64_t previousCounter, counter, previousTime, time;
        int usage;
    } cases[] = {
        {0, 750, 1000, 2000, 25}, {100, 100, 1000, 2000, 100}, {0, 1000, 1000, 2000, 0},
        {0, 1005, 1000, 2000, 0}, {0, 333, 1000, 2000, 67},    {0, 500, 1000, 1000, 0},
        {0, 500, 0, 1000, 0}, // no previous sample yet
    };
    // The counter change is idle time against the time change: 750 of 1000 gives 25, and 333 gives
    // 66.7 rounded to 67, where the total meter truncates. Equal counters give 100, a change above
    // the time is held at 0, and a previous time of 0 gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(CoreUsagePercent(c.previousCounter, c.counter, c.previousTime, c.time), c.usage)
            << c.counter;
}

TEST(KCPUFigures, SpeedIsTicksPerMicrosecondOfTheWindow) {
    EXPECT_DOUBLE_EQ(CpuSpeedFromTicks(1600000000, 500000), 3200);
    // A window that ran long (the thread woke late) is divided by its true length, and counts
    // past 32 bits are whole.
    EXPECT_DOUBLE_EQ(CpuSpeedFromTicks(5000000000, 1000000), 5000);
    // No ticks or an empty window give 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(CpuSpeedFromTicks(0, 500000), 0);
    EXPECT_DOUBLE_EQ(CpuSpeedFromTicks(1600000000, 0), 0);
}
