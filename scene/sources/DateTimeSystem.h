// What the date source asks of the machine besides the clock and the zone (KDateTime's
// Platform): the time since the system started and the user's locale settings for dates.
#pragma once

#include "scene/sources/DateTimeFormat.h"

#include <cstdint>
#include <functional>

namespace DateTimeSystem {

struct TDateTimeSystem {
    std::function<std::uint64_t()> UpTimeMs; // milliseconds since the system started, never wrapping
    std::function<DateTimeFormat::TFormatSettings()> FormatSettings;
};

// The machine's answers (DateTimeSystem_win.cpp; natively, for tests, DateTimeSystem_posix.cpp).
TDateTimeSystem LocalDateTimeSystem();
// Tests replace what the sources made afterwards are given, and put LocalDateTimeSystem() back.
void SetDateTimeSystem(TDateTimeSystem system);
const TDateTimeSystem& CurrentDateTimeSystem();

} // namespace DateTimeSystem
