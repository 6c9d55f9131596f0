// The leap-month and leap-count tables against their derivation from the unit's own astronomy,
// the month rule of GetLunarFromDay against the derived calendar over the whole range, and the
// leap months of the published calendar from 1900 to 2100.
// LUMIVO_PRINT_LEAP_TABLE=1 prints the derived tables (the source of KDateCnLeapTable.cpp).
#include "shared/KDateCn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace KDateCn;

constexpr int kDayZero = 693594; // GetEquStandardDays of 1899-12-30, day 0 of TDateTime

KDateTime::DateParts DateOf(int dayNumber) {
    return KDateTime::DecodeDateTime(dayNumber - kDayZero);
}

int LunarDayOf(int dayNumber) {
    const KDateTime::DateParts d = DateOf(dayNumber);
    TEclipseType eclipse{};
    TMoonPhase phase{};
    double time = 0;
    return static_cast<int>(GetLunarMoon(d.year, d.month, d.day, eclipse, phase, time));
}

struct Month {
    int start = 0; // day number of its first day
    int lunarYear = 0;
    int number = 0;
    bool leap = false;
};

struct DerivedCalendar {
    std::vector<Month> months;
    std::map<int, int> leapMonths; // lunar year -> leap month
    std::vector<std::string> problems;
};

// The first days of all months from the lunar days GetLunarMoon gives: after day 29 comes day 1
// or day 30.
std::vector<int> MonthStarts(int firstDay, int lastDay, std::vector<std::string>& problems) {
    std::vector<int> starts;
    int s = firstDay - LunarDayOf(firstDay) + 1;
    while (s <= lastDay) {
        starts.push_back(s);
        const int afterDay29 = s + 29;
        const int l = LunarDayOf(afterDay29);
        if (l == 1) {
            s = afterDay29;
        } else if (l == 30 && LunarDayOf(afterDay29 + 1) == 1) {
            s = afterDay29 + 1;
        } else {
            const KDateTime::DateParts d = DateOf(s);
            problems.push_back("month of " + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                               std::to_string(d.day) + " does not end after 29 or 30 days");
            s = afterDay29 + 2 - l;
        }
    }
    return starts;
}

int PreviousYear(int year) {
    return year == 1 ? -1 : year - 1;
}

// The usual rule: between two winter solstices (the month holding 冬至 is month 11) there are 12
// or 13 months; with 13, the first one holding no principal term is the leap month and repeats
// the number of the month before it.
DerivedCalendar Derive() {
    DerivedCalendar out;
    const int firstDay = GetEquStandardDays(kFirstLunarYear - 1, 12, 1);
    const int lastDay = GetEquStandardDays(kLastLunarYear + 1, 2, 1);
    const std::vector<int> starts = MonthStarts(firstDay, lastDay, out.problems);

    std::vector<int> principalDays;             // 大寒, 雨水 ... 冬至 (n even)
    std::vector<std::pair<int, int>> solstices; // year, day of 冬至
    for (int y = kFirstLunarYear - 1; y <= kLastLunarYear; ++y) {
        if (y == 0)
            continue;
        const int yearStart = GetEquStandardDays(y, 1, 0);
        for (int n = 2; n <= 24; n += 2) {
            const int day = yearStart + static_cast<int>(std::floor(GetJieQiDayTimeFromYear(y, n)));
            principalDays.push_back(day);
            if (n == 24)
                solstices.emplace_back(y, day);
        }
    }
    auto monthOf = [&](int day) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), day);
        return static_cast<int>(it - starts.begin()) - 1;
    };
    auto holdsPrincipalTerm = [&](int i) {
        const auto it = std::lower_bound(principalDays.begin(), principalDays.end(), starts[i]);
        return it != principalDays.end() && *it < starts[i + 1];
    };
    for (std::size_t w = 1; w < solstices.size(); ++w) {
        const int year = solstices[w].first;
        const int from = monthOf(solstices[w - 1].second);
        const int to = monthOf(solstices[w].second);
        if (to - from != 12 && to - from != 13)
            out.problems.push_back("the year before 冬至 " + std::to_string(year) + " has " +
                                   std::to_string(to - from) + " months");
        const bool needsLeap = to - from == 13;
        bool leapFound = false;
        int number = 11;
        int lunarYear = PreviousYear(year);
        for (int i = from; i < to; ++i) {
            Month month{starts[i], lunarYear, number, false};
            if (i > from) {
                if (needsLeap && !leapFound && !holdsPrincipalTerm(i)) {
                    leapFound = true;
                    month.leap = true;
                    out.leapMonths[lunarYear] = number;
                } else {
                    number = number % 12 + 1;
                    if (number == 1)
                        lunarYear = year;
                    month.number = number;
                    month.lunarYear = lunarYear;
                }
            }
            out.months.push_back(month);
        }
        if (needsLeap && !leapFound)
            out.problems.push_back("no month without a principal term before 冬至 " + std::to_string(year));
    }
    return out;
}

const DerivedCalendar& Calendar() {
    static const DerivedCalendar calendar = Derive();
    return calendar;
}

// The month count's era corrections in GetLunarMonth, which the leap count carries back.
int EraCorrection(int year) {
    int c = 0;
    c += year <= 240 ? 1 : 0;
    c -= year <= 237 ? 1 : 0;
    c += year < 24 ? 1 : 0;
    c -= year < 9 ? 1 : 0;
    c += year <= -255 ? 1 : 0;
    c += year <= -256 ? 2 : 0;
    c += year <= -722 ? 1 : 0;
    return c;
}

constexpr int kEpochNumbering = -2; // the epoch's lunation sits two months from the count's zero

void PrintTables(const std::string& leapMonths, const std::vector<int>& leapCounts) {
    std::printf("kLeapMonthTable:\n");
    for (std::size_t i = 0; i < leapMonths.size(); i += 50)
        std::printf("    \"%s\" // %d\n", leapMonths.substr(i, 50).c_str(),
                    kFirstLunarYear + static_cast<int>(i));
    std::printf("SCnLeapNumber:\n");
    for (std::size_t i = 0; i < leapCounts.size(); ++i)
        std::printf("%d,%s", leapCounts[i], i % 20 == 19 ? "\n" : " ");
    std::printf("\n");
}

TEST(KDateCnLeapTable, DerivationFromTheUnitsAstronomyGivesTheTables) {
    const DerivedCalendar& calendar = Calendar();
    EXPECT_TRUE(calendar.problems.empty()) << calendar.problems.front();

    std::string leapMonths;
    std::vector<int> leapCounts;
    int running = 0;
    for (int y = kFirstLunarYear; y <= kLastLunarYear; ++y) {
        const auto it = calendar.leapMonths.find(y);
        const int leap = it == calendar.leapMonths.end() ? 0 : it->second;
        leapMonths += "0123456789abc"[leap];
        if (y == 0)
            continue;
        running += leap > 0 ? 1 : 0;
        leapCounts.push_back(running + kEpochNumbering + EraCorrection(y));
    }
    if (std::getenv("LUMIVO_PRINT_LEAP_TABLE"))
        PrintTables(leapMonths, leapCounts);

    ASSERT_EQ(leapMonths.size(), kLeapMonthTable.size());
    std::vector<int> differing;
    for (std::size_t i = 0; i < leapMonths.size(); ++i) {
        if (leapMonths[i] != kLeapMonthTable[i])
            differing.push_back(kFirstLunarYear + static_cast<int>(i));
    }
    EXPECT_TRUE(differing.empty()) << differing.size() << " years differ, first " << differing.front();
    ASSERT_EQ(leapCounts.size(), SCnLeapNumber.size());
    for (std::size_t i = 0; i < leapCounts.size(); ++i)
        ASSERT_EQ(leapCounts[i], SCnLeapNumber[i]) << "leap count at position " << i;
    EXPECT_EQ(GetLeapNum(1), 311);
}

// Every first and last day of a month from -849 to 2100: bounded (the whole range runs in
// seconds) and the same calendar as the derivation.
TEST(KDateCnLeapTable, MonthRuleGivesTheDerivedCalendarOverTheWholeRange) {
    const DerivedCalendar& calendar = Calendar();
    const int first = GetEquStandardDays(kFirstLunarYear, 1, 1);
    const int last = GetEquStandardDays(kLastLunarYear, 12, 31);
    int checked = 0;
    std::vector<std::string> wrong;
    auto check = [&](int dayNumber, const Month& month, int lunarDay) {
        if (dayNumber < first || dayNumber > last)
            return;
        const KDateTime::DateParts d = DateOf(dayNumber);
        int y = 0, m = 0, day = 0;
        bool leap = false;
        ++checked;
        if (!GetLunarFromDay(d.year, d.month, d.day, y, m, day, leap) || y != month.lunarYear ||
            m != month.number || leap != month.leap || day != lunarDay) {
            wrong.push_back(
                std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) +
                " gives " + std::to_string(y) + "/" + (leap ? "leap " : "") + std::to_string(m) + "/" +
                std::to_string(day) + ", derived " + std::to_string(month.lunarYear) + "/" +
                (month.leap ? "leap " : "") + std::to_string(month.number) + "/" + std::to_string(lunarDay));
        }
    };
    for (std::size_t i = 0; i + 1 < calendar.months.size(); ++i) {
        const Month& month = calendar.months[i];
        const int next = calendar.months[i + 1].start;
        check(month.start, month, 1);
        check(next - 1, month, next - month.start);
    }
    EXPECT_GT(checked, 70000);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " days differ, first " << wrong.front();
}

// The leap months of the published calendar, 1900 to 2100 (one character a year as in the
// table), as the almanacs give them; Debian's `lunar` agrees up to 2049.
TEST(KDateCnLeapTable, LeapMonthsOfThePublishedCalendar) {
    constexpr std::string_view kPublished =
        "80050040020600500207005004002060050030700600400207005003080060040030700500408006004"
        "0a006005003080050040020700500409006004002060050030b0060050020700500308006004003070"
        "050040800600400307005004080060040020";
    ASSERT_EQ(kPublished.size(), 201u);
    for (int y = 1900; y <= 2100; ++y) {
        const char c = kPublished[static_cast<std::size_t>(y - 1900)];
        EXPECT_EQ(GetLeapMonth(y), c <= '9' ? c - '0' : c - 'a' + 10) << y;
    }
    EXPECT_EQ(GetLeapMonth(kFirstLunarYear - 1), -1);
    EXPECT_EQ(GetLeapMonth(kLastLunarYear + 1), -1);
}

} // namespace
