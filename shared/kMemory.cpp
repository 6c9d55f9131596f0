/*
 * Turns one memory status into the three sets of figures kMemory.h declares; each Group points at
 * one set's globals so that Reset and Fill serve all three alike. ApplyMemoryStatus clears every
 * set first, so a failed query leaves zeros rather than the last figures. It then fills the
 * physical set, the virtual-address set and the page-file set in turn, and derives MemoryFreeTenth
 * last from the page-file set.
 */
#include "shared/kMemory.h"

#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <cmath>

namespace kMemory {

namespace {

constexpr float kBytesPerMB = 1024.0f * 1024.0f;

struct Group {
    float* total;
    float* avail;
    float* used;
    std::string* totalTxt;
    std::string* availTxt;
    std::string* usedTxt;
    int* percent;
    int* availPercent;
    int* tenth;
};

// Each Group holds fixed addresses of the header's inline globals, so these three constants stay
// valid for the whole program.
const Group kPhys{&PhysTotal,   &PhysAvail,   &PhysUsed,         &PhysTotalTxt, &PhysAvailTxt,
                  &PhysUsedTxt, &PhysPercent, &PhysAvailPercent, &PhysTenth};
const Group kSwap{&SwapTotal,   &SwapAvail,   &SwapUsed,         &SwapTotalTxt, &SwapAvailTxt,
                  &SwapUsedTxt, &SwapPercent, &SwapAvailPercent, &SwapTenth};
const Group kMemoryGroup{&MemoryTotal,    &MemoryAvail,        &MemoryUsed,
                         &MemoryTotalTxt, &MemoryAvailTxt,     &MemoryUsedTxt,
                         &MemoryPercent,  &MemoryAvailPercent, &MemoryTenth};

void Reset(const Group& group) {
    *group.total = *group.avail = *group.used = 0;
    group.totalTxt->clear();
    group.availTxt->clear();
    group.usedTxt->clear();
    *group.percent = *group.availPercent = *group.tenth = 0;
}

// Used percent rounded (ties to even); 0 for an empty total.
int UsedPercent(std::uint64_t total, std::uint64_t used) {
    if (total == 0)
        return 0;
    // Worked: total 8 with used 1 is 12.5, which ties to even as 12; total 16 with used 5 is
    // 31.25, so 31.
    return static_cast<int>(kit::roundHalfEven(static_cast<double>(used) / static_cast<double>(total) * 100.0));
}

// load: the system's own percent in use; without it the percent is computed from the bytes.
void Fill(const Group& group, std::uint64_t total, std::uint64_t avail, std::optional<int> load) {
    // A figure of more available than total must not wrap the used one round.
    const std::uint64_t used = total > avail ? total - avail : 0;
    // Only the physical set is given a load: a load of 62 yields percent 62 and availPercent 38,
    // whatever the byte figures say.
    const int percent = load ? *load : UsedPercent(total, used);
    *group.total = static_cast<float>(total) / kBytesPerMB;
    *group.avail = static_cast<float>(avail) / kBytesPerMB;
    *group.used = static_cast<float>(used) / kBytesPerMB;
    *group.totalTxt = kStrings::GetFineSizeWithUnit(static_cast<float>(total), "0");
    *group.availTxt = kStrings::GetFineSizeWithUnit(static_cast<float>(avail), "0");
    *group.usedTxt = kStrings::GetFineSizeWithUnit(static_cast<float>(used), "0");
    *group.percent = percent;
    *group.availPercent = 100 - percent;
    *group.tenth = ToTenth(percent);
}

} // namespace

void ApplyMemoryStatus(const std::optional<MemoryStatus>& status) {
    Reset(kPhys);
    Reset(kSwap);
    Reset(kMemoryGroup);
    MemoryFreeTenth = 0;
    if (!status)
        return;
    const MemoryStatus& s = *status;
    Fill(kPhys, s.totalPhys, s.availPhys, static_cast<int>(s.memoryLoad));
    Fill(kSwap, s.totalVirtual, s.availVirtual, std::nullopt);
    Fill(kMemoryGroup, s.totalPageFile, s.availPageFile, std::nullopt);
    // Must follow the Fill of kMemoryGroup, which is what sets MemoryAvailPercent.
    MemoryFreeTenth = ToTenth(MemoryAvailPercent);
}

} // namespace kMemory
