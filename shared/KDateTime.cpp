/*
 * Converts between civil dates and TDateTime day counts through Julian day numbers, using the
 * Julian calendar before 1582-10-15 and the Gregorian one from then on, and turning historical
 * years (no year 0) into astronomical ones. Encoding runs Astronomical, then DayNumber, then
 * subtracts kJdnOfZero; decoding adds it back, runs FromDayNumber and Historical, and splits the
 * fraction into rounded seconds. The clock, zone offset and system weekday names come from one
 * function-local Platform, which SetPlatform overwrites and every epoch helper reads through
 * CurrentPlatform. Name lookups go through Entry and give an empty string outside the table.
 */
#include "shared/KDateTime.h"

#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

namespace KDateTime {

namespace {

// Added when decoding and subtracted when encoding, so TDateTime 0.0 is this Julian day number.
constexpr std::int64_t kJdnOfZero = 2415019;      // 1899-12-30, day 0 of TDateTime
// Day numbers from here on are decoded with the Gregorian formula, and earlier ones as Julian.
constexpr std::int64_t kFirstGregorian = 2299161; // 1582-10-15
constexpr double kUnixEpoch = 25569.0;            // 1970-01-01 as TDateTime
constexpr double kSecondsPerDay = 86400.0;

constexpr std::array<std::string_view, 7> kWeekCn = {"日", "一", "二", "三", "四", "五", "六"};

// Rounds toward negative infinity where / truncates, so negative years and days split correctly:
// FloorDiv(-7, 4) is -7/4 = -1, the remainder is nonzero and the signs differ, giving -2.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Year numbers without a year 0 as astronomical ones (1 BC = 0) and back.
std::int64_t Astronomical(int year) {
    // Example: -1 (1 BC) becomes 0 and -2 becomes -1; positive years are unchanged, and Historical
    // maps 0 back to -1.
    return year < 0 ? year + 1 : year;
}
int Historical(std::int64_t year) {
    return static_cast<int>(year <= 0 ? year - 1 : year);
}

// Julian day number of a civil date in the given calendar (astronomical year).
std::int64_t DayNumber(std::int64_t year, int month, int day, bool gregorian) {
    // Makes the year start in March so that the leap day falls last: January and February become
    // months 10 and 11 of the previous year. Example: Gregorian 2000-03-01 gives y = 6800, m = 0,
    // jdn = 1 + 2482000 + 1700 = 2483701, then -68 + 17 - 32045 = 2451605.
    const std::int64_t a = month <= 2 ? 1 : 0;
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    std::int64_t jdn = day + FloorDiv(153 * m + 2, 5) + 365 * y + FloorDiv(y, 4);
    return gregorian ? jdn - FloorDiv(y, 100) + FloorDiv(y, 400) - 32045 : jdn - 32083;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

// Reverses DayNumber. The Gregorian branch first takes whole 400-year cycles of 146097 days, and
// the Julian branch keeps centuries at 0. m counts months from March, and FloorDiv(m, 10) is 1
// only for January and February, which moves them into the next year.
Civil FromDayNumber(std::int64_t jdn) {
    std::int64_t c = 0, centuries = 0;
    if (jdn >= kFirstGregorian) {
        const std::int64_t a = jdn + 32044;
        centuries = FloorDiv(4 * a + 3, 146097);
        c = a - FloorDiv(146097 * centuries, 4);
    } else {
        c = jdn + 32082;
    }
    const std::int64_t years = FloorDiv(4 * c + 3, 1461);
    const std::int64_t e = c - FloorDiv(1461 * years, 4);
    const std::int64_t m = FloorDiv(5 * e + 2, 153);
    Civil out{};
    out.day = static_cast<int>(e - FloorDiv(153 * m + 2, 5) + 1);
    out.month = static_cast<int>(m + 3 - 12 * FloorDiv(m, 10));
    out.year = 100 * centuries + years - 4800 + FloorDiv(m, 10);
    return out;
}

// Only the year 1582 needs the month and day to decide the calendar.
bool IsGregorianDate(std::int64_t astronomicalYear, int month, int day) {
    if (astronomicalYear != 1582)
        return astronomicalYear > 1582;
    return month > 10 || (month == 10 && day >= 15);
}

// month must be 1-12 because it indexes kDays. FloorDiv keeps the Julian every-fourth-year rule
// right for negative astronomical years, e.g. -4 is a leap year.
int DaysInMonth(std::int64_t astronomicalYear, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2)
        return kDays[month - 1];
    const bool leap = astronomicalYear > 1582 ? (astronomicalYear % 4 == 0 &&
                                                 (astronomicalYear % 100 != 0 || astronomicalYear % 400 == 0))
                                              : FloorDiv(astronomicalYear, 4) * 4 == astronomicalYear;
    return leap ? 29 : 28;
}

// Trims the text and accepts one leading '+'. Empty text, trailing junk and values beyond 64 bits
// all give nullopt.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    const std::string trimmed = kStrings::Trim(text);
    std::string_view digits = trimmed;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

// Maps a 1-based index to the table; anything outside 1..N gives an empty string.
template <std::size_t N> std::string Entry(const std::array<std::string_view, N>& table, int oneBased) {
    if (oneBased < 1 || oneBased > static_cast<int>(N))
        return {};
    return std::string(table[static_cast<std::size_t>(oneBased - 1)]);
}

// Built on first use and kept for the life of the program; SetPlatform assigns into this same
// object, so later CurrentPlatform calls see the replacement.
Platform& PlatformSlot() {
    static Platform platform = LocalPlatform();
    return platform;
}

} // namespace

// Year 0 is refused because years are historical.
bool IsValidDate(int year, int month, int day) {
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return false;
    const std::int64_t y = Astronomical(year);
    if (y == 1582 && month == 10 && day > 4 && day < 15)
        return false; // the days the Gregorian reform left out
    return day <= DaysInMonth(y, month);
}

// The calendar is picked from the date itself, so Julian 1582-10-04 and Gregorian 1582-10-15
// encode to the consecutive days -115858 and -115857.
TDateTime EncodeDate(int year, int month, int day) {
    const std::int64_t y = Astronomical(year);
    return static_cast<double>(DayNumber(y, month, day, IsGregorianDate(y, month, day)) - kJdnOfZero);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

// floor keeps negative values on the right day: -0.25 is day -1 (1899-12-29) at 18:00.
DateParts DecodeDateTime(TDateTime value) {
    // About 27 million years either way: far beyond any calendar here, and safe to count in days.
    if (!std::isfinite(value) || std::fabs(value) > 1e10)
        return {};
    const double day = std::floor(value);
    const Civil civil = FromDayNumber(static_cast<std::int64_t>(day) + kJdnOfZero);
    DateParts parts;
    parts.year = Historical(civil.year);
    parts.month = civil.month;
    parts.day = civil.day;
    // Whole seconds, rounded, so that 07:05 stored as a fraction does not read back as 07:04:59.
    auto seconds = static_cast<std::int64_t>(kit::roundHalfEven((value - day) * kSecondsPerDay));
    // A fraction just below 1 can round up to 86400 seconds; it is held at 23:59:59 so the date
    // parts do not need to roll over.
    if (seconds >= 86400)
        seconds = 86399;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    parts.dayOfWeek = DayOfWeek(value);
    return parts;
}

// Adding 6 puts day 0 at remainder 6, which is 7 = Saturday; FloorDiv keeps the remainder in 0-6
// for negative days.
int DayOfWeek(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e10)
        return 0;
    // 1899-12-30 was a Saturday.
    const auto day = static_cast<std::int64_t>(std::floor(value)) + 6;
    return static_cast<int>(day - 7 * FloorDiv(day, 7)) + 1;
}

// No zone is applied: both sides describe the UTC clock.
TDateTime UnixToDateTime(double unixSeconds) {
    return kUnixEpoch + unixSeconds / kSecondsPerDay;
}

double DateTimeToUnix(TDateTime utc) {
    return (utc - kUnixEpoch) * kSecondsPerDay;
}

Platform LocalPlatform() {
    Platform platform;
    platform.unixNow = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    platform.utcOffsetAt = LocalUtcOffsetAt;
    platform.weekdayName = LocalWeekdayName;
    return platform;
}

void SetPlatform(Platform platform) {
    PlatformSlot() = std::move(platform);
}

const Platform& CurrentPlatform() {
    return PlatformSlot();
}

// The offset is taken at the current instant, truncated to whole seconds.
double GetTimeZoneHour() {
    const auto now = static_cast<std::int64_t>(std::floor(CurrentPlatform().unixNow()));
    return static_cast<double>(CurrentPlatform().utcOffsetAt(now)) / 3600.0;
}

// The offset is the one in force at that instant, so daylight saving follows the date and not
// today.
TDateTime EpochDate2TDateTime(std::int64_t seconds) {
    // Added as doubles: a reply's epoch text may hold any 64-bit number.
    return UnixToDateTime(static_cast<double>(seconds) +
                          static_cast<double>(CurrentPlatform().utcOffsetAt(seconds)));
}

TDateTime EpochDate2TDate(std::int64_t seconds) {
    return std::floor(EpochDate2TDateTime(seconds));
}

std::string EpochTime2TimeStr(std::string_view secondsText) {
    // Text that does not parse counts as the epoch instant; hours and minutes are not zero-padded.
    const DateParts parts = DecodeDateTime(EpochDate2TDateTime(ParseInt64(secondsText).value_or(0)));
    return std::to_string(parts.hour) + ":" + std::to_string(parts.minute);
}

std::string EpochTime2MinutesAgoStr(std::string_view secondsText) {
    // A timestamp in the future gives a negative elapsed time, which is reported as 0.
    const double elapsed =
        CurrentPlatform().unixNow() - static_cast<double>(ParseInt64(secondsText).value_or(0));
    const double minutes = std::floor(elapsed / 60.0);
    return std::to_string(minutes > 0 ? static_cast<std::int64_t>(minutes) : 0);
}

TDateTime CurGMT() {
    return UnixToDateTime(CurrentPlatform().unixNow());
}

// Takes the five characters after 'T' ("07:15" from "2020-05-01T07:15:00+08:00"), and an empty
// string when there is no 'T'.
std::string transLongDate2HourMinTime(std::string_view iso) {
    const std::string text = kStrings::Trim(iso);
    const std::size_t t = text.find('T');
    return t == std::string::npos ? std::string() : text.substr(t + 1, 5);
}

// With no 'T', find returns npos and the whole trimmed text comes back.
std::string transLongDateTime2shortDate(std::string_view iso) {
    const std::string text = kStrings::Trim(iso);
    return text.substr(0, text.find('T'));
}

std::string getMonthEnByDate(TDateTime date) {
    return Entry(kStrings::MonthString, DecodeDateTime(date).month);
}

std::string getMonthEnShortByDate(TDateTime date) {
    return Entry(kStrings::MonthStringShort, DecodeDateTime(date).month);
}

std::string getWeekEnByDate(TDateTime date) {
    return getWeekEn(DayOfWeek(date));
}

std::string getWeekEnShortByDate(TDateTime date) {
    return getWeekEnShort(DayOfWeek(date));
}

std::string getWeekEn(int weekday) {
    return Entry(kStrings::WeekString, weekday);
}

std::string getWeekEnShort(int weekday) {
    return Entry(kStrings::WeekStringShort, weekday);
}

std::string getWeekCn(int weekday) {
    return Entry(kWeekCn, weekday);
}

std::string getWeekCnByDate(TDateTime date) {
    return getWeekCn(DayOfWeek(date));
}

// The platform receives 1 = Sunday together with the abbreviation flag.
std::string getWeekInSystemByDate(TDateTime date) {
    return CurrentPlatform().weekdayName(DayOfWeek(date), false);
}

std::string getShortWeekInSystemByDate(TDateTime date) {
    return CurrentPlatform().weekdayName(DayOfWeek(date), true);
}

} // namespace KDateTime
