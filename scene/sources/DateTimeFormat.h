// Date-time texts made by format patterns with the user's locale settings: "h:nn", "dddd",
// "ddddd" (the short date), "AM/PM" and the rest of the date source's patterns.
#pragma once

#include "shared/KDateTime.h"

#include <array>
#include <string>
#include <string_view>

namespace DateTimeFormat {

// The user's locale settings the patterns use. Date patterns are in the pattern letters below.
struct TFormatSettings {
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// A date-time taken apart to the millisecond.
struct TDateTimeParts {
    int year = 1899, month = 12, day = 30;
    int dayOfWeek = 7; // 1 = Sunday ... 7 = Saturday
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Rounded to the nearest millisecond, so 10:00:59.9996 is 10:01:00.000 (and 23:59:59.9996 the
// next day), never a second shown early or late by the fraction's binary error.
TDateTimeParts Decode(KDateTime::TDateTime value);

// Pattern letters, in any case:
//   d dd ddd dddd    day, two digits, short and long day name;  ddddd, dddddd  short and long date
//   m mm mmm mmmm    month, two digits, short and long month name
//   yy yyyy          year in two and four digits
//   h hh             hour: 0-23, or 1-12 when "am/pm", "a/p" or "ampm" follows in the pattern
//   n nn, s ss       minute, second;  z zzz  millisecond
//   am/pm a/p        "am" or "pm", "a" or "p", in the pattern's own letter case
//   / :              the date and time separators;  "text" 'text'  as it stands
// Anything else stands as it is.
std::string FormatDateTime(std::string_view pattern, const TDateTimeParts& value,
                           const TFormatSettings& settings);

// A date pattern in the system's letters (d, M, y, g; '' quoting: "dddd, MMMM d, yyyy") in the
// letters above. The era (g) is left out.
std::string FromSystemDatePattern(std::string_view pattern);

// A number as text with up to 15 significant digits (a tie rounded away from zero), "." for
// decimals and no trailing zeros: 4.16666666666667, 52.0833333333333, 100, 16777216.0039063.
std::string FloatToText(double value);

} // namespace DateTimeFormat
