// The arithmetic behind the processor probes: usage percents from two samples, the processor
// identification decoded from CPUID registers, and the clock from a tick count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace KCPUFigures {

struct CpuIdRegs {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};
// Executes CPUID for a leaf and sub-leaf.
using CpuIdQuery = std::function<CpuIdRegs(std::uint32_t leaf, std::uint32_t subLeaf)>;

struct TCpuInfo {
    int kind = 0; // 0 unknown, 1 Intel, 2 AMD
    bool hasSensor = false;
    bool hasFrequencyControl = false; // AMD only
    bool hasVoltageControl = false;   // AMD only
    std::string vendor;               // "GenuineIntel", "AuthenticAMD"
    std::string name;                 // the brand text, up to its first NUL
    int coreCount = 1;
};

TCpuInfo CpuInfoFromCpuid(const CpuIdQuery& cpuid);

// Total usage from the summed idle time of all processors and the system time (both 100 ns).
class TotalUsageMeter {
public:
    // Usage in percent since the previous sample; 0 for the first sample and when no time passed.
    int addSample(std::uint64_t idleTime, std::uint64_t systemTime, int processorCount);

private:
    std::uint64_t m_previousIdle = 0; // 0 until the first sample
    std::uint64_t m_previousSystem = 0;
};

// Usage of one core from two readings of its idle-time counter and the sample times (100 ns);
// 0 when no time passed.
int CoreUsagePercent(std::uint64_t previousCounter, std::uint64_t counter, std::uint64_t previousTime,
                     std::uint64_t time);

// MHz from the time-stamp counter ticks of a measuring window of that many microseconds; 0 for an
// empty window.
double CpuSpeedFromTicks(std::uint64_t ticks, double elapsedMicroseconds);

} // namespace KCPUFigures
