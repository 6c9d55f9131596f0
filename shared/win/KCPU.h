// Processor probes: total and per-core usage, identification and a clock estimate.
#pragma once

#include "shared/KCPUFigures.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Win::KCPU {

// The processor-time counter of every processor instance in the performance data, in order, and
// the data's system time as a file time (100 ns units).
struct ProcessorTimes {
    std::vector<std::uint64_t> counters;
    std::uint64_t sampleTime = 0;
};
// Reads the processor object (238) of raw performance data; nullopt when it is missing.
std::optional<ProcessorTimes> ParseProcessorTimes(const std::uint8_t* data, std::size_t size);

using KCPUFigures::TCpuInfo;

// Usage meter of one data source (main thread; not shared).
class KCPUMeter {
public:
    KCPUMeter();

    // Total usage in percent since the previous call; 0 on the first call and when a query fails.
    int CPUUsage();
    // Takes a new per-core sample.
    void InitCPU();
    // The number of processors, collecting first when not yet known; -1 when that fails.
    int CPUCoreCount();
    // Usage of a core between the last two samples; 0 for an index out of range or before two
    // samples.
    int CPUCoreUsage(int index) const;

private:
    void CollectCPUData();
    // The size of the data read into m_perfData; nullopt when the system gives none.
    std::optional<std::size_t> ReadPerformanceData();
    void StoreCoreSample(const std::vector<std::uint64_t>& counters, std::uint64_t sampleTime);

    KCPUFigures::TotalUsageMeter m_total;
    int m_processorCount = -1;
    std::vector<std::uint8_t> m_perfData = std::vector<std::uint8_t>(8192);
    std::vector<std::uint64_t> m_counters;
    std::vector<std::uint64_t> m_previousCounters;
    std::uint64_t m_sampleTime = 0; // file time of the performance data
    std::uint64_t m_previousSampleTime = 0;
    bool m_collecting = false;
    bool m_isWin2000OrLater = false;
};

// Identifies the processor with CPUID and keeps the result in CpuInfo.
TCpuInfo GetCpuInfo();
inline TCpuInfo CpuInfo;

// The processor clock in MHz measured over about 500 ms of the time-stamp counter; 0 on failure.
// Blocks the calling thread for that long, at a raised thread priority: call it on a worker.
double GetCPUSpeed();

} // namespace Win::KCPU
