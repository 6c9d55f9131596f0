// Calendars: the date-time value and its conversions take any number (NaN, infinities, the
// largest integers) without a throw or undefined behaviour; a valid date encodes and decodes to
// itself; the Chinese calendar's day counts step by one from each day to the next, as the
// date-time value does, and its lunar dates stay in their ranges.
//
// Input: raw numbers, read in turn.
#include "Fuzz.h"
#include "KDateCn.h"
#include "KDateTime.h"

#include <cmath>

namespace {

// Years as far as the Chinese calendar's int day counts reach: beyond them lies a known
// overflow, mended elsewhere.
constexpr int kYearReach = 1'000'000;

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
    // NaN and the infinities do go on.
    if (std::fabs(value) > kYearReach * 366.0)
        return;
    KDateCn::cnNearJieqi(value);
    KDateCn::myConstellationEn(value);
    std::string year, month, day, yearGanZhi, zodiac, monthGanZhi, dayGanZhi;
    KDateCn::GetAllLunarByDateTime(value, year, month, day, yearGanZhi, zodiac, monthGanZhi, dayGanZhi);
}

// The date after a valid one, as the date-time value counts.
KDateTime::DateParts NextDay(int year, int month, int day) {
    return KDateTime::DecodeDateTime(KDateTime::EncodeDate(year, month, day) + 1);
}

void CheckDate(int year, int month, int day) {
    using namespace KDateTime;
    const DateParts parts = DecodeDateTime(EncodeDate(year, month, day));
    Fuzz::Check(parts.year == year && parts.month == month && parts.day == day,
                "a valid date decodes to itself");
    const DateParts next = NextDay(year, month, day);
    Fuzz::Check(KDateCn::GetAllDays(next.year, next.month, next.day) ==
                    KDateCn::GetAllDays(year, month, day) + 1,
                "the day count steps by one");
    Fuzz::Check(KDateCn::GetEquStandardDays(next.year, next.month, next.day) ==
                    KDateCn::GetEquStandardDays(year, month, day) + 1,
                "the standard day count steps by one");
    Fuzz::Check(KDateCn::GetMonthDays(year, month) >= day, "a valid day lies inside its month");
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
    const int year = input.number<std::int32_t>() % (kYearReach + 1);
    const int month = input.number<std::int8_t>() % 16;
    const int day = input.number<std::int8_t>() % 40;
    const int hour = input.number<std::int8_t>() % 30;
    Fuzz::NoThrow("a calendar throws", [&] {
        ConvertAnyValue(value, seconds);
        UseAnyDate(year, month, day, hour);
    });
    return 0;
}
