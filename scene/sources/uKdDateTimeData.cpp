/*
 * Publishes clock and calendar labels for a data source. Each refresh takes the current GMT,
 * shifts it by the configured zone offset, DST hour and day offset, decodes it once, and publishes
 * the time labels. The date labels are published only when the whole-day number differs from
 * LastDate, so most ticks skip the lunar and calendar work. The setters that change what is shown
 * refresh at once. The exposed properties let LoadConfig restore them by name, and SaveConfig
 * writes the rest back.
 */
#include "scene/sources/uKdDateTimeData.h"

#include "kit/meta/Declare.h"
#include "scene/sources/DateTimeSystem.h"
#include "scene/sources/FmSettingPageDateTime.h"
#include "shared/KConfigIni.h"
#include "shared/KDateCn.h"
#include "shared/KLang.h"
#include "shared/kStrings.h"

#include <cmath>
#include <utility>
#include <vector>

namespace uKdDateTimeData {

namespace {

using DateTimeFormat::FloatToText;
using DateTimeFormat::FormatDateTime;
using DateTimeFormat::TDateTimeParts;
using DateTimeFormat::TFormatSettings;
using Labels = std::vector<std::pair<std::string_view, std::string>>;

// Turns a date-time, counted in days, into Unix seconds in ZoneAbbreviation.
constexpr double kUnixEpoch = 25569.0; // 1970-01-01 as a date-time

// The hour's patterns by leading-zero style: Time, Time0, TimeSec, TimeSec0, Hour, Hour0.
struct HourPatterns {
    std::string_view time, time0, timeSec, timeSec0, hour, hour0;
};

// Auto drops the zero in Time, TimeSec and Hour but keeps it in the "0" variants, so 9:05 gives
// Time "9:05" and Time0 "09:05". The two fixed styles make both variants of each label identical.
HourPatterns PatternsFor(TPrefixZeroStyle style) {
    switch (style) {
    case TPrefixZeroStyle::AlwaysNoZero:
        return {"h:nn", "h:nn", "h:nn:ss", "h:nn:ss", "h", "h"};
    case TPrefixZeroStyle::AlwaysZero:
        return {"hh:nn", "hh:nn", "hh:nn:ss", "hh:nn:ss", "hh", "hh"};
    case TPrefixZeroStyle::Auto:
        break;
    }
    return {"h:nn", "hh:nn", "h:nn:ss", "hh:nn:ss", "h", "hh"};
}

std::string FirstChar(const std::string& text) {
    return text.substr(0, 1);
}

// Out-of-range positions give an empty text, so a short formatted value yields an empty label
// rather than an exception.
std::string CharAt(const std::string& text, std::size_t i) {
    return i < text.size() ? text.substr(i, 1) : std::string();
}

// Guarded because size() - 1 would wrap around on an empty text.
std::string LastChar(const std::string& text) {
    return text.empty() ? std::string() : text.substr(text.size() - 1);
}

// Pads a single digit only: 8 gives "08" and 12 stays "12".
std::string TwoDigits(std::int64_t n) {
    std::string text = std::to_string(n);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

// "GMT", "GMT+08", "GMT-03:30": the machine's zone at the instant whose local time is `local`.
std::string ZoneAbbreviation(KDateTime::TDateTime local) {
    const auto& platform = KDateTime::CurrentPlatform();
    // The local time is read as if it were UTC, then corrected by the offset at that guess before
    // the real offset is looked up. For local 12:00 at UTC+8 this gives 04:00 UTC and an offset of
    // 28800 s, which yields "GMT+08". An offset of -12600 s is 210 minutes and gives "GMT-03:30".
    const auto asUtc = static_cast<std::int64_t>(std::floor((local - kUnixEpoch) * 86400.0));
    const std::int64_t offset = platform.utcOffsetAt(asUtc - platform.utcOffsetAt(asUtc));
    if (offset == 0)
        return "GMT";
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    std::string text = offset < 0 ? "GMT-" : "GMT+";
    text += TwoDigits(minutes / 60);
    if (minutes % 60 != 0) {
        text += ':';
        text += TwoDigits(minutes % 60);
    }
    return text;
}

// ISO 8601: weeks start on Monday, and week 1 holds the year's first Thursday.
int IsoWeekOfYear(KDateTime::TDateTime date, int dayOfWeek) {
    // Day 1 becomes 7 so that Monday is 1, and the Thursday of the same week then decides which
    // year owns it. For a day-1 first of January, that Thursday falls three days earlier in the
    // previous year, so the week is counted from that year's start.
    const int mondayBased = dayOfWeek == 1 ? 7 : dayOfWeek - 1;
    const double thursday = std::floor(date) + (4 - mondayBased);
    const int year = KDateTime::DecodeDateTime(thursday).year;
    return static_cast<int>(thursday - KDateTime::EncodeDate(year, 1, 1)) / 7 + 1;
}

struct Uptime {
    std::uint64_t days, hours, minutes, seconds;
};

// 90,061,000 ms splits into 1 day, 1 hour, 1 minute and 1 second. The days are not capped.
Uptime SplitUptime(std::uint64_t ms) {
    return {ms / 86'400'000, ms % 86'400'000 / 3'600'000, ms % 3'600'000 / 60'000, ms % 60'000 / 1000};
}

// What a refresh publishes its time labels from.
struct TimeInputs {
    // These members are references, so a TimeInputs is valid only while the caller's values live.
    // UpdateLabels builds it as a temporary inside the call.
    const TDateTimeParts& t;
    KDateTime::TDateTime value;
    const TFormatSettings& fs;
    bool is12hr;
    TPrefixZeroStyle style;
    std::uint64_t uptimeMs;
    const std::string& timeZoneName;
    const std::string& dayOrNight;
};

// Each label name is a literal string_view paired with its formatted text. Every refresh publishes
// the full set, whether the date has changed or not.
Labels TimeLabels(const TimeInputs& in) {
    const TDateTimeParts& t = in.t;
    auto format = [&](std::string_view pattern) { return FormatDateTime(pattern, t, in.fs); };
    // The 12-hour clock: the marker makes the hour run 1-12, then goes with its space.
    auto clock = [&](std::string_view pattern) {
        if (!in.is12hr)
            return format(pattern);
        // Appending " a/p" makes the formatter give the 1-12 hour plus a one-letter marker.
        // Cutting two characters then removes the space and the marker. For 13:05 with "h:nn", the
        // result "1:05 p" becomes "1:05".
        std::string text = format(std::string(pattern) + " a/p");
        text.resize(text.size() - 2);
        return text;
    };
    const HourPatterns p = PatternsFor(in.style);
    const std::string timeSec = clock(p.timeSec);
    const std::string hour = clock(p.hour);
    const std::string hour0 = clock(p.hour0);
    // The hour is read back from the shown text, so HourCn and HourEn follow the 12-hour clock. If
    // that text is not a number, the 24-hour value is used.
    const int shownHour = kStrings::ReadWholeNumber(hour).value_or(t.hour);
    // Noon and midnight count as 0, the hand's top. At 15:30, h12 is 3 and hourHand is 0.25 +
    // 30/720, about 0.2917, which gives HourPercent about 29.17.
    const int h12 = t.hour > 11 ? t.hour - 12 : t.hour;
    const double hourHand = h12 / 12.0 + t.minute / 60.0 / 12.0;
    const std::string minute0 = format("nn");
    const std::string second0 = format("ss");
    const std::string y = std::to_string(t.year);
    const Uptime up = SplitUptime(in.uptimeMs);
    const std::string upHms =
        std::to_string(up.hours) + ":" + std::to_string(up.minutes) + ":" + std::to_string(up.seconds);
    const std::string upCn = std::to_string(up.hours) + "小时" + std::to_string(up.minutes) + "分" +
                             std::to_string(up.seconds) + "秒";
    // A one-letter marker that is compared to "P" for AP01 and AMPMCn. In 24-hour mode it is
    // empty, so those labels are empty too.
    const std::string ap = in.is12hr ? format("A/P") : std::string();
    return {
        {"TimeZoneName", in.timeZoneName},
        {"TimeZoneGMT", ZoneAbbreviation(in.value)},
        {"is12hr", in.is12hr ? "true" : "false"},
        {"DateTimeShort", format("ddddd ") + timeSec},
        {"DateTime", format("dddddd ") + timeSec},
        {"DateTimeCn",
         y + "年" + KDateCn::CnMonthTxt(t.month) + "月" + KDateCn::CnDayTxt(t.day) + "日 " + timeSec},
        {"Time", clock(p.time)},
        {"TimeSec0", clock(p.timeSec0)},
        {"TimeSec", timeSec},
        {"Time0", clock(p.time0)},
        {"Hour", hour},
        {"HourPercent", FloatToText(hourHand * 100)},
        // The 24-hour hour, whatever the clock shows.
        {"HourPercent24", FloatToText((t.hour / 24.0 + t.minute / 60.0 / 24.0) * 100)},
        // In whole numbers: through the fraction, 1:12 would read 5 minutes in place of 6.
        {"Hour12Per60", std::to_string((h12 * 60 + t.minute) / 12)},
        {"Hour0", hour0},
        {"HourTens", hour0.size() < 2 ? "0" : FirstChar(hour0)},
        {"HourDigits", LastChar(hour0)},
        {"HourCn", KDateCn::CnHourTxt(shownHour)},
        {"HourEn", kStrings::NumbToEn(shownHour)},
        {"Minute", format("n")},
        {"MinutePercent", FloatToText(t.minute / 60.0 * 100)},
        {"MinuteCn", KDateCn::CnMinTxt(t.minute)},
        {"Minute0", minute0},
        {"MinuteTens", FirstChar(minute0)},
        {"MinuteDigits", CharAt(minute0, 1)},
        {"MinuteEn", kStrings::NumbToEn(t.minute)},
        {"Second", format("s")},
        {"SecondPercent", FloatToText(t.second / 60.0 * 100)},
        {"SecondCn", KDateCn::CnMinTxt(t.second)},
        {"Second0", second0},
        {"SecondTens", FirstChar(second0)},
        {"SecondDigits", CharAt(second0, 1)},
        {"SecondEn", kStrings::NumbToEn(t.second)},
        {"Millisecond0", format("zzz")},
        {"Millisecond", format("z")},
        {"UpTime", up.days > 0 ? std::to_string(up.days) + "d " + upHms : upHms},
        {"UpTimeCn", up.days > 0 ? std::to_string(up.days) + "天" + upCn : upCn},
        {"UpTimeD", std::to_string(up.days)},
        {"UpTimeH", std::to_string(up.hours)},
        {"UpTimeM", std::to_string(up.minutes)},
        {"UpTimeS", std::to_string(up.seconds)},
        {"dayOrNight", in.dayOrNight},
        {"dn", in.dayOrNight},
        {"AMPM", in.is12hr ? format("AM/PM") : std::string()},
        {"AP", ap},
        {"AP01", in.is12hr ? (ap == "P" ? "1" : "0") : ""},
        {"AMPMCn", in.is12hr ? (ap == "P" ? "下午" : "上午") : ""},
    };
}

// A single call fills all the lunar and sexagenary texts through the out-parameters.
Labels DateLabels(const TDateTimeParts& t, KDateTime::TDateTime value, const TFormatSettings& fs) {
    auto format = [&](std::string_view pattern) { return FormatDateTime(pattern, t, fs); };
    std::string lunarYear, lunarMonth, lunarDay, yearGanZhi, zodiac, monthGanZhi, dayGanZhi;
    KDateCn::GetAllLunarByDateTime(value, lunarYear, lunarMonth, lunarDay, yearGanZhi, zodiac, monthGanZhi,
                                   dayGanZhi);
    const std::string y = std::to_string(t.year);
    const std::string monthCn = KDateCn::CnMonthTxt(t.month) + "月";
    const std::string dayCn = KDateCn::CnDayTxt(t.day) + "日";
    const std::string month = std::to_string(t.month);
    const int daysInMonth = KDateCn::GetMonthDays(t.year, t.month);
    const auto dayOfYear = static_cast<int>(KDateCn::GetDayFromYearBegin(t.year, t.month, t.day));
    // The year's own length: 31 December is 100 in a leap year too.
    const int daysInYear = KDateCn::GetIsLeapYear(t.year) ? 366 : 365;
    // For the Monday-first numbers, w = 1 becomes 7 and every other day moves down one. So w = 1
    // gives WeekNumInt 1, WeekNumInt2 7, WeekNum2 6 and WeekNum 0.
    const int w = t.dayOfWeek;
    const int mondayFirst = w == 1 ? 7 : w - 1;
    // YearShort keeps two characters from position 2, so a four-digit year gives its last two
    // digits and a year of two or fewer digits gives an empty text. DayInMonthPercent falls back
    // to 0 when the month length comes back as 0.
    return {
        {"Date", format("dddddd")},
        {"DateShort", format("ddddd")},
        {"DateCn", y + "年" + monthCn + dayCn},
        {"Year", y},
        {"YearShort", y.size() > 2 ? y.substr(2, 2) : std::string()},
        {"YearCn", KDateCn::CnYearTxt(t.year)},
        {"YearLunar", yearGanZhi + zodiac + "年"},
        {"LunarAnimal", zodiac},
        {"Month", month},
        {"MonthPercent", FloatToText(t.month / 12.0 * 100)},
        {"Month0", format("mm")},
        {"MonthTxtShort", format("mmm")},
        {"MonthTxt", format("mmmm")},
        {"MonthLunar", lunarMonth},
        {"MonthCn", monthCn},
        {"MonthDayCn", monthCn + dayCn},
        {"MonthEnShort", kStrings::TransMonthEnShort(month)},
        {"MonthEn", kStrings::TransMonthEn(month)},
        {"Day", std::to_string(t.day)},
        {"DayPercent", FloatToText(static_cast<double>(dayOfYear) / daysInYear * 100)},
        {"DayInMonthPercent",
         FloatToText(daysInMonth > 0 ? static_cast<double>(t.day) / daysInMonth * 100 : 0)},
        {"DaysInMonth", std::to_string(daysInMonth)},
        {"DayOfTheYear", std::to_string(dayOfYear)},
        {"Day0", format("dd")},
        {"DayCn", dayCn},
        {"DayLunar", lunarDay},
        {"Week", format("dddd")},
        {"WeekPercent", FloatToText(w / 7.0 * 100)},
        {"WeekShort", format("ddd")},
        {"WeekOfYear", std::to_string(IsoWeekOfYear(value, w))},
        {"WeekNumInt", std::to_string(w)},
        {"WeekNumInt2", std::to_string(mondayFirst)},
        {"WeekNum2", std::to_string(mondayFirst - 1)},
        {"WeekNum", std::to_string(w - 1)},
        {"WeekCn", KDateCn::CnWeekTxt(w, false)},
        {"WeekEnShort", kStrings::TransWeekEnShort2(w)},
        {"WeekEn", kStrings::TransWeekEn(w)},
        {"Constellation", KLang::lang(KDateCn::Constellation(value), "Lang")},
        {"Jieqi", KDateCn::cnNearJieqi(value)},
    };
}

} // namespace

// The offset starts as the machine's zone hours and the date-time as the current local time. Both
// can be replaced from the configuration later.
TkdDateTimeData::TkdDateTimeData(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdDataSource(runtime, owner), FTimeZoneOffset(static_cast<float>(KDateTime::GetTimeZoneHour())),
      m_formatSettings(DateTimeSystem::CurrentDateTimeSystem().FormatSettings()) {
    SetSettingPageTitle("Time");
    CurDateTime = KDateTime::CurGMT() + KDateTime::GetTimeZoneHour() / 24.0;
}

// These names are what LoadConfig's "name=value" lines can set. Any name not found here is looked
// up in TkdDataSource's table through the parent link.
const kit::meta::ClassInfo& TkdDateTimeData::staticClass() noexcept {
    using namespace kit::meta;
    using S = TkdDateTimeData;
    static constexpr PropInfo props[] = {
        prop<&S::TimeZoneName, &S::SetTimeZoneName>("TimeZoneName"),
        prop<&S::TimeZoneOffset, &S::SetTimeZoneOffset>("TimeZoneOffset"),
        prop<&S::TimeZoneGMT, &S::SetTimeZoneGMT>("TimeZoneGMT"),
        prop<&S::Is12hr, &S::SetIs12hr>("Is12hr"),
        prop<&S::DST, &S::SetDST>("DST"),
        prop<&S::DateTime, &S::SetDateTime>("DateTime"),
        prop<&S::Date, &S::SetDate>("Date"),
        prop<&S::OffsetDay, &S::SetOffsetDay>("OffsetDay"),
        prop<&S::PrefixZeroStyle, &S::SetPrefixZeroStyle>("PrefixZeroStyle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdDateTimeData", &TkdDataSource::staticClass, props};
    return info;
}

// An unchanged value returns early, so setting a property to its current value triggers no
// refresh.
void TkdDateTimeData::SetIs12hr(bool value) {
    if (FIs12hr == value)
        return;
    FIs12hr = value;
    Refresh();
}

void TkdDateTimeData::SetPrefixZeroStyle(TPrefixZeroStyle style) {
    if (FPrefixZeroStyle == style)
        return;
    FPrefixZeroStyle = style;
    Refresh();
}

// Equal and non-finite values are ignored.
void TkdDateTimeData::SetDateTime(KDateTime::TDateTime value) {
    if (value == CurDateTime || !std::isfinite(value))
        return;
    CurDateTime = value;
    Refresh();
}

// The date is stored as a day offset from the zone's current day, so later refreshes keep
// advancing with the clock. If today is day N, a value of N + 2.5 gives FOffsetDay 2. Values
// beyond 1e7 days are rejected so that the int conversion stays in range.
void TkdDateTimeData::SetDate(KDateTime::TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e7)
        return;
    FOffsetDay = static_cast<int>(std::floor(value) - std::floor(GetZoneDateTime()));
    Refresh();
}

KDateTime::TDateTime TkdDateTimeData::GetZoneDateTime() const {
    const double offset = FTimeZoneOffset;
    if (!std::isfinite(offset))
        return 0;
    const double hours = std::trunc(offset) + (FDST ? 1 : 0);
    const double minutes = std::trunc((offset - std::trunc(offset)) * 60);
    return KDateTime::CurGMT() + hours / 24 + minutes / 1440;
}

// A failure anywhere ends the refresh, keeping what was published; the date labels count as
// published, and wait for the next day, only once all of them are.
void TkdDateTimeData::UpdateLabels() {
    // The base runs first. A source that is being freed publishes nothing further.
    TkdDataSource::UpdateLabels();
    if (isFreeing)
        return;
    try {
        const KDateTime::TDateTime value = GetZoneDateTime() + FOffsetDay;
        CurDateTime = value;
        const TDateTimeParts t = DateTimeFormat::Decode(value);
        // 'n' covers 19:00-05:59, so the hour 18 still counts as day.
        dayOrNight.assign(1, t.hour > 18 || t.hour < 6 ? 'n' : 'd');
        const std::uint64_t uptime = DateTimeSystem::CurrentDateTimeSystem().UpTimeMs();
        for (const auto& [name, text] : TimeLabels(
                 {t, value, m_formatSettings, FIs12hr, FPrefixZeroStyle, uptime, FTimeZoneName, dayOrNight}))
            SetLabel(name, text);
        // The whole-day part identifies the date. LastDate is updated only after every date label
        // is set, so a failure partway through repeats them on the next refresh.
        const auto day = static_cast<std::int64_t>(std::floor(value));
        if (LastDate == day)
            return;
        for (const auto& [name, text] : DateLabels(t, value, m_formatSettings))
            SetLabel(name, text);
        LastDate = day;
    } catch (...) {
    }
}

void TkdDateTimeData::SaveConfig() {
    TkdDataSource::SaveConfig();
    // Values equal to their defaults (false, false and 0) are left out of the section. The style
    // is stored as its integer.
    setcfg("DST", FDST, false);
    setcfg("Is12hr", FIs12hr, false);
    setcfg("PrefixZeroStyle", static_cast<int>(FPrefixZeroStyle), 0);
    // Flushes the configuration store only under the conditions in which the base writes its keys:
    // a non-blank name and not in edit mode.
    if (!kStrings::Trim(Name()).empty() && !IsEditMode)
        KConfigIni::Saveconfig();
}

// The flag is ignored, and the date-time page is returned every time.
std::unique_ptr<uKdDataSource::TFmSettingPageBase> TkdDateTimeData::InitSettingPage(bool) {
    return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageDateTime>(this);
}

} // namespace uKdDateTimeData
