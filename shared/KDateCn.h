// The Chinese calendar of the date source: numerals, the sexagenary cycle (GanZhi) of year, month
// and day, the zodiac animal, the western constellation, the 24 solar terms, the day counts over
// the Julian and Gregorian calendars, and the lunar date with leap months, moon phases and
// eclipses for the years -849 to 2100.
// Years have no year 0 (year -1 is the year before year 1); dates before 1582-10-15 are Julian.
// Times of day are Beijing time (UTC+8).
#pragma once

#include "shared/KDateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace KDateCn {

using KDateTime::TDateTime;

enum TCalendarType { ctinvalid = 0, ctJulian = 1, ctGregorian = 2 };
enum TEclipseType { etNone = 0, etSolar = 1, etMoonFull = 2, etMoonHalf = 3 };
enum TMoonPhase { mpNone = 0, mpShuo = 1, mpWang = 2 };

constexpr int kFirstLunarYear = -849;
constexpr int kLastLunarYear = 2100;

// --- Tables. Where an index starts at 1, entry 0 is empty.
inline constexpr std::array<std::string_view, 10> SCnTianGanArray = {"甲", "乙", "丙", "丁", "戊",
                                                                     "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> SCnDiZhiArray = {"子", "丑", "寅", "卯", "辰", "巳",
                                                                   "午", "未", "申", "酉", "戌", "亥"};
inline constexpr std::array<std::string_view, 12> SCnShengXiaoArray = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                                       "马", "羊", "猴", "鸡", "狗", "猪"};
extern const std::array<std::string_view, 60> SCnGanZhiArray; // 甲子, 乙丑, ... 癸亥
inline constexpr std::array<std::string_view, 12> SCnXingZuoArrayEN = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
inline constexpr std::array<int, 12> SCnXingZuoDays = {120, 219, 321, 421,  521,  622,
                                                       723, 823, 923, 1023, 1123, 1222};
inline constexpr std::array<std::string_view, 24> SCnJieQiArray = {
    "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑", "大暑",
    "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};
inline constexpr std::array<std::string_view, 11> SCnLunarNumber1Array = {"",   "一", "二", "三", "四", "五",
                                                                          "六", "七", "八", "九", "十"};
inline constexpr std::array<std::string_view, 6> SCnLunarNumber2Array = {"初", "十", "廿", "卅", "二", "三"};
inline constexpr std::array<std::string_view, 13> CnMonthStr = {"",   "正", "二", "三", "四", "五", "六",
                                                                "七", "八", "九", "十", "冬", "腊"};
inline constexpr std::array<std::string_view, 10> CnYearString = {"零", "一", "二", "三", "四",
                                                                  "五", "六", "七", "八", "九"};
inline constexpr std::array<std::string_view, 8> CnWeekString = {"",   "日", "一", "二",
                                                                 "三", "四", "五", "六"};
inline constexpr std::array<std::string_view, 8> CnWeekString2 = {"",   "一", "二", "三",
                                                                  "四", "五", "六", "日"};
// Days before month 1-12 (index 0-11), in a common year and in a leap year.
inline constexpr std::array<std::array<int, 12>, 2> MonthAbsDays = {
    {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
     {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}}};

// --- Names; an empty text outside the table.
std::string GetGanZhiFromNumber(int n);     // 0-59
std::string GetShengXiaoFromNumber(int n);  // 0-11
std::string GetJieQiFromNumber(int n);      // 0-23
std::string GetXingZuoFromNumberEN(int n);  // 0-11
std::string GetLunarDayFromNumber(int day); // 1-30: 初一 ... 三十

// --- Cycle numbers
int CombineGanZhi(int stem, int branch); // -1 for a pair that does not exist
bool ExtractGanZhi(int n, int& stem, int& branch);

// --- Day counts
TCalendarType GetCalendarType(int year, int month, int day);
bool GetIsLeapYear(int year);
int GetMonthDays(int year, int month);
// Counts of days in 64 bits: the years of int reach about 7.8e11 days.
std::int64_t GetDayFromYearBegin(int year, int month, int day);
double GetDayFromYearBegin(int year, int month, int day, double hour);
std::int64_t GetBasicDays(int year, int month, int day);
std::int64_t GetLeapDays(int year, int month, int day);
std::int64_t GetAllDays(int year, int month, int day); // 0001-01-01 = 1
std::int64_t GetEquStandardDays(int year, int month, int day);

// --- Solar terms. n = 1 is 小寒, 2 大寒, 3 立春 ... 24 冬至; index = n - 1.
double GetJieQiDayTimeFromYear(int year, int n); // days from the start of the year, 1.0 = January 1 00:00
bool GetJieQiInAYear(int year, int index, int& month, int& day, int& hour, int& minute);
std::string GetJieQiInAYearByDate(TDateTime date); // the term falling on that day, else ""
std::string cnJieqi(TDateTime date);
std::string cnNearJieqi(TDateTime date); // "立春" on the day, "立春[3天]" ahead, "" when none is near

// --- GanZhi, zodiac and constellation
int GetGanZhiFromDay(std::int64_t dayNumber);
int GetGanZhiFromDay(int year, int month, int day);
int GetGanZhiFromYear(int year);
int GetGanZhiFromYear(int year, int month, int day); // the year begins at 立春
int GetZhiFromYear(int year);
int GetShengXiaoFromYear(int year);
int GetGanZhiFromMonth(int year, int month, int day, int hour = 0);
int GetXingZuoFromMonthDay(int month, int day);
std::string GetXingZuoFromDateEn(TDateTime date);
std::string myConstellationEn(TDateTime date);
std::string Constellation(TDateTime date);

// --- Chinese numerals of dates and times
std::string CnYearTxt(int year);   // 2024 -> 二零二四
std::string CnMonthTxt(int month); // 1-12
std::string CnDayTxt(int day);     // 1-31
std::string CnHourTxt(int hour);   // 0-23, 零 outside
std::string CnMinTxt(int minute);  // 0-59, 零 outside
std::string CnWeekTxt(int weekday, bool mondayFirst);

// --- Lunar months and moon phases
int GetLeapMonth(int year); // leap month of that lunar year, 0 none, -1 unknown
int GetLeapNum(int year);   // the month count's leap correction up to that year
double GetTail(double x);
double GetRemain(double a, double b);
double GetAng(double a, double b, double c, double d, double t, double k);
// Both give 0 for a date that does not exist (month or day out of range, year 0).
double GetLunarMoon(int year, int month, int day, TEclipseType& eclipse, TMoonPhase& phase, double& time);
double GetLunarMonth(int year, int month, int day); // negative for a leap month
bool GetLunarFromDay(int year, int month, int day, int& lunarYear, int& lunarMonth, int& lunarDay,
                     bool& isLeapMonth);
void GetAllLunarByDateTime(TDateTime date, std::string& lunarYear, std::string& lunarMonth,
                           std::string& lunarDay, std::string& yearGanZhi, std::string& zodiac,
                           std::string& monthGanZhi, std::string& dayGanZhi);

// The tables behind GetLeapMonth and GetLeapNum (KDateCnLeapTable.cpp).
extern const std::string_view kLeapMonthTable;      // one character per year -849 ... 2100, year 0 included
extern const std::array<short, 2949> SCnLeapNumber; // years -849 ... -1 and 1 ... 2100

} // namespace KDateCn
