#include "shared/KSystemFigures.h"

#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>

namespace KSystemFigures {

namespace {

double Megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / 1024 / 1024;
}

} // namespace

DiskFigures DiskFiguresFromBytes(std::uint64_t totalBytes, std::uint64_t freeBytes) {
    DiskFigures figures;
    figures.totalMB = Megabytes(totalBytes);
    figures.freeMB = Megabytes(freeBytes);
    // A volume can report more free bytes than its size (quota quirks); used never goes negative.
    figures.usedMB = Megabytes(totalBytes - std::min(freeBytes, totalBytes));
    if (figures.totalMB > 0)
        figures.usedPercent = std::clamp(static_cast<int>(kit::roundHalfEven(figures.usedMB / figures.totalMB * 100)), 0, 100);
    return figures;
}

int ToTenth(int percent) {
    if (percent <= 0)
        return 0;
    if (percent < 10)
        return 1;
    if (percent > 90 && percent < 100)
        return 9;
    return static_cast<int>(kit::roundHalfEven(percent / 10.0));
}

} // namespace KSystemFigures
