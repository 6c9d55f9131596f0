// Dates and times for the date and weather sources: the date-time value, Unix epoch conversions in
// local time, parts of ISO date-time texts, and English, system-language and Chinese month and
// weekday names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace KDateTime {

// Days since 1899-12-30 00:00; the fraction is the time of day. floor() of the value is the day,
// before 1899 as well. Days from 1582-10-15 on are Gregorian, earlier ones Julian (the calendar in
// use then, as KDateCn counts days); years have no year 0: year -1 is the year before year 1.
using TDateTime = double;

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0; // 1 = Sunday ... 7 = Saturday
};

// Nothing sensible for invalid dates: callers check with IsValidDate first.
bool IsValidDate(int year, int month, int day);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0);
DateParts DecodeDateTime(TDateTime value);
int DayOfWeek(TDateTime value); // 1 = Sunday

// Unix seconds (UTC) and the date-time of the same instant on the UTC clock.
TDateTime UnixToDateTime(double unixSeconds);
double DateTimeToUnix(TDateTime utc);

// What the local machine answers; tests replace it (SetPlatform) to fix the clock and the zone.
struct Platform {
    std::function<double()> unixNow;                       // seconds since 1970-01-01 UTC
    std::function<std::int64_t(std::int64_t)> utcOffsetAt; // seconds east of UTC at that Unix instant
    std::function<std::string(int weekday, bool abbreviated)> weekdayName; // user's language, 1 = Sunday
};
Platform LocalPlatform(); // the C library's clock and zone, the system's day names
void SetPlatform(Platform platform);
const Platform& CurrentPlatform();

// --- Epoch and zone
double GetTimeZoneHour(); // offset from UTC now, in hours, daylight saving as it applies now
// The instant in local time, with the offset in force at that instant (not today's).
TDateTime EpochDate2TDateTime(std::int64_t seconds);
TDateTime EpochDate2TDate(std::int64_t seconds);
std::string EpochTime2TimeStr(std::string_view secondsText);       // "h:n", e.g. "7:5"
std::string EpochTime2MinutesAgoStr(std::string_view secondsText); // whole minutes elapsed, never below 0
TDateTime CurGMT();

// --- ISO date-time texts ("2020-05-01T07:15:00+08:00")
std::string transLongDate2HourMinTime(std::string_view iso);
std::string transLongDateTime2shortDate(std::string_view iso);

// --- Names; indexes outside the tables give an empty text.
std::string getMonthEnByDate(TDateTime date);
std::string getMonthEnShortByDate(TDateTime date);
std::string getWeekEnByDate(TDateTime date);
std::string getWeekEnShortByDate(TDateTime date);
std::string getWeekEn(int weekday); // 1 = Sunday
std::string getWeekEnShort(int weekday);
std::string getWeekCn(int weekday);
std::string getWeekCnByDate(TDateTime date);
std::string getWeekInSystemByDate(TDateTime date);
std::string getShortWeekInSystemByDate(TDateTime date);

// --- Platform halves (KDateTime_win.cpp, KDateTime_posix.cpp)
std::int64_t LocalUtcOffsetAt(std::int64_t unixSeconds);
std::string LocalWeekdayName(int weekday, bool abbreviated);

} // namespace KDateTime
