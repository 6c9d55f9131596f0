#include "shared/KDateCn.h"

#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KDateCn {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 57.29577951308232; // degrees per radian
constexpr int kDayNumberOfZero = 693594;      // GetEquStandardDays of 1899-12-30, TDateTime 0

// Day counts and cycles are worked out in 64 bits: a year of int reaches about 7.8e11 days, and
// every int year (down to the one before the lowest) must count without overflow.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int FloorMod(std::int64_t a, int b) {
    return static_cast<int>(a - b * FloorDiv(a, b));
}

// The year before, with no year 0 between -1 and 1.
std::int64_t PreviousYear(std::int64_t year) {
    return year == 1 ? -1 : year - 1;
}

// The place of a year in a cycle of n years (60 or 12), 0 for the years 4, 64, ...
int CycleOfYear(std::int64_t year, int n) {
    return FloorMod(year > 0 ? year - 4 : year - 3, n);
}

template <std::size_t N> std::string Entry(const std::array<std::string_view, N>& table, int index) {
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    return std::string(table[static_cast<std::size_t>(index)]);
}

struct GanZhiBytes {
    char text[60][8] = {};
    std::size_t size[60] = {};
};

constexpr GanZhiBytes MakeGanZhiBytes() {
    GanZhiBytes out;
    for (std::size_t i = 0; i < 60; ++i) {
        const std::string_view stem = SCnTianGanArray[i % 10];
        const std::string_view branch = SCnDiZhiArray[i % 12];
        std::size_t n = 0;
        for (const char c : stem)
            out.text[i][n++] = c;
        for (const char c : branch)
            out.text[i][n++] = c;
        out.size[i] = n;
    }
    return out;
}

constexpr GanZhiBytes kGanZhiBytes = MakeGanZhiBytes();

constexpr std::array<std::string_view, 60> MakeGanZhiViews() {
    std::array<std::string_view, 60> out{};
    for (std::size_t i = 0; i < 60; ++i)
        out[i] = std::string_view(kGanZhiBytes.text[i], kGanZhiBytes.size[i]);
    return out;
}

KDateTime::DateParts Decode(TDateTime date) {
    return KDateTime::DecodeDateTime(date);
}

bool IsRealDate(int year, int month, int day) {
    return KDateTime::IsValidDate(year, month, day);
}

} // namespace

const std::array<std::string_view, 60> SCnGanZhiArray = MakeGanZhiViews();

// --- Names

std::string GetGanZhiFromNumber(int n) {
    return Entry(SCnGanZhiArray, n);
}

std::string GetShengXiaoFromNumber(int n) {
    return Entry(SCnShengXiaoArray, n);
}

std::string GetJieQiFromNumber(int n) {
    return Entry(SCnJieQiArray, n);
}

std::string GetXingZuoFromNumberEN(int n) {
    return Entry(SCnXingZuoArrayEN, n);
}

std::string GetLunarDayFromNumber(int day) {
    if (day < 1 || day > 30)
        return {};
    int tens = day / 10;
    int units = day % 10;
    if (units == 0) {
        // 初十, 二十, 三十: the tens word changes and the units word is 十.
        tens = day == 10 ? 0 : day == 20 ? 4 : 5;
        units = 10;
    }
    return std::string(SCnLunarNumber2Array[static_cast<std::size_t>(tens)]) +
           std::string(SCnLunarNumber1Array[static_cast<std::size_t>(units)]);
}

// --- Cycle numbers

int CombineGanZhi(int stem, int branch) {
    if (stem < 0 || stem > 9 || branch < 0 || branch > 11)
        return -1;
    for (int i = 0; i < 6; ++i) {
        if ((stem + 10 * i) % 12 == branch)
            return stem + 10 * i;
    }
    return -1;
}

bool ExtractGanZhi(int n, int& stem, int& branch) {
    if (n < 0 || n > 59) {
        stem = branch = -1;
        return false;
    }
    stem = n % 10;
    branch = n % 12;
    return true;
}

// --- Day counts

TCalendarType GetCalendarType(int year, int month, int day) {
    if (year != 1582)
        return year > 1582 ? ctGregorian : ctJulian;
    if (month < 10 || (month == 10 && day <= 4))
        return ctJulian;
    if (month == 10 && day < 15)
        return ctinvalid;
    return ctGregorian;
}

bool GetIsLeapYear(int year) {
    if (GetCalendarType(year, 1, 1) == ctGregorian)
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return year > 0 ? year % 4 == 0 : (std::int64_t{year} - 3) % 4 == 0;
}

int GetMonthDays(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return GetIsLeapYear(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

std::int64_t GetDayFromYearBegin(int year, int month, int day) {
    if (month < 1 || month > 12)
        return day;
    return std::int64_t{day} + MonthAbsDays[GetIsLeapYear(year) ? 1 : 0][static_cast<std::size_t>(month - 1)];
}

double GetDayFromYearBegin(int year, int month, int day, double hour) {
    return static_cast<double>(GetDayFromYearBegin(year, month, day)) + hour / 24.0;
}

std::int64_t GetBasicDays(int year, int month, int day) {
    const std::int64_t y = year;
    const std::int64_t years = y <= 0 ? y * 365 : (y - 1) * 365;
    return years + GetDayFromYearBegin(year, month, day);
}

std::int64_t GetLeapDays(int year, int month, int day) {
    const std::int64_t y = year;
    if (y < 0)
        return (3 - y) / -4;
    std::int64_t correction = 0;
    if (GetCalendarType(year, month, day) != ctJulian)
        correction = y <= 1700 ? 10 : (y - 1701) / 100 - (y - 1601) / 400 + 11;
    return (y - 1) / 4 - correction;
}

std::int64_t GetAllDays(int year, int month, int day) {
    return GetBasicDays(year, month, day) + GetLeapDays(year, month, day);
}

// A continuous day count. Years before 1 are counted as the astronomical years they are (year -1
// is year 0 astronomically), so that the day before 0001-01-01 is 1 less, not a year less.
std::int64_t GetEquStandardDays(int year, int month, int day) {
    const TCalendarType type = GetCalendarType(year, month, day);
    if (type == ctinvalid)
        return 0;
    const std::int64_t e = year < 0 ? std::int64_t{year} : std::int64_t{year} - 1;
    const std::int64_t days = GetDayFromYearBegin(year, month, day) + 365 * e + FloorDiv(e, 4);
    if (type == ctGregorian)
        return days - FloorDiv(e, 100) + FloorDiv(e, 400);
    return days - 2;
}

// --- Solar terms

double GetJieQiDayTimeFromYear(int year, int n) {
    const double c = year <= 0 ? year + 1 : year;
    const double m = c - 100;
    const double e = 0.0003 * c - 0.372781384 - 0.2617913325 * n;
    return -0.0018 * std::sin(2.313908653 * c - 0.439822951 - 3.0443 * n) +
           (365.2423112 - 6.4e-14 * m * m - 3.047e-8 * m) * c + 15.218427 * n + 1721050.71301 +
           (1.945 * std::sin(e) - 0.01206 * std::sin(2 * e)) * (1.048994 - 2.583e-5 * c) -
           GetEquStandardDays(year, 1, 0) - 1721425;
}

// The whole day is counted on the day count (so 1582 loses its ten days), a term outside the
// year gives false (never day 0 or a 13th month), and a time that rounds to minute 60 moves on to
// the next hour.
bool GetJieQiInAYear(int year, int index, int& month, int& day, int& hour, int& minute) {
    month = day = hour = minute = 0;
    if (index < 0 || index > 23 || year == 0)
        return false;
    const double t = GetJieQiDayTimeFromYear(year, index + 1);
    if (!std::isfinite(t) || t < 1 || t > 400)
        return false;
    const double whole = std::floor(t);
    std::int64_t dayNumber = GetEquStandardDays(year, 1, 0) + static_cast<int>(whole);
    int minutes = static_cast<int>(kit::roundHalfEven((t - whole) * 1440));
    if (minutes >= 1440) {
        minutes -= 1440;
        ++dayNumber;
    }
    const KDateTime::DateParts date = Decode(static_cast<double>(dayNumber - kDayNumberOfZero));
    if (date.year != year)
        return false;
    month = date.month;
    day = date.day;
    hour = minutes / 60;
    minute = minutes % 60;
    return true;
}

std::string GetJieQiInAYearByDate(TDateTime date) {
    const KDateTime::DateParts parts = Decode(date);
    if (!IsRealDate(parts.year, parts.month, parts.day))
        return {};
    const int m = parts.month;
    int month = 0, day = 0, hour = 0, minute = 0;
    if (GetJieQiInAYear(parts.year, 2 * m - 2, month, day, hour, minute) && month == m && day == parts.day)
        return kStrings::Trim(SCnJieQiArray[static_cast<std::size_t>((2 * m + 20) % 24)]);
    if (GetJieQiInAYear(parts.year, 2 * m - 1, month, day, hour, minute) && month == m && day == parts.day)
        return kStrings::Trim(SCnJieQiArray[static_cast<std::size_t>((2 * m + 21) % 24)]);
    return {};
}

std::string cnJieqi(TDateTime date) {
    return GetJieQiInAYearByDate(date);
}

// Terms are at most 16 days apart; a search that finds none in a month gives up.
std::string cnNearJieqi(TDateTime date) {
    const double day = std::floor(date);
    if (!std::isfinite(day))
        return {};
    for (int ahead = 0; ahead <= 31; ++ahead) {
        const std::string name = GetJieQiInAYearByDate(day + ahead);
        if (!name.empty())
            return ahead == 0 ? name : name + "[" + std::to_string(ahead) + "天]";
    }
    return {};
}

// --- GanZhi, zodiac and constellation

namespace {

// The day of the year as the terms count it: the same as GetDayFromYearBegin but in 1582, which
// lost ten days in October.
std::int64_t DayOfYearOnTheCount(int year, int month, int day) {
    return GetEquStandardDays(year, month, day) - GetEquStandardDays(year, 1, 0);
}

} // namespace

int GetGanZhiFromDay(std::int64_t dayNumber) {
    return FloorMod(dayNumber + 12, 60);
}

int GetGanZhiFromDay(int year, int month, int day) {
    return GetGanZhiFromDay(GetAllDays(year, month, day));
}

int GetGanZhiFromYear(int year) {
    return CycleOfYear(year, 60);
}

int GetGanZhiFromYear(int year, int month, int day) {
    const double springStart = std::floor(GetJieQiDayTimeFromYear(year, 3));
    const bool beforeSpring = static_cast<double>(DayOfYearOnTheCount(year, month, day)) < springStart;
    return CycleOfYear(beforeSpring ? PreviousYear(year) : year, 60);
}

int GetZhiFromYear(int year) {
    return CycleOfYear(year, 12);
}

int GetShengXiaoFromYear(int year) {
    return GetZhiFromYear(year);
}

// Months begin at the terms n = 3, 5 ... 23 (立春, 惊蛰 ... 大雪) and at 小寒 (n = 1).
int GetGanZhiFromMonth(int year, int month, int day, int hour) {
    const double t = static_cast<double>(DayOfYearOnTheCount(year, month, day)) + hour / 24.0;
    std::int64_t cycleYear = year;
    int index = 0;
    if (t >= GetJieQiDayTimeFromYear(year, 3)) {
        for (int i = 1; i <= 12; ++i) {
            if (t >= GetJieQiDayTimeFromYear(year, 2 * i + 1))
                index = i;
        }
    } else {
        // Before 立春 the month began at this year's 小寒 (not last year's) or at 大雪.
        cycleYear = PreviousYear(year);
        index = t >= GetJieQiDayTimeFromYear(year, 1) ? 12 : 11;
    }
    const int yearStem = CycleOfYear(cycleYear, 60) % 10;
    const int firstStem = (2 * (yearStem % 5) + 2) % 10;
    const int stem = ((index - 1) % 10 + firstStem) % 10;
    const int branch = (index + 1) % 12;
    return CombineGanZhi(stem, branch);
}

int GetXingZuoFromMonthDay(int month, int day) {
    const std::int64_t c = 100 * std::int64_t{month} + day;
    for (int i = 0; i < 12; ++i) {
        if (c < SCnXingZuoDays[static_cast<std::size_t>(i)])
            return (i + 9) % 12;
    }
    return 9;
}

std::string GetXingZuoFromDateEn(TDateTime date) {
    const KDateTime::DateParts parts = Decode(date);
    if (!IsRealDate(parts.year, parts.month, parts.day))
        return {};
    return Entry(SCnXingZuoArrayEN, GetXingZuoFromMonthDay(parts.month, parts.day));
}

std::string myConstellationEn(TDateTime date) {
    return GetXingZuoFromDateEn(date);
}

std::string Constellation(TDateTime date) {
    return GetXingZuoFromDateEn(date);
}

// --- Chinese numerals

std::string CnYearTxt(int year) {
    const std::string digits = std::to_string(year);
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < digits.size() ? digits[i] : '0';
        if (c < '0' || c > '9')
            return "一九九九";
        out += CnYearString[static_cast<std::size_t>(c - '0')];
    }
    return out;
}

std::string CnMonthTxt(int month) {
    return month >= 1 && month <= 12 ? std::string(kStrings::CnString100[static_cast<std::size_t>(month)])
                                     : "";
}

std::string CnDayTxt(int day) {
    return day >= 1 && day <= 31 ? std::string(kStrings::CnString100[static_cast<std::size_t>(day)]) : "";
}

std::string CnHourTxt(int hour) {
    return std::string(kStrings::CnString100[static_cast<std::size_t>(hour >= 0 && hour <= 23 ? hour : 0)]);
}

std::string CnMinTxt(int minute) {
    return std::string(
        kStrings::CnString100[static_cast<std::size_t>(minute >= 0 && minute <= 59 ? minute : 0)]);
}

std::string CnWeekTxt(int weekday, bool mondayFirst) {
    if (weekday < 1 || weekday > 7)
        return "一";
    return std::string((mondayFirst ? CnWeekString2 : CnWeekString)[static_cast<std::size_t>(weekday)]);
}

// --- Lunar months and moon phases

namespace {

int LeapMonthOf(std::int64_t year) {
    const std::int64_t position = year - kFirstLunarYear;
    if (position < 0 || position >= static_cast<std::int64_t>(kLeapMonthTable.size()))
        return -1;
    const char c = kLeapMonthTable[static_cast<std::size_t>(position)];
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'c')
        return c - 'a' + 10;
    return -1;
}

} // namespace

int GetLeapMonth(int year) {
    return LeapMonthOf(year);
}

int GetLeapNum(int year) {
    if (year == 0 || year < kFirstLunarYear || year > kLastLunarYear)
        return 0;
    const int position = year > 0 ? year + 848 : year + 849;
    return SCnLeapNumber[static_cast<std::size_t>(position)];
}

double GetTail(double x) {
    return x > 0 ? x - std::trunc(x) : x + std::trunc(x);
}

double GetRemain(double a, double b) {
    return a * GetTail(b / a);
}

double GetAng(double a, double b, double c, double d, double t, double k) {
    return GetTail(d * k) * 2 * kPi + c - b * t * t - a * t * t * t;
}

namespace {

// Mean new and full moons near a year with their main periodic terms (times in days on the
// GetEquStandardDays count, Beijing time). Phase B: whole = new moon, half = full moon, counted
// from the lunation just before the year.
struct LunationSeries {
    double T = 0, k = 0, Ms = 0, Mm = 0, F = 0, o = 0, base = 0;

    explicit LunationSeries(int year) {
        const double y = year < 0 ? year + 1 : year; // astronomical year, as the day count uses
        T = (y - 1899.5) / 100;
        k = std::floor((y - 1900) * 12.3685);
        const double f = GetAng(1.55e-7, 0.0002172, 0.75933, 0, T, k);
        Ms = GetAng(3.47e-6 / kDegree, 3.33e-5 / kDegree, 359.2242 / kDegree, 0.08084821133, T, k);
        Mm = GetAng(-1.236e-5 / kDegree, -0.0107306 / kDegree, 306.0253 / kDegree, 0.07171366128, T, k);
        F = GetAng(2.39e-6 / kDegree, 0.0016528 / kDegree, 21.2964 / kDegree, 0.08519585128, T, k);
        o = f + 0.53058868 * k - 0.000837 * T + 8.0 / 24 + 0.5;
        base = 29 * k + 693595;
    }

    struct Phase {
        double C, E, I, N;
    };

    Phase At(double B) const {
        Phase p{};
        p.C = Ms + 0.507984293 * B;
        p.E = Mm + 6.73377553 * B;
        p.I = F + 6.818486628 * B;
        p.N = base + 28 * B + (0.1734 - 0.000393 * T) * std::sin(p.C) + o + 1.53058868 * B -
              0.4068 * std::sin(p.E) + 0.0021 * std::sin(2 * p.C) + 0.0161 * std::sin(2 * p.E) +
              0.0104 * std::sin(2 * p.I) - 0.0074 * std::sin(p.C - p.E) - 0.0051 * std::sin(p.C + p.E);
        return p;
    }
};

TEclipseType EclipseAt(const LunationSeries::Phase& p, bool newMoon) {
    const double sinI = std::sin(p.I);
    if (std::fabs(sinI) > 0.36)
        return etNone;
    const double C = p.C, E = p.E, I = p.I;
    const double g =
        std::fabs(sinI * (5.19595 - 0.0048 * std::cos(C) + 0.002 * std::cos(2 * C) - 0.3283 * std::cos(E) -
                          0.006 * std::cos(C + E) + 0.0041 * std::cos(C - E)) +
                  std::cos(I) * (0.207 * std::sin(C) + 0.0024 * std::sin(2 * C) - 0.039 * std::sin(E) +
                                 0.0115 * std::sin(2 * E) - 0.0073 * std::sin(C + E) -
                                 0.0067 * std::sin(C - E) + 0.0117 * std::sin(2 * I)));
    const double u2 = 0.0059 + 0.0046 * std::cos(C) - 0.0182 * std::cos(E) + 0.0004 * std::cos(2 * E) -
                      0.0005 * std::cos(C + E);
    if (g - u2 > 1.5572)
        return etNone;
    if (newMoon)
        return etSolar;
    return g + u2 < 1.0129 ? etMoonFull : etMoonHalf;
}

// Months whose first day the published calendar sets a day away from these mean-phase formulas:
// the lunar day is shifted over the month (a new moon close to midnight). 1924 and 2018 are the
// long-known cases; 1914, 1916, 1920 and 2057 came out of the comparison of the formulas with the
// published calendar from 1900 to 2100. Within one year each.
struct DayShift {
    int year, fromMonth, fromDay, toMonth, toDay, shift;
};
constexpr DayShift kDayShifts[] = {
    {1914, 11, 17, 12, 16, +1}, {1916, 2, 3, 3, 3, +1},   {1920, 11, 10, 12, 9, +1},
    {1924, 3, 5, 4, 3, +1},     {2018, 11, 7, 12, 6, -1}, {2057, 9, 28, 10, 27, -1},
};

int DayShiftOf(int year, int month, int day) {
    const std::pair date{month, day};
    for (const DayShift& s : kDayShifts) {
        if (s.year == year && date >= std::pair{s.fromMonth, s.fromDay} && date <= std::pair{s.toMonth, s.toDay})
            return s.shift;
    }
    return 0;
}

} // namespace

double GetLunarMoon(int year, int month, int day, TEclipseType& eclipse, TMoonPhase& phase, double& time) {
    eclipse = etNone;
    phase = mpNone;
    time = -1;
    if (!IsRealDate(year, month, day))
        return 0; // no lunar day, as for a date no new moon of the series reaches
    const LunationSeries series(year);
    const double target = GetEquStandardDays(year, month, day);
    double lunarDay = 0, newMoonB = -100, newMoonTime = 0, fullMoonDay = 0, fullMoonTime = 0;
    for (int half = -2; half <= 26; ++half) {
        const double B = half / 2.0;
        const LunationSeries::Phase p = series.At(B);
        const double whole = std::floor(p.N);
        const bool newMoon = half % 2 == 0;
        if (newMoon && target - whole >= 0 && target - whole <= 29) {
            lunarDay = target - whole + 1;
            newMoonTime = GetTail(p.N);
            newMoonB = B;
        } else if (!newMoon && B == newMoonB + 0.5) {
            fullMoonDay = whole + lunarDay - target;
            fullMoonTime = GetTail(p.N);
        }
        if (whole == target && (!newMoon || B == newMoonB)) {
            const TEclipseType found = EclipseAt(p, newMoon);
            if (found != etNone)
                eclipse = found;
        }
    }
    if (const int shift = DayShiftOf(year, month, day); shift != 0) {
        lunarDay += shift;
        if (lunarDay > 30)
            lunarDay -= 30;
        if (lunarDay < 1)
            lunarDay += 30;
    }
    if (lunarDay == 1) {
        phase = mpShuo;
        time = newMoonTime;
    } else if (lunarDay == fullMoonDay && lunarDay > 0) {
        phase = mpWang;
        time = fullMoonTime;
    }
    return lunarDay;
}

double GetLunarMonth(int year, int month, int day) {
    if (!IsRealDate(year, month, day))
        return 0; // no lunar month
    TEclipseType eclipse{};
    TMoonPhase phase{};
    double time = 0;
    const int L = static_cast<int>(GetLunarMoon(year, month, day, eclipse, phase, time));
    const double lunations =
        static_cast<double>(GetEquStandardDays(year, month, day) - GetEquStandardDays(kFirstLunarYear, 1, 21) - L) /
        29.530588;
    std::int64_t n = static_cast<std::int64_t>(kit::roundHalfEven(lunations)) - GetLeapNum(year);
    // Era corrections of the month count; GetLeapNum's table carries their counterparts.
    if (year <= 240)
        n += 1;
    if (year <= 237)
        n -= 1;
    if (year < 24)
        n += 1;
    if (year < 9)
        n -= 1;
    if (year <= -255)
        n += 1;
    if (year <= -256)
        n += 2;
    if (year <= -722)
        n += 1;
    const int M = FloorMod(n - 3, 12) + 1;
    // GetLeapNum takes off the leap months of all lunar years up to this one from January on, also
    // those still to come (this year's, and last year's 11 or 12 falling in January or February):
    // the month is set right here, leap months 12 and 1 included.
    const int leap = std::max(GetLeapMonth(year), 0);
    const int leapBefore = std::max(LeapMonthOf(PreviousYear(year)), 0);
    if (month <= 2 && M >= 9 && !(M == 12 && leap > 0)) {
        // Still the lunar year before: its months 11 and 12 and their leap months.
        const int number = M + (leap > 0 ? 1 : 0);
        if (leapBefore == 12)
            return number == 12 ? -12 : number + 1;
        if (leapBefore == 11 && number == 11)
            return -11;
        return number;
    }
    if (leap == 0)
        return M;
    if (M > month)
        return 1; // month 1 before this year's leap month (lunar months never run ahead of the solar ones)
    if (M == leap)
        return -M;
    return M < leap ? M + 1 : M;
}

bool GetLunarFromDay(int year, int month, int day, int& lunarYear, int& lunarMonth, int& lunarDay,
                     bool& isLeapMonth) {
    lunarYear = lunarMonth = lunarDay = 0;
    isLeapMonth = false;
    if (year < kFirstLunarYear || year > kLastLunarYear || !IsRealDate(year, month, day))
        return false;
    TEclipseType eclipse{};
    TMoonPhase phase{};
    double time = 0;
    lunarDay = static_cast<int>(std::floor(GetLunarMoon(year, month, day, eclipse, phase, time)));
    lunarMonth = static_cast<int>(std::floor(GetLunarMonth(year, month, day)));
    isLeapMonth = lunarMonth < 0;
    lunarMonth = std::abs(lunarMonth);
    lunarYear = lunarMonth > 6 && month < 6 ? PreviousYear(year) : year;
    return true;
}

void GetAllLunarByDateTime(TDateTime date, std::string& lunarYear, std::string& lunarMonth,
                           std::string& lunarDay, std::string& yearGanZhi, std::string& zodiac,
                           std::string& monthGanZhi, std::string& dayGanZhi) {
    lunarYear.clear();
    lunarMonth.clear();
    lunarDay.clear();
    yearGanZhi.clear();
    zodiac.clear();
    monthGanZhi.clear();
    dayGanZhi.clear();
    const KDateTime::DateParts parts = Decode(date);
    const int y = parts.year, m = parts.month, d = parts.day;
    int ly = 0, lm = 0, ld = 0;
    bool leap = false;
    if (!GetLunarFromDay(y, m, d, ly, lm, ld, leap))
        return;
    lunarYear = std::to_string(ly);
    yearGanZhi = GetGanZhiFromNumber(GetGanZhiFromYear(y, m, d));
    zodiac = GetShengXiaoFromNumber(GetShengXiaoFromYear(ly));
    const std::string name = Entry(CnMonthStr, lm);
    lunarMonth = leap ? "闰" + name : name + "月";
    monthGanZhi = GetGanZhiFromNumber(GetGanZhiFromMonth(y, m, d));
    lunarDay = GetLunarDayFromNumber(ld);
    dayGanZhi = GetGanZhiFromNumber(GetGanZhiFromDay(y, m, d));
}

} // namespace KDateCn
