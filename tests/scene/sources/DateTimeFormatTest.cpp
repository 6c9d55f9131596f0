// Date-time patterns: fields, quoted text, the am/pm markers, the locale's date patterns taken
// from the system's letters, rounding to the millisecond, and percentages as text.
#include "scene/sources/DateTimeFormat.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace DateTimeFormat;

TEST(DateTimeFormatTest, PatternsGiveTheirFields) {
    // Thursday 2026-12-31 00:07:05.042
    const TDateTimeParts t{2026, 12, 31, 5, 0, 7, 5, 42};
    struct Case {
        const char* pattern;
        const char* text;
    };
    // m and mm give the month and n the minute. h is the 24-hour hour unless a marker pattern
    // appears, which turns 0 into 12. ddddd and dddddd are the short and long dates from the
    // settings. Quoted text is copied, an unclosed quote runs to the end, and other characters
    // pass through.
    const Case cases[] = {
        {"d dd ddd dddd", "31 31 Thu Thursday"},
        {"m mm mmm mmmm", "12 12 Dec December"},
        {"yy yyyy YYYY", "26 2026 2026"},
        {"h hh n nn s ss z zzz", "0 00 7 07 5 05 42 042"},
        {"h:nn a/p", "12:07 a"},
        {"hh AM/PM", "12 AM"},
        {"h Am/pM ampm", "12 Am AM"},
        {"ddddd|dddddd", "12/31/2026|Thursday, December 31, 2026"},
        {"\"dd\" 'mm' d", "dd mm 31"},
        {"hh:nn, x!", "00:07, x!"},
        {"\"open", "open"},
    };
    const TFormatSettings english;
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, t, english), c.text) << c.pattern;

    TDateTimeParts afternoon = t;
    afternoon.hour = 13;
    EXPECT_EQ(FormatDateTime("h:nn A/P", afternoon, english), "1:07 P");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", afternoon, english), "1:07 pm");
    EXPECT_EQ(FormatDateTime("h:nn", afternoon, english), "13:07") << "24 hours without a marker";
}

TEST(DateTimeFormatTest, SystemDatePatternsBecomeOursWithTheirTextKept) {
    const TDateTimeParts t{2026, 3, 9, 2, 10, 0, 0, 0};
    // A separator of its own: the system's patterns hold theirs as text.
    const TFormatSettings settings{.DateSeparator = "-"};
    struct Case {
        const char* system;
        const char* text;
    };
    // M becomes m and dddd stays. The era letter g is dropped: gg leaves only its space, and yygy
    // prints the year twice. A doubled single quote becomes one quote, and double quotes and
    // non-field letters such as h stay as text. The / in M/d/yyyy stays / even though the
    // separator is -.
    const Case cases[] = {
        {"M/d/yyyy", "3/9/2026"},
        {"dd.MM.yy", "09.03.26"},
        {"dddd, MMMM d, yyyy", "Monday, March 9, 2026"},
        {"yyyy'年'M'月'd'日'", "2026年3月9日"},
        {"d 'de' MMMM 'de' yyyy", "9 de March de 2026"},
        {"gg yyyy/MM/dd", " 2026/03/09"},
        {"d''MMM", "9'Mar"},
        {"dd \"x\" h", "09 \"x\" h"},
        {"'a''b\"c' d", "a'b\"c 9"},
        {"dgddd", "9Mon"},
        {"yygy", "2626"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(FromSystemDatePattern(c.system), t, settings), c.text) << c.system;
}

TEST(DateTimeFormatTest, DecodingRoundsToTheMillisecondAcrossMidnight) {
    const KDateTime::TDateTime lastMoment = KDateTime::EncodeDateTime(2026, 12, 31, 23, 59, 59);
    struct Case {
        double msAfter;
        int year, day, hour, second, millisecond;
    };
    // 999.4 ms rounds down to 999. 999.6 ms rounds up to a full second and carries over midnight
    // into 1 January 2027.
    const Case cases[] = {
        {999.4, 2026, 31, 23, 59, 999},
        {999.6, 2027, 1, 0, 0, 0},
        {0.2, 2026, 31, 23, 59, 0},
    };
    for (const Case& c : cases) {
        const TDateTimeParts t = Decode(lastMoment + c.msAfter / 86'400'000.0);
        EXPECT_EQ(t.year, c.year) << c.msAfter;
        EXPECT_EQ(t.day, c.day) << c.msAfter;
        EXPECT_EQ(t.hour, c.hour) << c.msAfter;
        EXPECT_EQ(t.second, c.second) << c.msAfter;
        EXPECT_EQ(t.millisecond, c.millisecond) << c.msAfter;
    }
    // NaN decodes to the parts of a default-constructed TDateTimeParts.
    EXPECT_EQ(Decode(NAN).year, TDateTimeParts{}.year);
}

TEST(DateTimeFormatTest, NumbersHaveFifteenSignificantDigitsAndAPoint) {
    EXPECT_EQ(FloatToText(100.0 / 24), "4.16666666666667");
    EXPECT_EQ(FloatToText(2.5 / 120 * 100), "2.08333333333333");
    EXPECT_EQ(FloatToText(100), "100");
    EXPECT_EQ(FloatToText(0), "0");
    EXPECT_EQ(FloatToText(-0.0), "0");
    EXPECT_EQ(FloatToText(78.125), "78.125");
    EXPECT_EQ(FloatToText(16777216.00390625), "16777216.0039063") << "a tie goes away from zero";
    EXPECT_EQ(FloatToText(-16777216.00390625), "-16777216.0039063");
    // Fifteen significant digits of this value round up to 1000000000000000, which is written in
    // exponent form.
    EXPECT_EQ(FloatToText(999999999999999.5), "1e+15") << "rounded up into the next power";
    EXPECT_EQ(FloatToText(INFINITY), "0");
}

} // namespace
