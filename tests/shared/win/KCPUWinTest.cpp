/*
 * Tests KCPU: parsing of raw performance data built by hand in the system's layout, the meter's
 * total and per-core usage on the live machine, and processor identification and clock.
 * ParseProcessorTimes gets a process object ahead of the processor object, so it must step over
 * objects by their TotalByteLength, and copies cut short show it keeps only whole instances. The
 * usage tests run a busy loop between samples so that a later reading has an interval to measure.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KCPU.h"

#include <cstring>
#include <gtest/gtest.h>
#include <winperf.h>

using namespace Win::KCPU;

namespace {

// Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap; the volatile sink
// keeps the loop from being optimized away.
void KeepBusy(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    volatile unsigned sink = 0;
    while (GetTickCount() - start < milliseconds)
        sink = sink + 1;
}

// Raw performance data put together piece by piece, as the system lays it out.
class PerfDataWriter {
public:
    // Returns the value's offset so that headers can be patched once the full length is known.
    template <typename T> std::size_t append(const T& value) {
        const std::size_t offset = m_bytes.size();
        m_bytes.resize(offset + sizeof(T));
        std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
        return offset;
    }
    // The pointer holds only until the next append, since resizing may move the bytes; it is used
    // only after all appends.
    template <typename T> T* at(std::size_t offset) { return reinterpret_cast<T*>(m_bytes.data() + offset); }
    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Matches the counter definitions: the 4-byte header plus padding puts other at offset 8 and
// processorTime at 16, and the header's ByteLength is 24.
struct CounterBlock {
    PERF_COUNTER_BLOCK header{sizeof(CounterBlock)};
    DWORD padding = 0;
    std::uint64_t other = 0;         // offset 8
    std::uint64_t processorTime = 0; // offset 16
};

// A processor object behind another object: two cores and the total instance.
std::vector<std::uint8_t> SampleProcessorData(const SYSTEMTIME& time) {
    PerfDataWriter data;
    PERF_DATA_BLOCK block{};
    block.HeaderLength = sizeof(block);
    block.NumObjectTypes = 2;
    block.SystemTime = time;
    data.append(block);

    // Title index 230 is the Process object; it has only a header, and its TotalByteLength leads
    // the parser past it to the Processor object, 238.
    PERF_OBJECT_TYPE process{};
    process.ObjectNameTitleIndex = 230;
    process.TotalByteLength = sizeof(process);
    data.append(process);

    PERF_OBJECT_TYPE processor{};
    processor.ObjectNameTitleIndex = 238;
    processor.HeaderLength = sizeof(processor);
    processor.NumCounters = 2;
    processor.DefinitionLength = sizeof(processor) + 2 * sizeof(PERF_COUNTER_DEFINITION);
    processor.NumInstances = 3;
    const std::size_t objectOffset = data.append(processor);
    PERF_COUNTER_DEFINITION other{};
    other.ByteLength = sizeof(other);
    other.CounterNameTitleIndex = 10;
    other.CounterOffset = 8;
    data.append(other);
    // Counter 6 is the processor time; counter 10 holds 999 in every instance, so picking the
    // wrong counter shows up as 999.
    PERF_COUNTER_DEFINITION time100ns = other;
    time100ns.CounterNameTitleIndex = 6;
    time100ns.CounterOffset = 16;
    data.append(time100ns);

    for (std::uint64_t value : {111u, 222u, 333u}) {
        PERF_INSTANCE_DEFINITION instance{};
        // ByteLength covers the 8-byte name that follows, and the counter block starts right after
        // it.
        instance.ByteLength = sizeof(instance) + 8; // followed by a short name
        data.append(instance);
        data.append(std::uint64_t{0});
        CounterBlock counters;
        counters.other = 999;
        counters.processorTime = value;
        data.append(counters);
    }
    // Both total lengths are set only after every piece has been appended.
    data.at<PERF_OBJECT_TYPE>(objectOffset)->TotalByteLength = static_cast<DWORD>(data.size() - objectOffset);
    data.at<PERF_DATA_BLOCK>(0)->TotalByteLength = static_cast<DWORD>(data.size());
    return data.bytes();
}

} // namespace

TEST(KCPUWin, ProcessorTimesOfEachInstance) {
    const SYSTEMTIME time{2024, 5, 3, 1, 12, 30, 15, 250};
    const std::vector<std::uint8_t> data = SampleProcessorData(time);
    FILETIME expected{};
    ASSERT_TRUE(SystemTimeToFileTime(&time, &expected));

    const auto times = ParseProcessorTimes(data.data(), data.size());
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->counters, (std::vector<std::uint64_t>{111, 222, 333}));
    // The sample time is the FILETIME as one 64-bit count of 100 ns ticks, with the high word
    // shifted up 32.
    EXPECT_EQ(times->sampleTime, (std::uint64_t{expected.dwHighDateTime} << 32) | expected.dwLowDateTime);

    // Data cut short yields the instances that are whole, and nothing past the end.
    const auto cut = ParseProcessorTimes(data.data(), data.size() - 10);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->counters, (std::vector<std::uint64_t>{111, 222}));
    // The data block plus 8 bytes is too short to hold an object header, so nothing is parsed.
    EXPECT_FALSE(ParseProcessorTimes(data.data(), sizeof(PERF_DATA_BLOCK) + 8).has_value());
    EXPECT_FALSE(ParseProcessorTimes(data.data(), 4).has_value());
}

TEST(KCPUWin, TotalUsageStartsAtZeroThenStaysInRange) {
    KCPUMeter meter;
    // The first reading has no earlier sample to compare with and gives 0.
    EXPECT_EQ(meter.CPUUsage(), 0);
    KeepBusy(200);
    const int usage = meter.CPUUsage();
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}

TEST(KCPUWin, PerCoreUsageOfTheProcessors) {
    KCPUMeter meter;
    const int count = meter.CPUCoreCount();
    EXPECT_EQ(meter.CPUCoreUsage(0), 0); // one sample at most
    if (count < 0)
        GTEST_SKIP() << "the system gives no processor performance data (Wine 8 answers an empty block)";
    ASSERT_GT(count, 0);
    KeepBusy(300);
    meter.InitCPU();
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(meter.CPUCoreUsage(i), 0) << i;
        EXPECT_LE(meter.CPUCoreUsage(i), 100) << i;
    }
    // Indexes outside 0 to count - 1 read 0.
    EXPECT_EQ(meter.CPUCoreUsage(count), 0);
    EXPECT_EQ(meter.CPUCoreUsage(-1), 0);
    EXPECT_EQ(meter.CPUCoreCount(), count);
}

TEST(KCPUWin, IdentificationAndClock) {
    const TCpuInfo info = GetCpuInfo();
    // The CPUID vendor string is always 12 characters.
    EXPECT_EQ(info.vendor.size(), 12u);
    EXPECT_EQ(CpuInfo.vendor, info.vendor);
    EXPECT_GE(info.coreCount, 1);
    if (info.kind != 0) {
        EXPECT_FALSE(info.name.empty());
    }
    std::printf("processor: %s / %s, %d cores\n", info.vendor.c_str(), info.name.c_str(), info.coreCount);

    const double mhz = GetCPUSpeed();
    std::printf("clock: %.0f MHz\n", mhz);
    EXPECT_GT(mhz, 100);
    EXPECT_LT(mhz, 10000);
}
