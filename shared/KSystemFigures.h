// The arithmetic behind the disk and usage figures of the system actions: megabytes, percents
// and tenths.
#pragma once

#include <cstdint>

namespace KSystemFigures {

struct DiskFigures {
    double totalMB = 0;
    double usedMB = 0;
    double freeMB = 0;
    int usedPercent = 0; // 0..100; 0 when the total is not positive
};

// Figures of a volume from its total size and its total free bytes.
DiskFigures DiskFiguresFromBytes(std::uint64_t totalBytes, std::uint64_t freeBytes);

// A percent as tenths: 0 up to 0, at least 1 from 1 and at most 9 below 100, else percent / 10
// rounded with ties to even.
int ToTenth(int percent);

} // namespace KSystemFigures
