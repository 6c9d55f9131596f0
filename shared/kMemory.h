// Physical memory, the process's virtual address space and the commit limit as megabytes,
// percents, tenths and size texts, refreshed by UpdateMemoryData.
#pragma once

#include "shared/KSystemFigures.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kMemory {

// The system's memory status as reported, in bytes.
struct MemoryStatus {
    std::uint32_t memoryLoad = 0; // percent of physical memory in use
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0; // the commit limit
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0; // address space of this process
    std::uint64_t availVirtual = 0;
};

// Sizes in megabytes; texts are size texts with no decimals ("512M", "8G").
inline float PhysTotal = 0, PhysAvail = 0, PhysUsed = 0;
inline std::string PhysTotalTxt, PhysAvailTxt, PhysUsedTxt;
inline int PhysPercent = 0, PhysAvailPercent = 0, PhysTenth = 0;

inline float SwapTotal = 0, SwapAvail = 0, SwapUsed = 0;
inline std::string SwapTotalTxt, SwapAvailTxt, SwapUsedTxt;
inline int SwapPercent = 0, SwapAvailPercent = 0, SwapTenth = 0;

inline float MemoryTotal = 0, MemoryAvail = 0, MemoryUsed = 0;
inline std::string MemoryTotalTxt, MemoryAvailTxt, MemoryUsedTxt;
inline int MemoryPercent = 0, MemoryAvailPercent = 0, MemoryTenth = 0, MemoryFreeTenth = 0;

using KSystemFigures::ToTenth;

// Resets every figure above, then fills them from the status when there is one.
void ApplyMemoryStatus(const std::optional<MemoryStatus>& status);

// The system's memory status; nullopt when the query fails.
std::optional<MemoryStatus> QueryMemoryStatus();

// Queries the system and refreshes every figure above.
void UpdateMemoryData();

} // namespace kMemory
