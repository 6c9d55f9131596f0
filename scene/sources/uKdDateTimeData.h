// The date and time source behind clocks and calendars: every refresh (once a second) it takes the
// time in its own zone and publishes the time labels ("Time", "Hour0", "SecondPercent", "UpTime",
// "AMPM" ...), and when the date has changed the date labels ("Date", "MonthLunar", "WeekOfYear",
// "Jieqi" ...).
#pragma once

#include "scene/sources/DateTimeFormat.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KDateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace uKdDateTimeData {

// Leading zeros of the hour in "Time", "TimeSec", "Hour" and their "0" forms; stored as its ordinal.
enum class TPrefixZeroStyle : std::uint8_t { Auto = 0, AlwaysNoZero = 1, AlwaysZero = 2 };
inline constexpr std::array<std::string_view, 3> kPrefixZeroStyleNames = {"Auto", "AlwaysNoZero",
                                                                          "AlwaysZero"};
constexpr std::span<const std::string_view> enumNames(TPrefixZeroStyle) {
    return kPrefixZeroStyleNames;
}

// Main thread only. The clock and zone come from KDateTime's platform, the uptime and the locale's
// date settings from DateTimeSystem's (read when the source is made).
class TkdDateTimeData : public uKdDataSource::TkdDataSource {
public:
    TkdDateTimeData(scene::SceneRuntime& runtime, kit::meta::Object* owner);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The zone: hours east of UTC, fractional for half-hour zones (the machine's at creation).
    float TimeZoneOffset() const { return FTimeZoneOffset; }
    void SetTimeZoneOffset(float hours) { FTimeZoneOffset = hours; }
    const std::string& TimeZoneName() const { return FTimeZoneName; }
    void SetTimeZoneName(std::string_view name) { FTimeZoneName = name; }
    const std::string& TimeZoneGMT() const { return FTimeZoneGMT; }
    void SetTimeZoneGMT(std::string_view text) { FTimeZoneGMT = text; }
    // Daylight saving: the zone is one hour ahead.
    bool DST() const { return FDST; }
    void SetDST(bool value) { FDST = value; }
    // The 12-hour clock; a change refreshes.
    bool Is12hr() const { return FIs12hr; }
    void SetIs12hr(bool value);
    TPrefixZeroStyle PrefixZeroStyle() const { return FPrefixZeroStyle; }
    void SetPrefixZeroStyle(TPrefixZeroStyle style);
    // Days added to the zone's date.
    int OffsetDay() const { return FOffsetDay; }
    void SetOffsetDay(int days) { FOffsetDay = days; }
    // The date-time of the last refresh. Setting another value refreshes (which takes the clock's).
    KDateTime::TDateTime DateTime() const { return CurDateTime; }
    void SetDateTime(KDateTime::TDateTime value);
    // Setting a date shows that day from now on: OffsetDay becomes the days from the zone's today to
    // it (negative for a past day), then the source refreshes.
    KDateTime::TDateTime Date() const { return CurDateTime; }
    void SetDate(KDateTime::TDateTime value);

    // UTC now plus the zone's offset (its whole hours, one more with DST, and its minutes).
    KDateTime::TDateTime GetZoneDateTime() const;
    // "d" from 06:00 to 18:59, else "n".
    const std::string& DayOrNight() const { return dayOrNight; }

    void UpdateLabels() override;
    // "DST", "Is12hr", "PrefixZeroStyle" after the base's keys, then the store is saved.
    void SaveConfig() override;
    std::unique_ptr<uKdDataSource::TFmSettingPageBase> InitSettingPage(bool isShowSetting) override;

private:
    TPrefixZeroStyle FPrefixZeroStyle = TPrefixZeroStyle::Auto;
    bool FDST = false;
    KDateTime::TDateTime CurDateTime = 0;
    float FTimeZoneOffset = 0;
    std::string FTimeZoneGMT;
    std::string FTimeZoneName;
    int FOffsetDay = 0;
    std::string dayOrNight = "d";
    bool FIs12hr = false;
    // The day whose date labels were last published whole; none at first.
    std::optional<std::int64_t> LastDate;
    DateTimeFormat::TFormatSettings m_formatSettings;
};

} // namespace uKdDateTimeData
