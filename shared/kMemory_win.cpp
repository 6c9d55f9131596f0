/*
 * Copies GlobalMemoryStatusEx's figures field by field into a MemoryStatus, or gives nullopt when
 * the call fails; UpdateMemoryData passes either result on to ApplyMemoryStatus.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/kMemory.h"

namespace kMemory {

std::optional<MemoryStatus> QueryMemoryStatus() {
    MEMORYSTATUSEX raw{};
    // The call requires dwLength to be set first.
    raw.dwLength = sizeof(raw);
    if (!GlobalMemoryStatusEx(&raw))
        return std::nullopt;
    MemoryStatus status;
    status.memoryLoad = raw.dwMemoryLoad;
    status.totalPhys = raw.ullTotalPhys;
    status.availPhys = raw.ullAvailPhys;
    status.totalPageFile = raw.ullTotalPageFile;
    status.availPageFile = raw.ullAvailPageFile;
    status.totalVirtual = raw.ullTotalVirtual;
    status.availVirtual = raw.ullAvailVirtual;
    return status;
}

void UpdateMemoryData() {
    ApplyMemoryStatus(QueryMemoryStatus());
}

} // namespace kMemory
