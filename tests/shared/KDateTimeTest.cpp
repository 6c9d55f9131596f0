/*
 * Checks KDateTime's conversions between calendar dates and day values, where 0 is 1899-12-30 and
 * the fraction is the time of day, along with its name tables, ISO-text helpers and epoch
 * formatting. Tests that depend on the clock or the zone build a FixedPlatform. It installs a
 * fixed now, an offset function and fake weekday names through SetPlatform, and restores
 * LocalPlatform when destroyed. Because it restores the machine's platform rather than the
 * previous one, a test that uses two keeps the first in an inner block that ends before the second
 * is built.
 */
#include "shared/KDateTime.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace KDateTime;

constexpr std::int64_t kHour = 3600;

// A fixed clock and zone for one test; the machine's own come back at the end.
class FixedPlatform {
public:
    // Copies LocalPlatform first, so any member not replaced here keeps the machine's behaviour.
    FixedPlatform(double now, std::function<std::int64_t(std::int64_t)> offsetAt) {
        Platform p = LocalPlatform();
        p.unixNow = [now] { return now; };
        p.utcOffsetAt = std::move(offsetAt);
        // Names like "day2" and "d2" show which weekday number reached the platform, whatever the
        // machine's language.
        p.weekdayName = [](int weekday, bool abbreviated) {
            return (abbreviated ? "d" : "day") + std::to_string(weekday);
        };
        SetPlatform(std::move(p));
    }
    ~FixedPlatform() { SetPlatform(LocalPlatform()); }
    FixedPlatform(const FixedPlatform&) = delete;
    FixedPlatform& operator=(const FixedPlatform&) = delete;
};

std::function<std::int64_t(std::int64_t)> Zone(std::int64_t seconds) {
    return [seconds](std::int64_t) { return seconds; };
}

// Decoding value + 0.75 must give 18:00 of the same day. Weekdays count from 1 on Sunday, so
// Saturday 1899-12-30 is 7.
TEST(KDateTime, EncodeAndDecodeFollowTheCalendarOfTheDay) {
    struct Case {
        int y, m, d;
        double value;
        int dayOfWeek;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 7},       {1970, 1, 1, 25569, 5},    {2024, 2, 10, 45332, 7},
        {1582, 10, 15, -115858, 6}, {1582, 10, 4, -115859, 5}, // the reform: Thursday, then Friday
        {1, 1, 1, -693595, 7},      {-1, 12, 31, -693596, 6},  // no year 0 between them
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        const DateParts parts = DecodeDateTime(c.value + 0.75);
        EXPECT_EQ(parts.year, c.y);
        EXPECT_EQ(parts.month, c.m);
        EXPECT_EQ(parts.day, c.d);
        EXPECT_EQ(parts.hour, 18);
        EXPECT_EQ(parts.dayOfWeek, c.dayOfWeek);
    }
    // Every day across the reform and across the start of the era reads back as itself.
    for (const double start : {EncodeDate(1580, 1, 1), EncodeDate(-3, 1, 1)}) {
        // Starting on 1 January 1580 and on 1 January of -3, 1500 days reach past the October 1582
        // gap and past the step from -1 to 1.
        for (double day = start; day < start + 1500; ++day) {
            const DateParts p = DecodeDateTime(day);
            ASSERT_TRUE(IsValidDate(p.year, p.month, p.day)) << day;
            ASSERT_EQ(EncodeDate(p.year, p.month, p.day), day);
        }
    }
}

TEST(KDateTime, InvalidDatesAndTimesOfDay) {
    EXPECT_FALSE(IsValidDate(1582, 10, 10)); // left out by the reform
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_TRUE(IsValidDate(1500, 2, 29)); // Julian
    EXPECT_TRUE(IsValidDate(-1, 2, 29));   // 1 BC was a Julian leap year
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(2024, 13, 1));
    const DateParts t = DecodeDateTime(EncodeDateTime(2024, 2, 10, 7, 5, 9));
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    // -0.25 floors to day -1, which is 1899-12-29, and lies 0.75 of a day above it, hence 18:00.
    EXPECT_EQ(DecodeDateTime(-0.25).day, 29); // floor is the day before 1899 too
    EXPECT_EQ(DecodeDateTime(-0.25).hour, 18);
    EXPECT_EQ(DecodeDateTime(std::nan("")).year, 0);
}

// Indices run from 1 for Sunday to 7; any other index, or a NaN date, gives an empty name.
TEST(KDateTime, NameTables) {
    EXPECT_EQ(getWeekEn(1), "Sunday");
    EXPECT_EQ(getWeekEnShort(5), "Thur");
    EXPECT_EQ(getWeekCn(1), "日");
    EXPECT_EQ(getWeekCn(7), "六");
    for (const int outside : {0, 8, -1}) {
        EXPECT_EQ(getWeekEn(outside), "");
        EXPECT_EQ(getWeekEnShort(outside), "");
        EXPECT_EQ(getWeekCn(outside), "");
    }
    const TDateTime saturday = EncodeDate(2024, 9, 14);
    EXPECT_EQ(getWeekEnByDate(saturday), "Saturday");
    EXPECT_EQ(getWeekEnShortByDate(saturday + 3), "Tues");
    EXPECT_EQ(getWeekCnByDate(saturday + 1), "日");
    EXPECT_EQ(getMonthEnByDate(saturday), "September");
    EXPECT_EQ(getMonthEnShortByDate(saturday), "Sept");
    EXPECT_EQ(getMonthEnByDate(std::nan("")), "");
}

// Without a 'T' there is no time, and blanks around the text are trimmed. A short time part such
// as "7" comes back as it is.
TEST(KDateTime, IsoTexts) {
    EXPECT_EQ(transLongDate2HourMinTime("2020-05-01T07:15:00+08:00"), "07:15");
    EXPECT_EQ(transLongDate2HourMinTime("  2020-05-01T07:15:00+08:00 "), "07:15");
    EXPECT_EQ(transLongDate2HourMinTime("2020-05-01"), "");
    EXPECT_EQ(transLongDate2HourMinTime("2020-05-01T7"), "7");
    EXPECT_EQ(transLongDateTime2shortDate("2020-05-01T07:15:00+08:00"), "2020-05-01");
    EXPECT_EQ(transLongDateTime2shortDate("2020-05-01"), "2020-05-01");
    EXPECT_EQ(transLongDateTime2shortDate("   "), "");
}

// At UTC+8, epoch 0 is 08:00, shown unpadded as "8:0". 25500 s is 07:05 UTC, so it shows as
// "15:5". 20:00 UTC on day 25569 becomes 04:00 of day 25570.
TEST(KDateTime, EpochTextsInLocalTime) {
    FixedPlatform platform(1'700'000'000, Zone(8 * kHour));
    EXPECT_EQ(GetTimeZoneHour(), 8.0);
    EXPECT_EQ(EpochTime2TimeStr("0"), "8:0");
    EXPECT_EQ(EpochTime2TimeStr(" 25500 "), "15:5");
    EXPECT_EQ(EpochTime2TimeStr("not a number"), "8:0"); // read as 0
    EXPECT_EQ(EpochDate2TDateTime(0), 25569 + 8.0 / 24);
    EXPECT_EQ(EpochDate2TDate(20 * kHour), 25570); // 04:00 the next day, local
    EXPECT_DOUBLE_EQ(CurGMT(), UnixToDateTime(1'700'000'000));
}

// An epoch at the ends of the 64-bit range, moved by the zone, lies beyond every date.
TEST(KDateTime, EpochTextsAtTheEndsOfTheRange) {
    // Moving either string by its zone takes it outside the 64-bit range; both must give "0:0".
    const struct {
        const char* seconds;
        std::int64_t zone;
    } cases[] = {{"9223372036854775807", 8 * kHour}, {"-9223372036854775808", -5 * kHour}};
    for (const auto& c : cases) {
        FixedPlatform platform(0, Zone(c.zone));
        EXPECT_EQ(EpochTime2TimeStr(c.seconds), "0:0") << c.seconds;
    }
}

// 19800 s is 5.5 hours, so minutes appear in the result: "5:30".
TEST(KDateTime, HalfHourZone) {
    FixedPlatform platform(0, Zone(19800));
    EXPECT_EQ(GetTimeZoneHour(), 5.5);
    EXPECT_EQ(EpochTime2TimeStr("0"), "5:30");
}

// Each instant is shown with the offset in force then, not with today's.
TEST(KDateTime, DaylightSavingOfTheInstantNotOfToday) {
    const std::int64_t summerStart = 1'711'846'800; // 2024-03-31 01:00 UTC
    const std::int64_t summerEnd = 1'729'990'800;   // 2024-10-27 01:00 UTC
    auto zone = [=](std::int64_t t) { return t >= summerStart && t < summerEnd ? 2 * kHour : 1 * kHour; };
    const std::int64_t julyNoonUtc = 1'720'785'600;    // 2024-07-12 12:00 UTC
    const std::int64_t januaryNoonUtc = 1'705'060'800; // 2024-01-12 12:00 UTC
    {
        // Now is in winter, so the zone hour is 1, yet the July instant still uses +2: 12:00 UTC
        // shows as 14:00.
        FixedPlatform winter(januaryNoonUtc, zone);
        EXPECT_EQ(GetTimeZoneHour(), 1.0);
        EXPECT_EQ(EpochTime2TimeStr(std::to_string(julyNoonUtc)), "14:0");
        EXPECT_EQ(EpochTime2TimeStr(std::to_string(januaryNoonUtc)), "13:0");
    }
    FixedPlatform summer(julyNoonUtc, zone);
    EXPECT_EQ(GetTimeZoneHour(), 2.0);
    EXPECT_EQ(EpochTime2TimeStr(std::to_string(januaryNoonUtc)), "13:0");
    // summerEnd itself already gets +1, so 01:00 UTC decodes to 02:00.
    EXPECT_EQ(DecodeDateTime(EpochDate2TDateTime(summerEnd)).hour, 2); // 03:00 summer time became 02:00
}

// The whole minutes elapsed: 75 minutes ago reads 75, not the minutes field 15.
TEST(KDateTime, MinutesAgo) {
    // 75.5 minutes truncates to 75. A time in the future gives 0, and 26 hours gives 1560 without
    // wrapping at a day.
    const std::int64_t then = 1'700'000'000;
    struct Case {
        double now;
        const char* expected;
    };
    const Case cases[] = {{then + 75 * 60 + 30.0, "75"},
                          {then + 59.0, "0"},
                          {then + 3 * 3600.0, "180"},
                          {then - 600.0, "0"},
                          {then + 26 * 3600.0, "1560"}};
    for (const Case& c : cases) {
        FixedPlatform platform(c.now, Zone(8 * kHour));
        EXPECT_EQ(EpochTime2MinutesAgoStr(std::to_string(then)), c.expected) << c.now - then;
    }
    // Unreadable text counts as epoch 0, so with now at 600 seconds it is 10 minutes ago.
    FixedPlatform platform(600, Zone(0));
    EXPECT_EQ(EpochTime2MinutesAgoStr("garbage"), "10"); // read as 0
}

TEST(KDateTime, SystemLanguageWeekdays) {
    {
        FixedPlatform platform(0, Zone(0));
        const TDateTime monday = EncodeDate(2024, 9, 16);
        // Monday 16 September 2024 is weekday 2, so the fake names give "day2" and "d2".
        EXPECT_EQ(getWeekInSystemByDate(monday), "day2");
        EXPECT_EQ(getShortWeekInSystemByDate(monday), "d2");
    }
    // The machine's own names: present for every day.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        EXPECT_FALSE(LocalWeekdayName(weekday, false).empty()) << weekday;
        EXPECT_FALSE(LocalWeekdayName(weekday, true).empty()) << weekday;
    }
    EXPECT_EQ(LocalWeekdayName(0, false), "");
}

// Uses the real platform. The offset must be within 14 hours, a multiple of 900 seconds, and equal
// to GetTimeZoneHour in hours.
TEST(KDateTime, MachineZoneIsAPlausibleOffset) {
    const auto now = static_cast<std::int64_t>(LocalPlatform().unixNow());
    const std::int64_t offset = LocalUtcOffsetAt(now);
    EXPECT_LE(std::llabs(offset), 14 * kHour);
    EXPECT_EQ(offset % 900, 0);
    EXPECT_EQ(GetTimeZoneHour() * 3600, static_cast<double>(LocalUtcOffsetAt(now)));
}

} // namespace
