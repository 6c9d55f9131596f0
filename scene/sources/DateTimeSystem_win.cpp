/*
 * Answers the date source's questions on Windows: the uptime comes from GetTickCount64, and the
 * date settings come from the user's locale through GetLocaleInfoEx. UserFormatSettings starts
 * from the default TFormatSettings. It replaces each separator, pattern and name only where the
 * locale returns a non-empty text, so any entry the locale lacks keeps its default.
 */
#include "base/win/WideText.h"
#include "scene/sources/DateTimeSystem.h"

#include <string>
#include <windows.h>

namespace DateTimeSystem {

namespace {

// One of the user's locale texts, or the fallback when the system has none.
std::string LocaleText(LCTYPE type, const std::string& fallback) {
    wchar_t buffer[128] = {};
    // n counts the terminating null, so 0 (failure) and 1 (empty text) both give the fallback, and
    // n - 1 drops the null from the result.
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    if (n <= 1)
        return fallback;
    return Win::fromWide(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
}

template <std::size_t N> void ReadNames(std::array<std::string, N>& names, LCTYPE first, int shift) {
    for (std::size_t i = 0; i < N; ++i) {
        // shift moves our index (Sunday first) to the system's (Monday first) for day names.
        const auto systemIndex = static_cast<LCTYPE>((static_cast<int>(i) + shift) % static_cast<int>(N));
        // The current name is passed as the fallback, so a missing locale entry keeps the default
        // name.
        names[i] = LocaleText(first + systemIndex, names[i]);
    }
}

DateTimeFormat::TFormatSettings UserFormatSettings() {
    DateTimeFormat::TFormatSettings fs;
    fs.DateSeparator = LocaleText(LOCALE_SDATE, fs.DateSeparator);
    fs.TimeSeparator = LocaleText(LOCALE_STIME, fs.TimeSeparator);
    const std::string shortDate = LocaleText(LOCALE_SSHORTDATE, "");
    if (!shortDate.empty())
        fs.ShortDateFormat = DateTimeFormat::FromSystemDatePattern(shortDate);
    const std::string longDate = LocaleText(LOCALE_SLONGDATE, "");
    if (!longDate.empty())
        fs.LongDateFormat = DateTimeFormat::FromSystemDatePattern(longDate);
    ReadNames(fs.ShortMonthNames, LOCALE_SABBREVMONTHNAME1, 0);
    ReadNames(fs.LongMonthNames, LOCALE_SMONTHNAME1, 0);
    ReadNames(fs.ShortDayNames, LOCALE_SABBREVDAYNAME1, 6);
    ReadNames(fs.LongDayNames, LOCALE_SDAYNAME1, 6);
    return fs;
}

} // namespace

TDateTimeSystem LocalDateTimeSystem() {
    TDateTimeSystem system;
    system.UpTimeMs = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
    system.FormatSettings = UserFormatSettings;
    return system;
}

} // namespace DateTimeSystem
