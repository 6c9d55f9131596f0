/*
 * Windows versions of the local-time helpers. The UTC offset comes from converting an instant to
 * the user's zone with the system's rules and subtracting. Weekday names come from the user's
 * default locale, falling back to getWeekEn or getWeekEnShort when it gives none.
 */
#include "shared/KDateTime.h"
#include "base/win/WideText.h"

#include <windows.h>

namespace KDateTime {

namespace {

constexpr std::int64_t kFileTimeTo1970 = 116444736000000000; // 100 ns units from 1601 to 1970
constexpr std::int64_t kTicksPerSecond = 10000000;

std::int64_t Ticks(const SYSTEMTIME& time) {
    FILETIME file{};
    if (!SystemTimeToFileTime(&time, &file))
        return 0;
    return static_cast<std::int64_t>(file.dwHighDateTime) << 32 | file.dwLowDateTime;
}

} // namespace

// The rules of the user's zone for that instant's year (daylight saving included).
std::int64_t LocalUtcOffsetAt(std::int64_t unixSeconds) {
    // Seconds since 1970 become 100 ns FILETIME ticks; an instant before 1601 goes negative and
    // gives offset 0.
    const std::int64_t ticks = unixSeconds * kTicksPerSecond + kFileTimeTo1970;
    if (ticks < 0)
        return 0;
    FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{}, local{};
    if (!FileTimeToSystemTime(&file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    // Both SYSTEMTIMEs go back to ticks, so their difference is the offset: local 18:00 for UTC
    // 09:00 gives 32400.
    return (Ticks(local) - Ticks(utc)) / kTicksPerSecond;
}

std::string LocalWeekdayName(int weekday, bool abbreviated) {
    if (weekday < 1 || weekday > 7)
        return {};
    // The locale's day names start with Monday; ours with Sunday.
    const int fromMonday = (weekday + 5) % 7;
    // (weekday + 5) % 7 maps Sunday (1) to 6, the seventh name, and Monday (2) to 0, the first.
    const LCTYPE type =
        static_cast<LCTYPE>((abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + fromMonday);
    wchar_t buffer[80] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 80);
    // n counts the terminating null, hence n - 1 below; an n of 0 or 1 means a failure or an empty
    // name.
    if (n <= 1)
        return abbreviated ? getWeekEnShort(weekday) : getWeekEn(weekday);
    return Win::fromWide(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
}

} // namespace KDateTime
