// The date and time source on the manual clock with a fixed machine zone: the zone's time, the
// hour's texts by style and clock, the percentages, day and night, the uptime, the date labels at
// the day change, leap years, lunar month ends, the locale's date texts, and the setting page.
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Switch.h"
#include "scene/sources/FmSettingPageDateTime.h"
#include "scene/sources/uKdDateTimeData.h"
#include "shared/KConfigIni.h"
#include "tests/scene/sources/DateTimeClock.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DateTimeFormat::TFormatSettings;
using KDateTime::TDateTime;
using uKdDateTimeData::TFmSettingPageDateTime;
using uKdDateTimeData::TkdDateTimeData;
using uKdDateTimeData::TPrefixZeroStyle;
using Expected = std::map<std::string, std::string>;

// Seconds in an hour, because ClockScene takes the machine zone as a count of seconds.
constexpr std::int64_t kHour = 3600;

// Builds a TDateTime from calendar fields and adds the milliseconds as a fraction of a day. For
// example, 32 ms adds 32/86,400,000, which the source reads back as Millisecond0 "032".
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return KDateTime::EncodeDateTime(year, month, day, hour, minute, second) + ms / 86'400'000.0;
}

// One source on a clock that reads `utc` when the scene starts, in a machine zone.
struct ClockScene {
    // The clock is built on rt with the UTC time the scene starts at, the machine zone in seconds
    // and the locale settings. The source is named "clock", which is also the configuration
    // section that the defaults test reads back.
    explicit ClockScene(TDateTime utc, std::int64_t zoneSeconds = 0, TFormatSettings settings = {})
        : clock(rt, utc, zoneSeconds, std::move(settings)), source(rt.runtime(), &owner) {
        source.SetName("clock");
    }
    std::string operator[](const std::string& label) { return source.GetLabel(label); }
    // Every label that is expected, side by side with what the source published.
    void ExpectLabels(const Expected& expected, const std::string& context) {
        for (const auto& [label, value] : expected)
            EXPECT_EQ(source.GetLabel(label), value) << context << ", label " << label;
    }

    // Members are built in declaration order and destroyed in reverse. So rt exists before the
    // clock and the source that are given its runtime, and the source is destroyed before the
    // owner whose address it was given.
    SourceRuntime rt{0};
    DateTimeClock clock;
    BareOwner owner;
    TkdDateTimeData source;
};

TEST(DateTimeDataTest, TheZoneOffsetsWholeHoursAndMinutesTruncateAndDaylightSavingAddsAnHour) {
    struct Case {
        float offset;
        bool dst;
        const char* timeSec0;
        const char* day;
    };
    // Offsets are hours from UTC, applied to 12:00 on the 10th. For example, 5.75 gives 17:45 and
    // DST adds one more hour (5.5 with DST is 18:30). An offset of 13 crosses into the 11th, and
    // -12.5 falls back to 23:30 on the 9th.
    const Case cases[] = {
        {0, false, "12:00:00", "10"},     {5.5f, false, "17:30:00", "10"}, {5.5f, true, "18:30:00", "10"},
        {-3.5f, false, "08:30:00", "10"}, {-3.5f, true, "09:30:00", "10"}, {5.75f, false, "17:45:00", "10"},
        {-9.5f, false, "02:30:00", "10"}, {13, false, "01:00:00", "11"},   {-12.5f, false, "23:30:00", "9"},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10, 12));
        scene.source.SetTimeZoneOffset(c.offset);
        scene.source.SetDST(c.dst);
        // The runtime is never advanced in this test, so the labels come only from ForceRefresh
        // after both setters.
        scene.source.ForceRefresh();
        scene.ExpectLabels({{"TimeSec0", c.timeSec0}, {"Day", c.day}},
                           "offset " + std::to_string(c.offset) + (c.dst ? " with DST" : ""));
    }
}

TEST(DateTimeDataTest, TheZoneIsTheMachinesAtFirstAndItsNameFollowsTheMachine) {
    struct Case {
        std::int64_t zone;
        const char* time0;
        const char* gmt;
    };
    // The machine zone is given in seconds. For example, -(3 h + 1800 s) moves 12:00 to 08:30 and
    // is named GMT-03:30. Whole hours drop the minutes (GMT+08), and a zero offset is plain GMT.
    const Case cases[] = {
        {8 * kHour, "20:00", "GMT+08"},
        {0, "12:00", "GMT"},
        {-(3 * kHour + 1800), "08:30", "GMT-03:30"},
        {5 * kHour + 45 * 60, "17:45", "GMT+05:45"},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10, 12), c.zone);
        // The name set here is published unchanged as TimeZoneName, beside the GMT text that is
        // derived from the offset.
        scene.source.SetTimeZoneName("Here");
        scene.source.ForceRefresh();
        scene.ExpectLabels({{"Time0", c.time0}, {"TimeZoneGMT", c.gmt}, {"TimeZoneName", "Here"}},
                           "zone " + std::to_string(c.zone));
    }
}

TEST(DateTimeDataTest, HourTextsFollowTheLeadingZeroStyleAndTheTwelveHourClock) {
    struct Case {
        int hour, minute, second;
        TPrefixZeroStyle style;
        bool is12hr;
        Expected labels;
    };
    using enum TPrefixZeroStyle;
    // Auto leaves Time, TimeSec and Hour without the leading zero and pads only the labels ending
    // in 0. AlwaysNoZero pads neither and AlwaysZero pads both. On the 12-hour clock, hour 0 shows
    // as 12 and hour 13 as 1. HourTens and HourDigits split the shown hour, so 12 gives 1 and 2.
    const Case cases[] = {
        {7,
         5,
         9,
         AlwaysNoZero,
         false,
         {{"Time", "7:05"},
          {"Time0", "7:05"},
          {"TimeSec", "7:05:09"},
          {"TimeSec0", "7:05:09"},
          {"Hour", "7"},
          {"Hour0", "7"},
          {"HourTens", "0"},
          {"HourDigits", "7"}}},
        {7,
         5,
         9,
         Auto,
         false,
         {{"Time", "7:05"},
          {"Time0", "07:05"},
          {"TimeSec", "7:05:09"},
          {"TimeSec0", "07:05:09"},
          {"Hour", "7"},
          {"Hour0", "07"},
          {"HourTens", "0"},
          {"HourDigits", "7"}}},
        {7,
         5,
         9,
         AlwaysZero,
         false,
         {{"Time", "07:05"},
          {"Time0", "07:05"},
          {"TimeSec", "07:05:09"},
          {"TimeSec0", "07:05:09"},
          {"Hour", "07"},
          {"Hour0", "07"},
          {"HourTens", "0"},
          {"HourDigits", "7"}}},
        {0,
         30,
         0,
         Auto,
         true,
         {{"Time", "12:30"},
          {"Time0", "12:30"},
          {"TimeSec", "12:30:00"},
          {"Hour", "12"},
          {"Hour0", "12"},
          {"HourTens", "1"},
          {"HourDigits", "2"},
          {"is12hr", "true"}}},
        {13,
         5,
         9,
         Auto,
         true,
         {{"Time", "1:05"},
          {"Time0", "01:05"},
          {"TimeSec", "1:05:09"},
          {"TimeSec0", "01:05:09"},
          {"Hour", "1"},
          {"Hour0", "01"},
          {"DateTimeShort", "3/10/2026 1:05:09"}}},
        {12, 0, 0, AlwaysNoZero, true, {{"Time", "12:00"}, {"Hour0", "12"}, {"HourTens", "1"}}},
        {23,
         59,
         59,
         Auto,
         false,
         {{"Time", "23:59"},
          {"TimeSec", "23:59:59"},
          {"Hour0", "23"},
          {"HourTens", "2"},
          {"HourDigits", "3"},
          {"is12hr", "false"},
          {"DateTime", "Tuesday, March 10, 2026 23:59:59"},
          {"DateTimeCn", "2026年三月十日 23:59:59"}}},
    };
    // The 12-hour clock also changes DateTimeShort: at 13:05:09 it reads 3/10/2026 1:05:09, with
    // no am/pm text.
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10, c.hour, c.minute, c.second));
        scene.source.SetPrefixZeroStyle(c.style);
        scene.source.SetIs12hr(c.is12hr);
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.hour) + ":" + std::to_string(c.minute) + " style " +
                                         std::to_string(static_cast<int>(c.style)) +
                                         (c.is12hr ? " 12h" : ""));
    }
}

TEST(DateTimeDataTest, PercentagesUseTheTwentyFourHourHourAndTheSpokenHourTheShownOne) {
    struct Case {
        int hour, minute, second;
        bool is12hr;
        Expected labels;
    };
    // HourPercent is the place within the half day and HourPercent24 the place within the whole
    // day. Both use the 24-hour time in whole minutes, on either clock. For example, 18:45:30
    // gives 6.75/12 = 56.25 and 18.75/24 = 78.125. Hour12Per60 is HourPercent on a scale of 60,
    // truncated: 33.75 gives 33 and 2.5 gives 2. HourCn and HourEn name the shown hour, so 0:30 is
    // Zero on the 24-hour clock and Twelve on the 12-hour one.
    const Case cases[] = {
        {0,
         30,
         0,
         true,
         {{"HourPercent", "4.16666666666667"},
          {"HourPercent24", "2.08333333333333"},
          {"Hour12Per60", "2"},
          {"HourCn", "十二"},
          {"HourEn", "Twelve"},
          {"MinutePercent", "50"},
          {"SecondPercent", "0"}}},
        {0, 30, 0, false, {{"HourPercent24", "2.08333333333333"}, {"HourCn", "零"}, {"HourEn", "Zero"}}},
        {13, 12, 0, false, {{"Hour12Per60", "6"}, {"HourPercent", "10"}}},
        {18,
         45,
         30,
         false,
         {{"HourPercent", "56.25"},
          {"HourPercent24", "78.125"},
          {"Hour12Per60", "33"},
          {"HourCn", "十八"},
          {"HourEn", "Eighteen"},
          {"MinutePercent", "75"},
          {"SecondPercent", "50"}}},
        {18,
         45,
         30,
         true,
         {{"HourPercent", "56.25"}, {"HourPercent24", "78.125"}, {"HourCn", "六"}, {"HourEn", "Six"}}},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10, c.hour, c.minute, c.second));
        scene.source.SetIs12hr(c.is12hr);
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.hour) + ":" + std::to_string(c.minute) +
                                         (c.is12hr ? " 12h" : ""));
    }
}

// Minute and Second have no leading zero, and the labels ending in 0 pad to two digits, or three
// for milliseconds. Tens and Digits split the two-digit value, so 45 gives 4 and 5.
TEST(DateTimeDataTest, MinuteSecondAndMillisecondTexts) {
    ClockScene scene(At(2026, 3, 10, 9, 7, 45, 32));
    scene.source.ForceRefresh();
    scene.ExpectLabels({{"Minute", "7"},
                        {"Minute0", "07"},
                        {"MinuteTens", "0"},
                        {"MinuteDigits", "7"},
                        {"MinuteCn", "七"},
                        {"MinuteEn", "Seven"},
                        {"Second", "45"},
                        {"Second0", "45"},
                        {"SecondTens", "4"},
                        {"SecondDigits", "5"},
                        {"SecondCn", "四十五"},
                        {"SecondEn", "Forty-Five"},
                        {"Millisecond0", "032"},
                        {"Millisecond", "32"}},
                       "09:07:45.032");
}

TEST(DateTimeDataTest, DayFromSixToNineteenAndAmPmOnlyWithTheTwelveHourClock) {
    struct Case {
        int hour, minute;
        bool is12hr;
        Expected labels;
    };
    // Day runs from 06:00 through 18:59: 18:59 is d, while 19:00 and 05:59 are n. The am/pm labels
    // are empty on the 24-hour clock. On the 12-hour clock noon is PM and midnight is AM, and both
    // show as 12:00.
    const Case cases[] = {
        {18,
         59,
         false,
         {{"dayOrNight", "d"}, {"dn", "d"}, {"AMPM", ""}, {"AP", ""}, {"AP01", ""}, {"AMPMCn", ""}}},
        {19, 0, true, {{"dayOrNight", "n"}, {"AMPM", "PM"}, {"AP", "P"}, {"AP01", "1"}, {"AMPMCn", "下午"}}},
        {5, 59, true, {{"dn", "n"}, {"AMPM", "AM"}, {"AP", "A"}, {"AP01", "0"}, {"AMPMCn", "上午"}}},
        {6, 0, false, {{"dn", "d"}}},
        {0, 0, true, {{"dn", "n"}, {"AMPM", "AM"}, {"Time", "12:00"}}},
        {12, 0, true, {{"dn", "d"}, {"AMPM", "PM"}, {"Time", "12:00"}}},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10, c.hour, c.minute));
        scene.source.SetIs12hr(c.is12hr);
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // DayOrNight() must return the same text that the dn label publishes.
        EXPECT_EQ(scene.source.DayOrNight(), scene["dn"]);
    }
}

TEST(DateTimeDataTest, UptimeCountsDaysPastTheThirtyTwoBitTick) {
    constexpr std::uint64_t kSecond = 1000, kMinute = 60 * kSecond, kHourMs = 60 * kMinute,
                            kDay = 24 * kHourMs;
    struct Case {
        std::uint64_t ms;
        Expected labels;
    };
    // The uptime drops the milliseconds (9.999 s reads 9) and shows minutes and seconds without a
    // leading zero. The day prefix appears in UpTime once a whole day has passed, while UpTimeD
    // reads 0 before that. The 2^32 case adds one second, so 47.296 s truncates to 48.
    const Case cases[] = {
        {5 * kHourMs + 3 * kMinute + 9 * kSecond + 999,
         {{"UpTime", "5:3:9"},
          {"UpTimeCn", "5小时3分9秒"},
          {"UpTimeD", "0"},
          {"UpTimeH", "5"},
          {"UpTimeM", "3"},
          {"UpTimeS", "9"}}},
        {2 * kDay + 5 * kHourMs + 3 * kMinute + 9 * kSecond,
         {{"UpTime", "2d 5:3:9"}, {"UpTimeCn", "2天5小时3分9秒"}}},
        // 2^32 ms is 49 days 17:02:47.296; a 32-bit tick would start again from 0.
        {4'294'967'296 + kSecond, {{"UpTime", "49d 17:2:48"}, {"UpTimeD", "49"}}},
        {400 * kDay, {{"UpTime", "400d 0:0:0"}, {"UpTimeCn", "400天0小时0分0秒"}}},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(2026, 3, 10));
        // Writing upTimeStartMs on the clock before ForceRefresh is how each case sets the uptime
        // that the source publishes.
        scene.clock.upTimeStartMs = c.ms;
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, "uptime " + std::to_string(c.ms) + " ms");
    }
}

TEST(DateTimeDataTest, DateLabelsArePublishedAgainOnlyWhenTheDayChanges) {
    // 23:59:59 on New Year's Eve in a UTC+8 machine zone.
    ClockScene scene(At(2026, 12, 31, 15, 59, 59), 8 * kHour);
    // InitFinished and a short advance of the runtime publish the labels here, with no
    // ForceRefresh. The clock reads 23:59:59 local, day 365 of 365, so DayPercent is 100.
    scene.source.InitFinished();
    scene.rt.advance(10);
    scene.ExpectLabels({{"TimeSec0", "23:59:59"},
                        {"Year", "2026"},
                        {"Day", "31"},
                        {"DayOfTheYear", "365"},
                        {"DayPercent", "100"},
                        {"Week", "Thursday"},
                        {"WeekOfYear", "53"}},
                       "New Year's Eve");

    // Overwriting Day shows whether the next tick republishes the date labels. After 510 in all,
    // the clock still reads 23:59:59, so Day must keep the written value.
    scene.source.SetLabel("Day", "kept");
    scene.rt.advance(500);
    EXPECT_EQ(scene["Day"], "kept") << "the same day publishes no date labels";

    // The second 500 crosses midnight, and the whole set of date labels changes at once. Friday 1
    // January 2027 is still ISO week 53. WeekNumInt 6 counts Sunday as 1.
    scene.rt.advance(500);
    scene.ExpectLabels({{"TimeSec0", "00:00:00"},
                        {"Date", "Friday, January 1, 2027"},
                        {"DateShort", "1/1/2027"},
                        {"DateCn", "2027年一月一日"},
                        {"Year", "2027"},
                        {"YearShort", "27"},
                        {"YearCn", "二零二七"},
                        {"Month", "1"},
                        {"Month0", "01"},
                        {"MonthEn", "January"},
                        {"Day", "1"},
                        {"Day0", "01"},
                        {"DayOfTheYear", "1"},
                        {"WeekNumInt", "6"},
                        {"WeekOfYear", "53"}},
                       "New Year's Day");
}

TEST(DateTimeDataTest, OffsetDayAndASetDateMoveTheDateAndKeepTheTime) {
    // OffsetDay moves the shown date by whole days and leaves the time of day alone.
    ClockScene scene(At(2026, 3, 10, 8, 15));
    scene.source.SetOffsetDay(1);
    scene.source.ForceRefresh();
    scene.ExpectLabels({{"Day", "11"}, {"Time0", "08:15"}}, "OffsetDay 1");

    // SetDate keeps only the date part. 27 February is 11 days before 10 March 2026 (February has
    // 28 days), so OffsetDay becomes -11 and the 23:00 is dropped. The labels change here without
    // ForceRefresh.
    scene.source.SetDate(At(2026, 2, 27, 23, 0));
    EXPECT_EQ(scene.source.OffsetDay(), -11);
    scene.ExpectLabels({{"Day", "27"}, {"Month", "2"}, {"Time0", "08:15"}}, "Date 27 February");
    // Date() is the offset date at the clock's own time of day, 08:15.
    EXPECT_DOUBLE_EQ(scene.source.Date(), At(2026, 2, 27, 8, 15));
}

TEST(DateTimeDataTest, TheYearsAndMonthsOwnLengthsCountInLeapYears) {
    struct Case {
        int year, month, day;
        Expected labels;
    };
    // DayPercent divides the day of the year by the year's length. For example, 29 February 2024
    // gives 60/366 = 16.39, and 2100, which is not a leap year, gives 59/365 = 16.16.
    // DayInMonthPercent is day over month length (15/30 = 50), and MonthPercent is month over 12
    // (4/12 = 33.33).
    const Case cases[] = {
        {2024,
         2,
         29,
         {{"DaysInMonth", "29"},
          {"DayOfTheYear", "60"},
          {"DayPercent", "16.3934426229508"},
          {"DayInMonthPercent", "100"}}},
        {2024, 12, 31, {{"DaysInMonth", "31"}, {"DayOfTheYear", "366"}, {"DayPercent", "100"}}},
        {2023, 12, 31, {{"DayOfTheYear", "365"}, {"DayPercent", "100"}}},
        {2100, 2, 28, {{"DaysInMonth", "28"}, {"DayOfTheYear", "59"}, {"DayPercent", "16.1643835616438"}}},
        {2000, 2, 29, {{"DaysInMonth", "29"}, {"DayOfTheYear", "60"}}},
        {2026,
         4,
         15,
         {{"DaysInMonth", "30"},
          {"DayOfTheYear", "105"},
          {"DayPercent", "28.7671232876712"},
          {"DayInMonthPercent", "50"},
          {"MonthPercent", "33.3333333333333"}}},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(c.year, c.month, c.day, 10));
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                         std::to_string(c.day));
    }
}

TEST(DateTimeDataTest, LunarMonthsEndAndBeginWithTheirLeapMonths) {
    struct Case {
        int year, month, day;
        Expected labels;
    };
    // Each pair is the last day of a lunar month and the day after it. The 2024 and 2026 pairs
    // cross the lunar new year, where the animal changes, and the 2023 pair goes into a leap
    // month.
    const Case cases[] = {
        {2024, 2, 9, {{"MonthLunar", "腊月"}, {"DayLunar", "三十"}, {"LunarAnimal", "兔"}}},
        {2024,
         2,
         10,
         {{"MonthLunar", "正月"}, {"DayLunar", "初一"}, {"LunarAnimal", "龙"}, {"YearLunar", "甲辰龙年"}}},
        {2023, 3, 21, {{"MonthLunar", "二月"}, {"DayLunar", "三十"}}},
        {2023, 3, 22, {{"MonthLunar", "闰二"}, {"DayLunar", "初一"}}},
        {2026, 2, 16, {{"MonthLunar", "腊月"}, {"DayLunar", "廿九"}, {"LunarAnimal", "蛇"}}},
        {2026,
         2,
         17,
         {{"MonthLunar", "正月"}, {"DayLunar", "初一"}, {"LunarAnimal", "马"}, {"YearLunar", "丙午马年"}}},
    };
    for (const Case& c : cases) {
        // Noon in Beijing, where the lunar calendar's days begin.
        ClockScene scene(At(c.year, c.month, c.day, 4), 8 * kHour);
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                         std::to_string(c.day));
    }
}

TEST(DateTimeDataTest, WeekdayNumbersAndIsoWeeks) {
    struct Case {
        int year, month, day;
        Expected labels;
    };
    // The four weekday numbers count differently. WeekNumInt counts Sunday as 1. WeekNumInt2
    // counts Monday as 1 and Sunday as 7. WeekNum2 counts Monday as 0, and WeekNum counts Sunday
    // as 0. WeekPercent is WeekNumInt over 7: 5/7 on Thursday, 1/7 on Sunday. WeekOfYear is the
    // ISO week, so 30 December 2024 is already week 1 and 3 January 2021 is still week 53.
    const Case cases[] = {
        {2026,
         12,
         31,
         {{"WeekNumInt", "5"},
          {"WeekNumInt2", "4"},
          {"WeekNum2", "3"},
          {"WeekNum", "4"},
          {"WeekCn", "四"},
          {"WeekEn", "Thursday"},
          {"WeekEnShort", "Thur"},
          {"WeekShort", "Thu"},
          {"WeekPercent", "71.4285714285714"},
          {"WeekOfYear", "53"}}},
        {2027, 1, 4, {{"WeekNumInt", "2"}, {"WeekNumInt2", "1"}, {"WeekNum2", "0"}, {"WeekOfYear", "1"}}},
        {2024, 12, 30, {{"WeekOfYear", "1"}}},
        {2021,
         1,
         3,
         {{"WeekNumInt", "1"},
          {"WeekNumInt2", "7"},
          {"WeekNum2", "6"},
          {"WeekNum", "0"},
          {"WeekCn", "日"},
          {"WeekOfYear", "53"},
          {"WeekPercent", "14.2857142857143"}}},
    };
    for (const Case& c : cases) {
        ClockScene scene(At(c.year, c.month, c.day, 10));
        scene.source.ForceRefresh();
        scene.ExpectLabels(c.labels, std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                         std::to_string(c.day));
    }
}

TEST(DateTimeDataTest, DateTextsUseTheLocalesSettings) {
    // Only the fields set here differ from the defaults. Index 11 is December and index 4 is
    // Thursday, so the day names count Sunday as 0.
    TFormatSettings german;
    german.TimeSeparator = ".";
    german.ShortDateFormat = DateTimeFormat::FromSystemDatePattern("dd.MM.yyyy");
    german.LongDateFormat = DateTimeFormat::FromSystemDatePattern("dddd, d. MMMM yyyy");
    german.LongMonthNames[11] = "Dezember";
    german.ShortMonthNames[11] = "Dez";
    german.LongDayNames[4] = "Donnerstag";
    german.ShortDayNames[4] = "Do";
    ClockScene scene(At(2026, 12, 31, 9, 5, 7), 0, german);
    scene.source.ForceRefresh();
    // Date, DateShort, the month and day names and the time separator (9.05.07) follow the
    // settings. MonthEn and Constellation stay English.
    scene.ExpectLabels({{"Date", "Donnerstag, 31. Dezember 2026"},
                        {"DateShort", "31.12.2026"},
                        {"DateTime", "Donnerstag, 31. Dezember 2026 9.05.07"},
                        {"Time0", "09.05"},
                        {"MonthTxt", "Dezember"},
                        {"MonthTxtShort", "Dez"},
                        {"Week", "Donnerstag"},
                        {"WeekShort", "Do"},
                        {"MonthEn", "December"},
                        {"Constellation", "Capricorn"}},
                       "German settings");
}

TEST(DateTimeDataTest, TheSolarTermIsNamedOnItsDayAndAhead) {
    // UTC 04:00 plus 8 hours is noon on 4 February in the zone, the day of the term. Three days
    // earlier, the name carries the count of days left in brackets.
    ClockScene onTheDay(At(2026, 2, 4, 4), 8 * kHour);
    onTheDay.source.ForceRefresh();
    EXPECT_EQ(onTheDay["Jieqi"], "立春");
    ClockScene ahead(At(2026, 2, 1, 4), 8 * kHour);
    ahead.source.ForceRefresh();
    EXPECT_EQ(ahead["Jieqi"], "立春[3天]");
}

// Each setting test gets its own configuration file in a temporary folder, opened before the test
// and closed after it.
class DateTimeSettingTest : public ::testing::Test {
protected:
    DateTimeSettingTest() { KConfigIni::Initconfig(temp / "config.ini"); }
    ~DateTimeSettingTest() override { KConfigIni::Closeconfig(); }

    TempFolder temp;
};

TEST_F(DateTimeSettingTest, ThePageChangesTheSourceWhichIsSavedAndReadBackAfterARestart) {
    {
        // The inner scope destroys this scene before the configuration is reopened.
        ClockScene scene(At(2026, 3, 10, 13, 5));
        scene.source.InitFinished();
        auto page = scene.source.InitSettingPage(true);
        auto& dt = dynamic_cast<TFmSettingPageDateTime&>(*page);
        EXPECT_FALSE(dt.sw12->isChecked());
        EXPECT_FALSE(dt.swDST->isChecked());
        // The combo lists the styles in this order, so index 2 is Enable, which the source holds
        // as AlwaysZero.
        EXPECT_EQ(dt.cbbPrefixZeroStyle->items(), (std::vector<std::string>{"Auto", "Disable", "Enable"}));
        EXPECT_EQ(dt.cbbPrefixZeroStyle->itemIndex(), 0);

        dt.sw12->setChecked(true);
        dt.swDST->setChecked(true);
        dt.cbbPrefixZeroStyle->setItemIndex(2);
        // SaveData pushes the switches and the combo into the source. 13:05 UTC plus the DST hour
        // is 14:05, which is 2:05 on the 12-hour clock and is padded to 02:05 by AlwaysZero.
        dt.SaveData();
        EXPECT_TRUE(scene.source.Is12hr());
        EXPECT_TRUE(scene.source.DST());
        EXPECT_EQ(scene.source.PrefixZeroStyle(), TPrefixZeroStyle::AlwaysZero);
        EXPECT_EQ(scene["Time"], "02:05") << "UTC 13:05, an hour ahead, on the 12-hour clock";
    }
    // Closing and reopening the same file acts as a restart, and the new source reads the saved
    // settings when InitFinished runs.
    KConfigIni::Closeconfig();
    KConfigIni::Initconfig(temp / "config.ini");
    ClockScene restarted(At(2026, 3, 10, 13, 5));
    restarted.source.InitFinished();
    EXPECT_TRUE(restarted.source.Is12hr());
    EXPECT_TRUE(restarted.source.DST());
    EXPECT_EQ(restarted.source.PrefixZeroStyle(), TPrefixZeroStyle::AlwaysZero);
    auto page = restarted.source.InitSettingPage(true);
    auto& dt = dynamic_cast<TFmSettingPageDateTime&>(*page);
    EXPECT_TRUE(dt.sw12->isChecked());
    EXPECT_EQ(dt.cbbPrefixZeroStyle->itemIndex(), 2);
}

TEST_F(DateTimeSettingTest, DefaultsAreLeftOutOfTheConfigurationAndAPageWithoutTheSourceStillFills) {
    ClockScene scene(At(2026, 3, 10));
    // With every setting at its default, DST and Is12hr are still written as 0, but
    // PrefixZeroStyle is left out.
    scene.source.SaveConfig();
    const std::string section = KConfigIni::getConfigSec("clock");
    EXPECT_NE(section.find("DST=0"), std::string::npos) << section;
    EXPECT_NE(section.find("Is12hr=0"), std::string::npos) << section;
    EXPECT_EQ(section.find("PrefixZeroStyle"), std::string::npos) << section;
    BareOwner other;
    SourceRuntime rt;
    // A plain TkdDataSource, which is not a date-time source, still gets a page whose combo starts
    // at 0, and SaveData on that page completes.
    uKdDataSource::TkdDataSource plain(rt.runtime(), &other);
    auto page = uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageDateTime>(&plain);
    EXPECT_EQ(page->cbbPrefixZeroStyle->itemIndex(), 0);
    page->SaveData();
}

} // namespace
