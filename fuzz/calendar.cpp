// Calendars: the date-time value and its conversions take any number (NaN, infinities, the
// largest integers) without a throw or undefined behaviour; a valid date encodes and decodes to
// itself; the Chinese calendar's day counts step by one from each day to the next, as the
// date-time value does, and its lunar dates stay in their ranges.
//
// Input: raw numbers, read in turn.
#include "fuzz/Fuzz.h"
#include "shared/KDateCn.h"
#include "shared/KDateTime.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The days either way that the date-time value decodes, about 27 million years; the calendars
// count every year of int.
constexpr double kValueReach = 1e10;

struct Date {
    int year, month, day;
};

void UseFixedPlatform() {
    KDateTime::Platform platform;
    platform.unixNow = [] { return 1.7e9; };
    platform.utcOffsetAt = [](std::int64_t) { return std::int64_t{8 * 3600}; };
    platform.weekdayName = [](int weekday, bool) { return std::to_string(weekday); };
    KDateTime::SetPlatform(platform);
}

void ConvertAnyValue(double value, std::int64_t seconds) {
    using namespace KDateTime;
    const DateParts parts = DecodeDateTime(value);
    Fuzz::Check(parts.dayOfWeek >= 0 && parts.dayOfWeek <= 7, "a weekday is 1-7, or 0 for no date");
    getMonthEnByDate(value);
    getWeekCnByDate(value);
    getWeekInSystemByDate(value);
    DateTimeToUnix(UnixToDateTime(value));
    EpochDate2TDateTime(seconds);
    EpochDate2TDate(seconds);
    EpochTime2TimeStr(std::to_string(seconds));
    EpochTime2MinutesAgoStr(std::to_string(seconds));
    LocalUtcOffsetAt(seconds);
    KDateCn::cnNearJieqi(value);
    KDateCn::myConstellationEn(value);
    std::string year, month, day, yearGanZhi, zodiac, monthGanZhi, dayGanZhi;
    KDateCn::GetAllLunarByDateTime(value, year, month, day, yearGanZhi, zodiac, monthGanZhi, dayGanZhi);
}

// The date after a valid one: as the date-time value counts where it reaches, beyond it (far
// from the calendar reform) by the lengths of the months. Nothing after the last day of int.
std::optional<Date> NextDay(int year, int month, int day) {
    const double next = KDateTime::EncodeDate(year, month, day) + 1;
    if (std::fabs(next) <= kValueReach) {
        const KDateTime::DateParts parts = KDateTime::DecodeDateTime(next);
        return Date{parts.year, parts.month, parts.day};
    }
    if (KDateTime::IsValidDate(year, month, day + 1))
        return Date{year, month, day + 1};
    if (month < 12)
        return Date{year, month + 1, 1};
    if (year == std::numeric_limits<int>::max())
        return std::nullopt;
    return Date{year + 1, 1, 1};
}

void CheckDate(int year, int month, int day) {
    using namespace KDateTime;
    const double value = EncodeDate(year, month, day);
    if (std::fabs(value) <= kValueReach) {
        const DateParts parts = DecodeDateTime(value);
        Fuzz::Check(parts.year == year && parts.month == month && parts.day == day,
                    "a valid date decodes to itself");
    }
    Fuzz::Check(KDateCn::GetMonthDays(year, month) >= day, "a valid day lies inside its month");
    const std::optional<Date> next = NextDay(year, month, day);
    if (!next)
        return;
    Fuzz::Check(KDateCn::GetAllDays(next->year, next->month, next->day) ==
                    KDateCn::GetAllDays(year, month, day) + 1,
                "the day count steps by one");
    Fuzz::Check(KDateCn::GetEquStandardDays(next->year, next->month, next->day) ==
                    KDateCn::GetEquStandardDays(year, month, day) + 1,
                "the standard day count steps by one");
}

void CheckLunar(int year, int month, int day) {
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    if (!KDateCn::GetLunarFromDay(year, month, day, lunarYear, lunarMonth, lunarDay, leap))
        return;
    Fuzz::Check(lunarMonth >= 1 && lunarMonth <= 12 && lunarDay >= 1 && lunarDay <= 30,
                "a lunar date lies in its ranges");
}

void UseAnyDate(int year, int month, int day, int hour) {
    KDateCn::GetCalendarType(year, month, day);
    KDateCn::GetMonthDays(year, month);
    KDateCn::GetDayFromYearBegin(year, month, day, hour);
    KDateCn::GetGanZhiFromDay(year, month, day);
    KDateCn::GetGanZhiFromYear(year, month, day);
    KDateCn::GetGanZhiFromMonth(year, month, day, hour);
    KDateCn::GetXingZuoFromMonthDay(month, day);
    KDateCn::CnYearTxt(year);
    KDateCn::CnMonthTxt(month);
    KDateCn::CnDayTxt(day);
    KDateCn::CnHourTxt(hour);
    KDateCn::GetLunarMonth(year, month, day);
    int m = 0, d = 0, h = 0, n = 0;
    KDateCn::GetJieQiInAYear(year, hour, m, d, h, n);
    if (KDateTime::IsValidDate(year, month, day))
        CheckDate(year, month, day);
    CheckLunar(year, month, day);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fixed = (UseFixedPlatform(), true);
    (void)fixed;
    Fuzz::Input input(data, size);
    const double value = input.number<double>();
    const auto seconds = input.number<std::int64_t>();
    const int year = input.number<std::int32_t>();
    const int month = input.number<std::int8_t>() % 16;
    const int day = input.number<std::int8_t>() % 40;
    const int hour = input.number<std::int8_t>() % 30;
    // The numeric functions take any month and day a caller passes, also far out of range.
    const int anyMonth = input.number<std::int32_t>();
    const int anyDay = input.number<std::int32_t>();
    Fuzz::NoThrow("a calendar throws", [&] {
        ConvertAnyValue(value, seconds);
        UseAnyDate(year, month, day, hour);
        UseAnyDate(year, anyMonth, anyDay, hour);
    });
    return 0;
}
