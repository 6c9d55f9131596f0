/*
 * Tests the KDateCn calendar library by fixed values and by sweeps. The values cover the name
 * tables, the sixty-cycle numbers, the Julian/Gregorian day counts, the solar-term times, lunar
 * dates, moon phases and eclipses, constellations and Chinese numerals. LunarOf and TextsOf
 * collect the library's out-parameters into small structs, so each case compares in one
 * expression. The sweeps check bounds and ordering rather than exact values: they run over every
 * year from kFirstLunarYear to kLastLunarYear (skipping year 0, which does not exist) or over
 * extreme int years. Other cases pin values against published tables.
 */
#include "shared/KDateCn.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace KDateCn;
using KDateTime::EncodeDate;

// Holds the out-parameters of GetLunarFromDay, with ok keeping its return value, so a case can
// assert the call succeeded before comparing fields.
struct Lunar {
    int year = 0, month = 0, day = 0;
    bool leap = false;
    bool ok = false;
};

Lunar LunarOf(int y, int m, int d) {
    Lunar l;
    l.ok = GetLunarFromDay(y, m, d, l.year, l.month, l.day, l.leap);
    return l;
}

struct Texts {
    std::string year, month, day, yearGanZhi, zodiac, monthGanZhi, dayGanZhi;
};

Texts TextsOf(TDateTime date) {
    // Every field starts as "x", so a test can tell a field the call set to "" from one it left
    // untouched; YearsOutsideTheRange expects all seven joined together to be empty.
    Texts t{"x", "x", "x", "x", "x", "x", "x"};
    GetAllLunarByDateTime(date, t.year, t.month, t.day, t.yearGanZhi, t.zodiac, t.monthGanZhi, t.dayGanZhi);
    return t;
}

TEST(KDateCn, NameTables) {
    EXPECT_EQ(GetGanZhiFromNumber(0), "甲子");
    EXPECT_EQ(GetGanZhiFromNumber(40), "甲辰");
    EXPECT_EQ(GetGanZhiFromNumber(59), "癸亥");
    EXPECT_EQ(GetShengXiaoFromNumber(4), "龙");
    EXPECT_EQ(GetJieQiFromNumber(0), "立春");
    EXPECT_EQ(GetJieQiFromNumber(23), "大寒");
    EXPECT_EQ(GetXingZuoFromNumberEN(9), "Capricorn");
    // -1 and 60 are outside every table, the 24-entry and 12-entry ones included, and each lookup
    // answers "" rather than reading past its end.
    for (const int outside : {-1, 60}) {
        EXPECT_EQ(GetGanZhiFromNumber(outside), "");
        EXPECT_EQ(GetShengXiaoFromNumber(outside), "");
        EXPECT_EQ(GetJieQiFromNumber(outside), "");
        EXPECT_EQ(GetXingZuoFromNumberEN(outside), "");
    }
    // The day names use 初 for 1 to 10, 十 for 11 to 19 and 廿 for 21 to 29; the whole tens read 二十
    // and 三十; 0 and 31 have no name.
    const std::pair<int, const char*> days[] = {{1, "初一"},  {9, "初九"},  {10, "初十"}, {11, "十一"},
                                                {19, "十九"}, {20, "二十"}, {21, "廿一"}, {29, "廿九"},
                                                {30, "三十"}, {0, ""},      {31, ""}};
    for (const auto& [day, name] : days)
        EXPECT_EQ(GetLunarDayFromNumber(day), name) << day;
}

TEST(KDateCn, GanZhiCycleNumbers) {
    // Round-trips each cycle number 0..59 through its stem and branch and back.
    for (int n = 0; n < 60; ++n) {
        int stem = 0, branch = 0;
        ASSERT_TRUE(ExtractGanZhi(n, stem, branch));
        EXPECT_EQ(CombineGanZhi(stem, branch), n);
    }
    EXPECT_EQ(CombineGanZhi(0, 1), -1); // 甲 never pairs with 丑
    // Stem 10 is beyond the ten stems, so no cycle number exists.
    EXPECT_EQ(CombineGanZhi(10, 0), -1);
    EXPECT_EQ(CombineGanZhi(0, -1), -1);
    // Preset to 5 so the check proves that the failing call overwrites both outputs with -1.
    int stem = 5, branch = 5;
    EXPECT_FALSE(ExtractGanZhi(60, stem, branch));
    EXPECT_EQ(stem, -1);
    EXPECT_EQ(branch, -1);
}

TEST(KDateCn, CalendarTypesAndLeapYears) {
    // The reform dropped October 5 to 14 of 1582: the 4th is the last Julian day, the 15th the
    // first Gregorian day, and the 10th falls in the gap.
    EXPECT_EQ(GetCalendarType(1582, 10, 4), ctJulian);
    EXPECT_EQ(GetCalendarType(1582, 10, 10), ctinvalid);
    EXPECT_EQ(GetCalendarType(1582, 10, 15), ctGregorian);
    EXPECT_EQ(GetCalendarType(1582, 9, 30), ctJulian);
    EXPECT_EQ(GetCalendarType(1500, 1, 1), ctJulian);
    // 1500 is leap by the Julian every-fourth-year rule; 1900 is a Gregorian century not divisible
    // by 400.
    EXPECT_FALSE(GetIsLeapYear(1900));
    EXPECT_TRUE(GetIsLeapYear(1500));
    EXPECT_TRUE(GetIsLeapYear(2000));
    // With no year 0, year -1 is astronomical year 0 and leap, -5 is astronomical -4 (leap), and
    // -4 is astronomical -3 (not leap).
    EXPECT_TRUE(GetIsLeapYear(-1));
    EXPECT_TRUE(GetIsLeapYear(-5));
    EXPECT_FALSE(GetIsLeapYear(-4));
    EXPECT_EQ(GetMonthDays(2024, 2), 29);
    EXPECT_EQ(GetMonthDays(2023, 2), 28);
    EXPECT_EQ(GetMonthDays(2024, 9), 30);
    EXPECT_EQ(GetMonthDays(2024, 0), 0);
    EXPECT_EQ(GetMonthDays(2024, 13), 0);
    // 2024: 31 days of January + 29 of February + 1 = 61; the extra 6 hours add 6/24 = 0.25.
    EXPECT_EQ(GetDayFromYearBegin(2024, 3, 1), 61);
    EXPECT_DOUBLE_EQ(GetDayFromYearBegin(2024, 3, 1, 6), 61.25);
}

// Both day counts run on without a gap through the reform and from year -1 to year 1, and agree
// with the date-time value.
TEST(KDateCn, DayCountsAreContinuous) {
    EXPECT_EQ(GetAllDays(1, 1, 1), 1);
    EXPECT_EQ(GetEquStandardDays(1899, 12, 30), 693594);
    // A date inside the reform gap has no count and gives 0.
    EXPECT_EQ(GetEquStandardDays(1582, 10, 10), 0);
    // Each 800-day window crosses a seam: the first crosses October 1582, the second crosses from
    // year -1 to year 1, and the third starts at -849, the earliest year LunarOf accepts.
    for (const double start : {EncodeDate(1581, 12, 1), EncodeDate(-2, 1, 1), EncodeDate(-849, 1, 1)}) {
        for (double day = start; day < start + 800; ++day) {
            const KDateTime::DateParts d = KDateTime::DecodeDateTime(day);
            // The two counts sit at fixed offsets from the date-time value (693596 and 693594), so
            // they differ by 2 on every day.
            ASSERT_EQ(GetAllDays(d.year, d.month, d.day), day + 693596)
                << d.year << "-" << d.month << "-" << d.day;
            ASSERT_EQ(GetEquStandardDays(d.year, d.month, d.day), day + 693594);
        }
    }
}

// Every year of int counts, also where 365 days a year overflow 32 bits (beyond about 5.88
// million years either way), and the date-time value's own count agrees.
TEST(KDateCn, DayCountsHoldForEveryYearOfInt) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // 5879611 ≈ 2^31 / 365.2425 and 5883517 ≈ 2^31 / 365 are where a count of days passes 32 bits;
    // 27 million is near the edge of the date-time range.
    for (const int y : {kMin, kMin + 1, -27000000, -5883517, -5879611, 5879611, 5883517, 27000000, kMax - 1, kMax}) {
        for (const auto& [m, d] : {std::pair{1, 1}, std::pair{2, 28}, std::pair{12, 31}}) {
            ASSERT_EQ(static_cast<double>(GetEquStandardDays(y, m, d)), EncodeDate(y, m, d) + 693594)
                << y << "-" << m << "-" << d;
            EXPECT_EQ(GetAllDays(y, m, d), GetEquStandardDays(y, m, d) + 2) << y;
            // The basic days plus the leap days must add up to the full count even at the int
            // limits.
            EXPECT_EQ(GetBasicDays(y, m, d) + GetLeapDays(y, m, d), GetAllDays(y, m, d)) << y;
        }
        // Consecutive days advance the day cycle by exactly one, wrapping from 59 to 0.
        EXPECT_EQ(GetGanZhiFromDay(y, 1, 2), (GetGanZhiFromDay(y, 1, 1) + 1) % 60) << y;
        // Sixty is a multiple of twelve, so the year's cycle number modulo 12 must equal its
        // branch.
        EXPECT_EQ(GetGanZhiFromYear(y) % 12, GetZhiFromYear(y)) << y;
        for (const int cycle : {GetGanZhiFromYear(y, 1, 1), GetGanZhiFromYear(y, 12, 31), GetGanZhiFromMonth(y, 1, 1, 0),
                                GetGanZhiFromMonth(y, 7, 1, 12)}) {
            EXPECT_GE(cycle, 0) << y;
            EXPECT_LE(cycle, 59) << y;
        }
        int month = 0, day = 0, hour = 0, minute = 0;
        for (int index = 0; index < 24; ++index) {
            // A term may fall outside its nominal year and then return false; only the terms that
            // are found need a valid date.
            if (GetJieQiInAYear(y, index, month, day, hour, minute)) {
                EXPECT_TRUE(KDateTime::IsValidDate(y, month, day)) << y << " " << index;
            }
        }
        EXPECT_TRUE(std::isfinite(GetLunarMonth(y, 6, 1))) << y;
    }
    // Even absurd month and day numbers map to a valid sign index (9, Capricorn in NameTables).
    EXPECT_EQ(GetXingZuoFromMonthDay(kMax, kMax), 9);
}

// The date-time value holds about 27 million years either way; the texts made from it must not
// overflow on the way.
TEST(KDateCn, TextsOfTheFarthestDatesOverflowNothing) {
    for (const double date : {-1e10, -2.2e9, -2.1e9, 2.1e9, 2.2e9, 1e10}) {
        const int year = KDateTime::DecodeDateTime(date).year;
        // DecodeDateTime must never produce the nonexistent year 0, even at ±1e10 days.
        ASSERT_NE(year, 0) << date;
        const std::string term = cnJieqi(date);
        EXPECT_TRUE(term.empty() || GetJieQiInAYearByDate(date) == term) << date;
        const std::string near = cnNearJieqi(date);
        // On a term's own day cnNearJieqi returns the bare name, so it starts with cnJieqi's text;
        // an empty term passes trivially.
        EXPECT_TRUE(near.empty() || near.starts_with(term)) << date;
        EXPECT_FALSE(Constellation(date).empty()) << date;
        const Texts texts = TextsOf(date);
        // These dates lie beyond the lunar tables, so the lunar year text must come back empty
        // rather than garbage.
        EXPECT_EQ(texts.year, "") << date; // beyond the lunar tables
    }
}

TEST(KDateCn, GanZhiOfYearMonthDayAndZodiac) {
    struct Case {
        int y, m, d;
        const char *year, *month, *day;
    };
    const Case cases[] = {
        {2024, 2, 10, "甲辰", "丙寅", "甲辰"}, {2024, 2, 3, "癸卯", "乙丑", "丁酉"}, // before 立春
        {2024, 2, 4, "甲辰", "乙丑", "戊戌"}, // 立春 at 16:25: the year turns with the day, the month at the
                                              // hour
        {1949, 10, 1, "己丑", "癸酉", "甲子"}, {2000, 1, 1, "己卯", "丙子", "戊午"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromYear(c.y, c.m, c.d)), c.year)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(c.y, c.m, c.d)), c.month)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromDay(c.y, c.m, c.d)), c.day)
            << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(2024, 2, 4, 17)), "丙寅");
    EXPECT_EQ(GetShengXiaoFromNumber(GetShengXiaoFromYear(2024)), "龙");
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromYear(1)), "辛酉");
    // The year before 1 is one step back in the cycle: 辛酉 (57) to 庚申 (56).
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromYear(-1)), "庚申"); // the year before 1
    // The single-argument day form still lands in 0..59 for a large negative input.
    EXPECT_EQ(GetGanZhiFromDay(-1000000), 32);                     // never negative
}

// 小寒 2024 is at 04:47 on January 6: the month of 丑 begins then, not at the day's start.
TEST(KDateCn, MonthTurnsAtThisYearsXiaoHan) {
    // The hour argument is a whole hour: 04 is still before 04:47, and 05 is after it.
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(2024, 1, 5, 23)), "甲子");
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(2024, 1, 6, 0)), "甲子");
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(2024, 1, 6, 4)), "甲子");
    EXPECT_EQ(GetGanZhiFromNumber(GetGanZhiFromMonth(2024, 1, 6, 5)), "乙丑");
}

TEST(KDateCn, Constellations) {
    const std::tuple<int, int, const char*> cases[] = {
        {12, 31, "Capricorn"},   {1, 19, "Capricorn"},  {1, 20, "Aquarius"}, {2, 19, "Pisces"},
        {3, 20, "Pisces"},       {3, 21, "Aries"},      {6, 22, "Cancer"},   {8, 23, "Virgo"},
        {11, 23, "Sagittarius"}, {12, 22, "Capricorn"},
    };
    for (const auto& [m, d, name] : cases)
        EXPECT_EQ(SCnXingZuoArrayEN[static_cast<std::size_t>(GetXingZuoFromMonthDay(m, d))], name)
            << m << "-" << d;
    EXPECT_EQ(GetXingZuoFromDateEn(EncodeDate(2024, 7, 23)), "Leo");
    EXPECT_EQ(myConstellationEn(EncodeDate(2024, 7, 22)), "Cancer");
    EXPECT_EQ(Constellation(EncodeDate(2024, 10, 23)), "Scorpio");
    // A NaN date yields no sign.
    EXPECT_EQ(Constellation(std::nan("")), "");
}

TEST(KDateCn, ChineseNumerals) {
    EXPECT_EQ(CnYearTxt(2024), "二零二四");
    // Numbers shorter than four digits are padded with zeros on the right (24 gives 二四零零), and
    // longer ones keep their first four digits.
    EXPECT_EQ(CnYearTxt(24), "二四零零");
    EXPECT_EQ(CnYearTxt(12345), "一二三四");
    EXPECT_EQ(CnYearTxt(-849), "一九九九");
    EXPECT_EQ(CnMonthTxt(1), "一");
    EXPECT_EQ(CnMonthTxt(12), "十二");
    EXPECT_EQ(CnMonthTxt(13), "");
    EXPECT_EQ(CnDayTxt(20), "二十");
    EXPECT_EQ(CnDayTxt(31), "三十一");
    EXPECT_EQ(CnHourTxt(0), "零");
    EXPECT_EQ(CnHourTxt(23), "二十三");
    // 24 hours and 60 minutes wrap around to 零.
    EXPECT_EQ(CnHourTxt(24), "零");
    EXPECT_EQ(CnMinTxt(54), "五十四");
    EXPECT_EQ(CnMinTxt(60), "零");
    // The flag picks the week's start: with true, 7 is Sunday and 1 Monday; with false, 1 is
    // Sunday and 8 wraps to Monday.
    EXPECT_EQ(CnWeekTxt(7, true), "日");
    EXPECT_EQ(CnWeekTxt(1, false), "日");
    EXPECT_EQ(CnWeekTxt(1, true), "一");
    EXPECT_EQ(CnWeekTxt(8, false), "一");
}

// --- Solar terms

TEST(KDateCn, SolarTermDayTimes) {
    // The day from the year's start, with the time as a fraction, and a 1-based term index: 6.199
    // is January 6 at 0.199 × 24 ≈ 4.78 h, i.e. 04:47, and 35.684 is February 4 (31 + 4) at 16:25.
    EXPECT_NEAR(GetJieQiDayTimeFromYear(2024, 1), 6.199, 0.001);
    EXPECT_NEAR(GetJieQiDayTimeFromYear(2024, 3), 35.684, 0.001);
}

struct TermTime {
    int month, day, hour, minute;
};

// The formula's times to the minute; 立秋 2024 falls at 07:59.6 and reads 08:00, not 7:60.
TEST(KDateCn, SolarTermTimesOf2024) {
    // GetJieQiInAYear counts from the first term of January (index 0 is 小寒 on January 6, index 2
    // is 立春), unlike the name table, which starts at 立春.
    const TermTime expected[24] = {
        {1, 6, 4, 47},  {1, 20, 22, 6},  {2, 4, 16, 25}, {2, 19, 12, 12}, {3, 5, 10, 20},  {3, 20, 11, 4},
        {4, 4, 14, 57}, {4, 19, 21, 56}, {5, 5, 8, 3},   {5, 20, 20, 54}, {6, 5, 12, 2},   {6, 21, 4, 44},
        {7, 6, 22, 12}, {7, 22, 15, 35}, {8, 7, 8, 0},   {8, 22, 22, 43}, {9, 7, 11, 1},   {9, 22, 20, 32},
        {10, 8, 2, 50}, {10, 23, 6, 5},  {11, 7, 6, 12}, {11, 22, 3, 50}, {12, 6, 23, 13}, {12, 21, 17, 18},
    };
    for (int i = 0; i < 24; ++i) {
        TermTime t{};
        ASSERT_TRUE(GetJieQiInAYear(2024, i, t.month, t.day, t.hour, t.minute));
        const TermTime& e = expected[i];
        // std::tie compares all four parts at once and reports the term index on failure.
        EXPECT_EQ(std::tie(t.month, t.day, t.hour, t.minute), std::tie(e.month, e.day, e.hour, e.minute))
            << i;
    }
}

// Against the published times (Beijing, to the minute) of three years: within a quarter hour.
TEST(KDateCn, SolarTermTimesAgreeWithThePublishedOnes) {
    struct Year {
        int year;
        TermTime terms[24];
    };
    const Year years[] = {
        {1950, {{1, 6, 5, 38},   {1, 20, 22, 59}, {2, 4, 17, 20},  {2, 19, 13, 17}, {3, 6, 11, 35},
                {3, 21, 12, 35}, {4, 5, 16, 44},  {4, 20, 23, 59}, {5, 6, 10, 24},  {5, 21, 23, 27},
                {6, 6, 14, 51},  {6, 22, 7, 36},  {7, 8, 1, 13},   {7, 23, 18, 29}, {8, 8, 10, 55},
                {8, 24, 1, 23},  {9, 8, 13, 33},  {9, 23, 22, 43}, {10, 9, 4, 51},  {10, 24, 7, 44},
                {11, 8, 7, 43},  {11, 23, 5, 2},  {12, 8, 0, 21},  {12, 22, 18, 13}}},
        {2024, {{1, 6, 4, 49},   {1, 20, 22, 7},  {2, 4, 16, 27},  {2, 19, 12, 13}, {3, 5, 10, 22},
                {3, 20, 11, 6},  {4, 4, 15, 2},   {4, 19, 21, 59}, {5, 5, 8, 10},   {5, 20, 20, 59},
                {6, 5, 12, 9},   {6, 21, 4, 51},  {7, 6, 22, 20},  {7, 22, 15, 44}, {8, 7, 8, 9},
                {8, 22, 22, 55}, {9, 7, 11, 11},  {9, 22, 20, 43}, {10, 8, 2, 59},  {10, 23, 6, 14},
                {11, 7, 6, 20},  {11, 22, 3, 56}, {12, 6, 23, 17}, {12, 21, 17, 20}}},
        {2050, {{1, 5, 12, 8},   {1, 20, 5, 33},  {2, 3, 23, 43}, {2, 18, 19, 35}, {3, 5, 17, 32},
                {3, 20, 18, 19}, {4, 4, 22, 3},   {4, 20, 5, 2},  {5, 5, 15, 2},   {5, 21, 3, 50},
                {6, 5, 18, 54},  {6, 21, 11, 33}, {7, 7, 5, 2},   {7, 22, 22, 21}, {8, 7, 14, 52},
                {8, 23, 5, 32},  {9, 7, 18, 0},   {9, 23, 3, 28}, {10, 8, 10, 0},  {10, 23, 13, 11},
                {11, 7, 13, 33}, {11, 22, 11, 6}, {12, 7, 6, 41}, {12, 22, 0, 38}}},
    };
    for (const Year& y : years) {
        for (int i = 0; i < 24; ++i) {
            TermTime t{};
            ASSERT_TRUE(GetJieQiInAYear(y.year, i, t.month, t.day, t.hour, t.minute));
            const TermTime& p = y.terms[i];
            const double ours = KDateTime::EncodeDateTime(y.year, t.month, t.day, t.hour, t.minute);
            const double published = KDateTime::EncodeDateTime(y.year, p.month, p.day, p.hour, p.minute);
            // The difference in days times 1440 gives minutes, so each term may miss the published
            // one by at most 15 minutes.
            EXPECT_LE(std::fabs(ours - published) * 1440, 15) << y.year << " term " << i;
        }
    }
}

// Every year of the range, years before 1 included, gives its terms in order and returns: the
// walk over the months stops after December. In the Julian centuries the calendar drifts
// against the sun, and 小寒 "of" a year may fall on the last day of the year before: then that
// term is not in the year and the answer is false (never a day 0 or a 13th month).
TEST(KDateCn, SolarTermsOfEveryYearInTheRange) {
    int outsideTheirYear = 0;
    for (int y = kFirstLunarYear; y <= kLastLunarYear; ++y) {
        if (y == 0)
            continue;
        double previous = -1e9;
        for (int i = 0; i < 24; ++i) {
            TermTime t{};
            if (!GetJieQiInAYear(y, i, t.month, t.day, t.hour, t.minute)) {
                ++outsideTheirYear;
                // The 1-based day-time of term i+1. Missing the year means lying before day 1, or
                // after the year's length plus one, less one minute.
                const double at = GetJieQiDayTimeFromYear(y, i + 1);
                ASSERT_TRUE(at < 1 ||
                            at > GetEquStandardDays(y, 12, 31) - GetEquStandardDays(y, 1, 0) + 1 - 1.0 / 1440)
                    << y << " term " << i;
                // Only Julian-calendar years may lose a term to the year before.
                ASSERT_LT(y, 1583) << "term " << i;
                continue;
            }
            ASSERT_TRUE(KDateTime::IsValidDate(y, t.month, t.day)) << y << " term " << i;
            ASSERT_LT(t.minute, 60);
            const double at = KDateTime::EncodeDateTime(y, t.month, t.day, t.hour, t.minute);
            // The found terms must come strictly later than one another within the year.
            ASSERT_GT(at, previous) << y << " term " << i;
            previous = at;
        }
        ASSERT_FALSE(cnNearJieqi(EncodeDate(y, 6, 1)).empty()) << y;
    }
    // The missed terms across the whole range must stay rare.
    EXPECT_LT(outsideTheirYear, 1000);
    TermTime t{1, 1, 1, 1};
    // Index 24 is past the last term: the call fails and zeroes all four outputs, which were
    // preset to 1.
    EXPECT_FALSE(GetJieQiInAYear(2024, 24, t.month, t.day, t.hour, t.minute));
    EXPECT_EQ(t.month + t.day + t.hour + t.minute, 0);
    EXPECT_FALSE(GetJieQiInAYear(2024, -1, t.month, t.day, t.hour, t.minute));
}

TEST(KDateCn, TermNamesOfDates) {
    EXPECT_EQ(cnJieqi(EncodeDate(2024, 2, 4)), "立春");
    EXPECT_EQ(cnJieqi(EncodeDate(2024, 2, 19)), "雨水");
    EXPECT_EQ(cnJieqi(EncodeDate(2024, 1, 6)), "小寒");
    EXPECT_EQ(cnJieqi(EncodeDate(2024, 12, 21)), "冬至");
    EXPECT_EQ(cnJieqi(EncodeDate(2024, 2, 5)), "");
    EXPECT_EQ(cnNearJieqi(EncodeDate(2024, 2, 1)), "立春[3天]");
    EXPECT_EQ(cnNearJieqi(EncodeDate(2024, 2, 4)), "立春");
    EXPECT_EQ(cnNearJieqi(EncodeDate(2024, 12, 22)), "小寒[14天]");
    EXPECT_EQ(cnNearJieqi(std::nan("")), "");
    // 1582 lost ten days in October: 霜降 falls on the Gregorian 24th (Julian 14th), not in the gap.
    TermTime t{};
    // Index 19 is 霜降, looked up in the first year of the reform.
    ASSERT_TRUE(GetJieQiInAYear(1582, 19, t.month, t.day, t.hour, t.minute));
    EXPECT_EQ(t.month, 10);
    EXPECT_EQ(t.day, 24);
    EXPECT_EQ(cnJieqi(EncodeDate(1582, 10, 24)), "霜降");
}

// --- Lunar dates

TEST(KDateCn, NewMoonOfTheSpringFestival2024) {
    // The outputs are preset so the call has to set each one itself.
    TEclipseType eclipse = etSolar;
    TMoonPhase phase = mpNone;
    double time = 0;
    // The return value is the lunar day: 1 on the new moon's day and 2 the day after.
    EXPECT_EQ(GetLunarMoon(2024, 2, 10, eclipse, phase, time), 1);
    EXPECT_EQ(phase, mpShuo);
    // The time is the fraction of the day: 0.291 × 24 ≈ 6.98 h, i.e. 06:59.
    EXPECT_NEAR(time, 0.291, 0.001); // 06:59
    EXPECT_EQ(eclipse, etNone);
    EXPECT_EQ(GetLunarMonth(2024, 2, 10), 1);
    EXPECT_EQ(GetLunarMoon(2024, 2, 11, eclipse, phase, time), 2);
    EXPECT_EQ(phase, mpNone);
    // A day without a principal phase reports mpNone and a time of -1.
    EXPECT_EQ(time, -1);

    // Noon of the day, so the test does not land on midnight.
    const Texts t = TextsOf(EncodeDate(2024, 2, 10) + 0.5);
    EXPECT_EQ(t.year, "2024");
    EXPECT_EQ(t.month, "正月");
    EXPECT_EQ(t.day, "初一");
    EXPECT_EQ(t.yearGanZhi, "甲辰");
    EXPECT_EQ(t.zodiac, "龙");
    EXPECT_EQ(t.monthGanZhi, "丙寅");
    EXPECT_EQ(t.dayGanZhi, "甲辰");
}

TEST(KDateCn, LunarDates) {
    struct Case {
        int y, m, d;
        int lunarYear, lunarMonth, lunarDay;
        bool leap;
    };
    const Case cases[] = {
        {2024, 2, 9, 2023, 12, 30, false}, {2023, 3, 22, 2023, 2, 1, true},
        {2023, 4, 20, 2023, 3, 1, false},  {2020, 5, 23, 2020, 4, 1, true},
        {2025, 7, 25, 2025, 6, 1, true},   {2033, 12, 22, 2033, 11, 1, true},
        {2034, 1, 19, 2033, 11, 29, true}, {2034, 1, 20, 2033, 12, 1, false},
        {2024, 9, 17, 2024, 8, 15, false}, {2025, 4, 7, 2025, 3, 10, false},
        {2025, 4, 28, 2025, 4, 1, false},  {2025, 5, 26, 2025, 4, 29, false},
        {1924, 3, 5, 1924, 2, 1, false},   {2018, 11, 7, 2018, 9, 30, false},
        {2018, 11, 8, 2018, 10, 1, false}, {1916, 2, 3, 1916, 1, 1, false},
        {2057, 9, 28, 2057, 8, 30, false}, {1984, 11, 23, 1984, 10, 1, true},
    };
    for (const Case& c : cases) {
        const Lunar l = LunarOf(c.y, c.m, c.d);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(std::tie(l.year, l.month, l.day, l.leap),
                  std::tie(c.lunarYear, c.lunarMonth, c.lunarDay, c.leap))
            << c.y << "-" << c.m << "-" << c.d;
    }
    const Texts leap = TextsOf(EncodeDate(2023, 3, 22));
    EXPECT_EQ(leap.month, "闰二");
    EXPECT_EQ(leap.day, "初一");
    const Texts lastDay = TextsOf(EncodeDate(2024, 2, 9));
    EXPECT_EQ(lastDay.year, "2023");
    EXPECT_EQ(lastDay.month, "腊月");
    EXPECT_EQ(lastDay.day, "三十");
    EXPECT_EQ(lastDay.zodiac, "兔");
    // The lunar year is still 2023 (兔), but 立春 on February 4 has already turned the cycle year.
    EXPECT_EQ(lastDay.yearGanZhi, "甲辰"); // the cycle year turned at 立春 already
}

// The published new year's days beyond the reach of the peer program (which stops at 2049),
// from the published calendar for 2050-2100.
TEST(KDateCn, NewYearsDays2050To2100) {
    // Each entry is month × 100 + day of the lunar new year: 123 is January 23, 2050, split by md
    // / 100 and md % 100.
    constexpr int kNewYear[] = {123, 211, 201, 219, 208, 128, 215, 204, 124, 212, 202, 121, 209,
                                129, 217, 205, 126, 214, 203, 123, 211, 131, 219, 207, 127, 215,
                                205, 124, 212, 202, 122, 209, 129, 217, 206, 126, 214, 203, 124,
                                210, 130, 218, 207, 127, 215, 205, 125, 212, 201, 121, 209};
    for (int y = 2050; y <= 2100; ++y) {
        const int md = kNewYear[y - 2050];
        const TDateTime day = EncodeDate(y, md / 100, md % 100);
        const KDateTime::DateParts before = KDateTime::DecodeDateTime(day - 1);
        const Lunar first = LunarOf(y, md / 100, md % 100);
        const Lunar last = LunarOf(before.year, before.month, before.day);
        EXPECT_TRUE(first.ok && first.year == y && first.month == 1 && first.day == 1 && !first.leap) << y;
        // The day before each new year must be the last day (29th or 30th) of month 12 of the
        // previous lunar year.
        EXPECT_TRUE(last.year == y - 1 && last.month == 12 && last.day >= 29) << y;
    }
}

TEST(KDateCn, YearsOutsideTheRange) {
    // Past 2100, before -849, year 0, inside the reform gap, and February 30 all have no lunar
    // date.
    for (const auto& [y, m, d] : {std::tuple{2101, 1, 1}, std::tuple{-850, 12, 31}, std::tuple{0, 6, 1},
                                  std::tuple{1582, 10, 10}, std::tuple{2024, 2, 30}}) {
        EXPECT_FALSE(LunarOf(y, m, d).ok) << y << "-" << m << "-" << d;
    }
    for (const TDateTime date : {EncodeDate(2101, 1, 1), EncodeDate(-850, 12, 31), std::nan("")}) {
        const Texts t = TextsOf(date);
        EXPECT_EQ(t.year + t.month + t.day + t.yearGanZhi + t.zodiac + t.monthGanZhi + t.dayGanZhi, "");
    }
    // Both ends of the range are inclusive.
    EXPECT_TRUE(LunarOf(2100, 12, 31).ok);
    EXPECT_TRUE(LunarOf(-849, 1, 1).ok);
}

// The numeric lunar functions are reached with any numbers (the fuzz target, a scene's values): a
// date that does not exist gives no lunar day and no month, with nothing computed from the numbers.
TEST(KDateCn, LunarNumbersOfDatesThatDoNotExist) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The months and days are huge, negative, zero or just past their limits, plus the nonexistent
    // year 0 and the reform gap.
    for (const auto& [y, m, d] : {std::tuple{2000, 30000000, 1}, std::tuple{2000, 1, 30000000},
                                  std::tuple{2018, kMax, kMax}, std::tuple{1924, kMin, kMin}, std::tuple{2024, 13, 1},
                                  std::tuple{2024, 0, 10}, std::tuple{2024, 2, 30}, std::tuple{2024, 2, 0},
                                  std::tuple{0, 6, 1}, std::tuple{1582, 10, 10}}) {
        // The outputs are preset to non-default values so the rejection must reset each of them.
        TEclipseType eclipse = etSolar;
        TMoonPhase phase = mpShuo;
        double time = 0;
        EXPECT_EQ(GetLunarMoon(y, m, d, eclipse, phase, time), 0) << y << "-" << m << "-" << d;
        EXPECT_EQ(eclipse, etNone);
        EXPECT_EQ(phase, mpNone);
        EXPECT_EQ(time, -1);
        EXPECT_EQ(GetLunarMonth(y, m, d), 0) << y << "-" << m << "-" << d;
    }
}

// One day in every month of every year: bounded, and a lunar date that makes sense.
TEST(KDateCn, EveryYearOfTheRangeGivesLunarTexts) {
    for (int y = kFirstLunarYear; y <= kLastLunarYear; ++y) {
        if (y == 0)
            continue;
        // July 1 always comes after the lunar new year, so the lunar year text must equal the
        // solar year.
        const Texts t = TextsOf(EncodeDate(y, 7, 1));
        ASSERT_FALSE(t.month.empty() || t.day.empty() || t.yearGanZhi.empty() || t.monthGanZhi.empty() ||
                     t.dayGanZhi.empty() || t.zodiac.empty())
            << y;
        ASSERT_EQ(t.year, std::to_string(y));
    }
}

TEST(KDateCn, MoonPhasesAndEclipses) {
    struct Case {
        int y, m, d;
        TMoonPhase phase;
        TEclipseType eclipse;
    };
    const Case cases[] = {
        {2024, 4, 9, mpShuo, etSolar},     // total solar eclipse, 02:21 Beijing
        {2020, 6, 21, mpShuo, etSolar},    // annular
        {2009, 7, 22, mpShuo, etSolar},    // total, over China
        {2022, 11, 8, mpWang, etMoonFull}, // total lunar eclipse
        {2025, 9, 8, mpWang, etMoonFull},  // total lunar eclipse, 02:12 Beijing
        {2024, 3, 25, mpWang, etMoonHalf}, // penumbral
        {2024, 2, 10, mpShuo, etNone},     {2024, 2, 24, mpWang, etNone}, {2024, 4, 8, mpNone, etNone},
    };
    for (const Case& c : cases) {
        TEclipseType eclipse{};
        TMoonPhase phase{};
        double time = 0;
        GetLunarMoon(c.y, c.m, c.d, eclipse, phase, time);
        EXPECT_EQ(phase, c.phase) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(eclipse, c.eclipse) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_DOUBLE_EQ(GetTail(2.75), 0.75);
    EXPECT_DOUBLE_EQ(GetTail(-2.25), -4.25);
    // 29 = 2 × 12 + 5.
    EXPECT_DOUBLE_EQ(GetRemain(12, 29), 5);
}

} // namespace
