/*
 * Measures processor load and identifies the processor. Total usage comes from three native system
 * queries per call, handed to a TotalUsageMeter. Per-core usage comes from the registry's
 * performance data: ReadPerformanceData fills a growing buffer, ParseProcessorTimes walks it
 * through a bounds-checked PerfView, and StoreCoreSample keeps the last two counter sets and their
 * times so CPUCoreUsage can compare them. The first successful per-core sample fixes the processor
 * count. CPUID identification and the time-stamp clock estimate stand apart from the meter.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KCPU.h"

#include <algorithm>
#include <intrin.h>
#include <optional>
#include <winperf.h>
#include <winternl.h>

namespace Win::KCPU {

namespace {

// Counters of the system's performance data: the processor object and its processor time.
constexpr DWORD kProcessorObject = 238;
constexpr DWORD kProcessorTimeCounter = 6;
constexpr std::size_t kPerfDataGrowth = 4096;

using NtQuerySystemInformationFn = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

// Resolved once, on the first call, and kept in a function-local static; null when ntdll has no
// such export, which QuerySystem checks before calling.
NtQuerySystemInformationFn QueryFunction() {
    static const auto function = reinterpret_cast<NtQuerySystemInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    return function;
}

template <typename Info> bool QuerySystem(SYSTEM_INFORMATION_CLASS kind, Info& info) {
    const auto query = QueryFunction();
    return query && NT_SUCCESS(query(kind, &info, sizeof(info), nullptr));
}

struct TotalSample {
    std::uint64_t idleTime = 0;
    std::uint64_t systemTime = 0;
    int processorCount = 0;
};

// Idle time comes from the performance query and the current system time from the time-of-day
// query; nullopt if any of the three fails, and CPUUsage then reports 0 without touching m_total.
std::optional<TotalSample> QueryTotalSample() {
    SYSTEM_BASIC_INFORMATION basic{};
    SYSTEM_TIMEOFDAY_INFORMATION timeOfDay{};
    SYSTEM_PERFORMANCE_INFORMATION performance{};
    if (!QuerySystem(SystemBasicInformation, basic) || !QuerySystem(SystemTimeOfDayInformation, timeOfDay) ||
        !QuerySystem(SystemPerformanceInformation, performance))
        return std::nullopt;
    // NumberOfProcessors is a char; going through unsigned char keeps counts above 127 from
    // turning negative.
    return TotalSample{static_cast<std::uint64_t>(performance.IdleTime.QuadPart),
                       static_cast<std::uint64_t>(timeOfDay.CurrentTime.QuadPart),
                       static_cast<unsigned char>(basic.NumberOfProcessors)};
}

// RtlGetVersion returns 0 on success; a major version above 4 makes StoreCoreSample drop the last
// processor instance.
bool IsWindows2000OrLater() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    return rtlGetVersion && rtlGetVersion(&info) == 0 && info.dwMajorVersion > 4;
}

// A view of the performance data that refuses every read outside the buffer.
class PerfView {
public:
    PerfView(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T> const T* at(std::size_t offset) const {
        // Testing offset > m_size first keeps m_size - offset from wrapping. With a 100-byte
        // buffer, offset 96 and an 8-byte T leave only 4 bytes, so the read is refused.
        if (offset > m_size || m_size - offset < sizeof(T))
            return nullptr;
        return reinterpret_cast<const T*>(m_data + offset);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Offset of the processor object, or nullopt.
std::optional<std::size_t> FindObject(const PerfView& view, const PERF_DATA_BLOCK& block) {
    // Object types follow the data block's header, each TotalByteLength long; the walk ends after
    // NumObjectTypes steps, so a zero length cannot loop forever.
    std::size_t offset = block.HeaderLength;
    for (DWORD i = 0; i < block.NumObjectTypes; ++i) {
        const auto* object = view.at<PERF_OBJECT_TYPE>(offset);
        if (!object)
            return std::nullopt;
        if (object->ObjectNameTitleIndex == kProcessorObject)
            return offset;
        offset += object->TotalByteLength;
    }
    return std::nullopt;
}

// Offset of the processor-time value inside each instance's counter block, or nullopt.
std::optional<DWORD> FindCounterOffset(const PerfView& view, std::size_t objectOffset,
                                       const PERF_OBJECT_TYPE& object) {
    // Counter definitions follow the object's header; the CounterOffset returned is relative to
    // each instance's counter block, not to the data.
    std::size_t offset = objectOffset + object.HeaderLength;
    for (DWORD i = 0; i < object.NumCounters; ++i) {
        const auto* counter = view.at<PERF_COUNTER_DEFINITION>(offset);
        if (!counter)
            return std::nullopt;
        if (counter->CounterNameTitleIndex == kProcessorTimeCounter)
            return counter->CounterOffset;
        offset += counter->ByteLength;
    }
    return std::nullopt;
}

// The counter value of each instance, in order.
std::vector<std::uint64_t> InstanceCounters(const PerfView& view, std::size_t objectOffset,
                                            const PERF_OBJECT_TYPE& object, DWORD counterOffset) {
    std::vector<std::uint64_t> values;
    // Instances begin after all counter definitions. Each instance definition is followed by its
    // counter block, and the next instance begins after that block: a 40-byte definition at 500
    // and a 24-byte block put the value at 540 + counterOffset and the next instance at 564. A
    // negative NumInstances yields no values.
    std::size_t offset = objectOffset + object.DefinitionLength;
    for (LONG i = 0; i < object.NumInstances; ++i) {
        const auto* instance = view.at<PERF_INSTANCE_DEFINITION>(offset);
        if (!instance)
            break;
        const std::size_t blockOffset = offset + instance->ByteLength;
        const auto* block = view.at<PERF_COUNTER_BLOCK>(blockOffset);
        const auto* value = view.at<std::uint64_t>(blockOffset + counterOffset);
        // Lengths too short to move on would repeat one instance up to the count.
        if (instance->ByteLength < sizeof(*instance) || !block || block->ByteLength < sizeof(*block) ||
            !value)
            break;
        values.push_back(*value);
        offset = blockOffset + block->ByteLength;
    }
    return values;
}

std::uint64_t FileTimeOf(const SYSTEMTIME& time) {
    FILETIME fileTime{};
    if (!SystemTimeToFileTime(&time, &fileTime))
        return 0;
    // FILETIME holds the 64-bit count as two halves; 0 stands for a time the conversion rejects.
    return (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

} // namespace

std::optional<ProcessorTimes> ParseProcessorTimes(const std::uint8_t* data, std::size_t size) {
    const PerfView view(data, size);
    const auto* block = view.at<PERF_DATA_BLOCK>(0);
    // Each step runs only when the one before succeeded, so the single check of counterOffset
    // covers block, object and counter alike.
    const auto objectOffset = block ? FindObject(view, *block) : std::nullopt;
    const auto* object = objectOffset ? view.at<PERF_OBJECT_TYPE>(*objectOffset) : nullptr;
    const auto counterOffset = object ? FindCounterOffset(view, *objectOffset, *object) : std::nullopt;
    if (!counterOffset)
        return std::nullopt;
    return ProcessorTimes{InstanceCounters(view, *objectOffset, *object, *counterOffset),
                          FileTimeOf(block->SystemTime)};
}

KCPUMeter::KCPUMeter() : m_isWin2000OrLater(IsWindows2000OrLater()) {}

int KCPUMeter::CPUUsage() {
    const auto sample = QueryTotalSample();
    if (!sample)
        return 0;
    return m_total.addSample(sample->idleTime, sample->systemTime, sample->processorCount);
}

void KCPUMeter::InitCPU() {
    CollectCPUData();
}

int KCPUMeter::CPUCoreCount() {
    // Stays -1 while the performance data cannot be read or parsed, so each call tries again.
    if (m_processorCount < 0)
        CollectCPUData();
    return m_processorCount;
}

int KCPUMeter::CPUCoreUsage(int index) const {
    // Before the first sample m_processorCount is -1, so every index is refused.
    if (index < 0 || index >= m_processorCount || static_cast<std::size_t>(index) >= m_counters.size())
        return 0;
    return KCPUFigures::CoreUsagePercent(m_previousCounters[index], m_counters[index], m_previousSampleTime,
                                         m_sampleTime);
}

std::optional<std::size_t> KCPUMeter::ReadPerformanceData() {
    while (true) {
        // RegQueryValueExW overwrites size, so it is reset to the buffer's capacity on every try.
        DWORD size = static_cast<DWORD>(m_perfData.size());
        const LONG status =
            RegQueryValueExW(HKEY_PERFORMANCE_DATA, L"238", nullptr, nullptr, m_perfData.data(), &size);
        if (status == ERROR_MORE_DATA) {
            // Grows by 4096 bytes per refusal until the data fits; the larger buffer is kept for
            // later reads.
            m_perfData.resize(m_perfData.size() + kPerfDataGrowth);
            continue;
        }
        RegCloseKey(HKEY_PERFORMANCE_DATA);
        if (status != ERROR_SUCCESS || size < sizeof(PERF_DATA_BLOCK))
            return std::nullopt;
        return size;
    }
}

void KCPUMeter::CollectCPUData() {
    // A nested call returns at once while a collection runs.
    if (m_collecting)
        return;
    m_collecting = true;
    if (const auto size = ReadPerformanceData()) {
        if (const auto times = ParseProcessorTimes(m_perfData.data(), *size))
            StoreCoreSample(times->counters, times->sampleTime);
    }
    m_collecting = false;
}

void KCPUMeter::StoreCoreSample(const std::vector<std::uint64_t>& counters, std::uint64_t sampleTime) {
    // The first successful sample fixes the count and sizes both vectors; a later sample with
    // another instance count copies only as many counters as both sides hold.
    if (m_processorCount < 0) {
        // The last instance of later systems is the total, not a processor.
        const int instances = static_cast<int>(counters.size());
        // On later systems 9 instances give 8 processors; an empty list gives 0, not -1, so the
        // count is not retried.
        m_processorCount = m_isWin2000OrLater ? std::max(instances - 1, 0) : instances;
        m_counters.assign(m_processorCount, 0);
        m_previousCounters.assign(m_processorCount, 0);
    }
    for (std::size_t i = 0; i < m_counters.size() && i < counters.size(); ++i) {
        // The shift leaves the last two samples for CPUCoreUsage; after the first sample the
        // previous values and time are still 0.
        m_previousCounters[i] = m_counters[i];
        m_counters[i] = counters[i];
    }
    m_previousSampleTime = m_sampleTime;
    m_sampleTime = sampleTime;
}

TCpuInfo GetCpuInfo() {
    // The lambda adapts __cpuidex to the register struct CpuInfoFromCpuid asks for by leaf and
    // sub-leaf; the result also lands in the global CpuInfo.
    CpuInfo = KCPUFigures::CpuInfoFromCpuid([](std::uint32_t leaf, std::uint32_t subLeaf) {
        int regs[4] = {};
        __cpuidex(regs, static_cast<int>(leaf), static_cast<int>(subLeaf));
        return KCPUFigures::CpuIdRegs{
            static_cast<std::uint32_t>(regs[0]), static_cast<std::uint32_t>(regs[1]),
            static_cast<std::uint32_t>(regs[2]), static_cast<std::uint32_t>(regs[3])};
    });
    return CpuInfo;
}

// Only the measuring thread's priority is raised, never the process's (real time would starve
// the whole system, the program's own main thread included); callers measure on a worker. The
// window is timed with the performance counter, so a late wake-up does not inflate the figure.
double GetCPUSpeed() {
    const HANDLE thread = GetCurrentThread();
    const int priority = GetThreadPriority(thread);
    LARGE_INTEGER frequency{};
    if (priority == THREAD_PRIORITY_ERROR_RETURN || !QueryPerformanceFrequency(&frequency) ||
        frequency.QuadPart <= 0)
        return 0;
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    Sleep(10);
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    // The performance counter and the time-stamp counter are read back to back at each end, so
    // ticks and elapsed time cover the same span.
    const std::uint64_t startTicks = __rdtsc();
    Sleep(500);
    QueryPerformanceCounter(&end);
    const std::uint64_t endTicks = __rdtsc();
    SetThreadPriority(thread, priority);
    // Counter ticks to microseconds: 5,000,000 ticks at 10,000,000 per second give 500,000 µs.
    const double elapsedMicroseconds =
        static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
    return KCPUFigures::CpuSpeedFromTicks(endTicks - startTicks, elapsedMicroseconds);
}

} // namespace Win::KCPU
