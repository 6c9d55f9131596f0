#include "shared/KCPUFigures.h"

#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>

namespace KCPUFigures {

namespace {

constexpr std::uint32_t kExtendedBase = 0x80000000;

std::string RegisterText(std::uint32_t value) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

// The brand text of the extended leaves 0x80000002..4 that the highest extended leaf allows.
std::string BrandName(const CpuIdQuery& cpuid) {
    const std::uint32_t highestExtended = cpuid(kExtendedBase, 0).eax;
    std::string name;
    for (std::uint32_t leaf = kExtendedBase + 2; leaf <= kExtendedBase + 4 && leaf <= highestExtended;
         ++leaf) {
        const CpuIdRegs r = cpuid(leaf, 0);
        name += RegisterText(r.eax) + RegisterText(r.ebx) + RegisterText(r.ecx) + RegisterText(r.edx);
    }
    return name.substr(0, name.find('\0'));
}

void FillIntel(const CpuIdQuery& cpuid, std::uint32_t highestLeaf, TCpuInfo& info) {
    info.kind = 1;
    if (highestLeaf > 3)
        info.coreCount = static_cast<int>(cpuid(4, 0).eax >> 26) + 1;
    if (highestLeaf > 5)
        info.hasSensor = (cpuid(6, 0).eax & 1) != 0;
    info.name = BrandName(cpuid);
}

void FillAmd(const CpuIdQuery& cpuid, TCpuInfo& info) {
    info.kind = 2;
    info.name = BrandName(cpuid);
    const std::uint32_t highestExtended = cpuid(kExtendedBase, 0).eax;
    if (highestExtended >= kExtendedBase + 8)
        info.coreCount = static_cast<int>(cpuid(kExtendedBase + 8, 0).ecx & 0xF) + 1;
    if (highestExtended >= kExtendedBase + 7) {
        const std::uint32_t features = cpuid(kExtendedBase + 7, 0).edx;
        info.hasSensor = (features & 1) != 0;
        info.hasFrequencyControl = (features & 2) != 0;
        info.hasVoltageControl = (features & 4) != 0;
    }
}

} // namespace

TCpuInfo CpuInfoFromCpuid(const CpuIdQuery& cpuid) {
    TCpuInfo info;
    const CpuIdRegs leaf0 = cpuid(0, 0);
    info.vendor = RegisterText(leaf0.ebx) + RegisterText(leaf0.edx) + RegisterText(leaf0.ecx);
    if (info.vendor == "GenuineIntel")
        FillIntel(cpuid, leaf0.eax, info);
    else if (info.vendor == "AuthenticAMD")
        FillAmd(cpuid, info);
    return info;
}

int TotalUsageMeter::addSample(std::uint64_t idleTime, std::uint64_t systemTime, int processorCount) {
    const bool first = m_previousIdle == 0;
    const double idleDelta = static_cast<double>(idleTime) - static_cast<double>(m_previousIdle);
    const double systemDelta = static_cast<double>(systemTime) - static_cast<double>(m_previousSystem);
    m_previousIdle = idleTime;
    m_previousSystem = systemTime;
    if (first || systemDelta <= 0 || processorCount <= 0)
        return 0;
    const double usage = 100.0 - idleDelta / systemDelta * 100.0 / processorCount;
    // Both times are read by separate queries, so the idle share can come out a little above one.
    return static_cast<int>(std::clamp(std::trunc(usage), 0.0, 100.0));
}

int CoreUsagePercent(std::uint64_t previousCounter, std::uint64_t counter, std::uint64_t previousTime,
                     std::uint64_t time) {
    if (previousTime == 0 || time <= previousTime)
        return 0;
    const double idleShare = (static_cast<double>(counter) - static_cast<double>(previousCounter)) /
                             static_cast<double>(time - previousTime);
    return static_cast<int>(std::clamp(kit::roundHalfEven((1.0 - idleShare) * 100.0), 0.0, 100.0));
}

double CpuSpeedFromTicks(std::uint64_t ticks, double elapsedMicroseconds) {
    if (!(elapsedMicroseconds > 0))
        return 0;
    return static_cast<double>(ticks) / elapsedMicroseconds;
}

} // namespace KCPUFigures
