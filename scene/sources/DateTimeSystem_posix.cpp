#include "scene/sources/DateTimeSystem.h"

#include <ctime>

namespace DateTimeSystem {

// The native build serves tests: the time since boot, and the English settings.
TDateTimeSystem LocalDateTimeSystem() {
    TDateTimeSystem system;
    system.UpTimeMs = [] {
        timespec now{};
        if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
            return std::uint64_t{0};
        return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
               static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
    };
    system.FormatSettings = [] { return DateTimeFormat::TFormatSettings{}; };
    return system;
}

} // namespace DateTimeSystem
