/*
 * Answers two local-time questions through the C library: the zone's offset from UTC at an
 * instant, via localtime_r, and weekday names, read through a private LC_TIME locale built from
 * the environment.
 */
#include "shared/KDateTime.h"

#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace KDateTime {

std::int64_t LocalUtcOffsetAt(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    // tm_gmtoff is seconds east of UTC, so a zone nine hours ahead gives 32400; a failed
    // conversion above gives 0.
    return local.tm_gmtoff;
}

// The day names of the user's LC_TIME locale, read without changing the process's own locale.
std::string LocalWeekdayName(int weekday, bool abbreviated) {
    static constexpr nl_item kLong[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    static constexpr nl_item kShort[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    if (weekday < 1 || weekday > 7)
        return {};
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale)
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (!locale)
        return abbreviated ? getWeekEnShort(weekday) : getWeekEn(weekday);
    const nl_item item = (abbreviated ? kShort : kLong)[weekday - 1];
    // Copied into a std::string before freelocale, because the returned text belongs to the
    // locale.
    std::string name = nl_langinfo_l(item, locale);
    freelocale(locale);
    return name;
}

} // namespace KDateTime
