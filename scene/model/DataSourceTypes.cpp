/*
 * Models of the framework's data sources, each writing its source's own keys after the common keys
 * of the base. A key is written through KJson::setJs with a default, so a value equal to that
 * default is left out. The weather model keeps one action text per condition, read from the table
 * of keys. In its constructor it binds each condition's source event to a handler that runs that
 * action, and in its destructor it clears those handlers again.
 */
#include "scene/model/DataSourceTypes.h"

#include "shared/KDateTime.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include <cstddef>

namespace DataSourceTypes {

namespace {

using uKdWeatherData::TWeatherCondition;

// Each condition's image key and action key, in the order they are written.
struct WeatherKeys {
    // The condition that the row's keys belong to.
    TWeatherCondition condition;
    // The JSON key of the condition's image.
    std::string_view image;
    // Both the property name the model accepts and the JSON key it writes.
    std::string_view action;
};
// The row order is the order the keys are written. Each row is placed by IndexOf, not by its
// position in this table.
constexpr WeatherKeys kWeatherKeys[] = {
    {TWeatherCondition::Sun, "sun", "onWeatherSun"},
    {TWeatherCondition::Sun_cloudy, "sun_cloudy", "onWeatherSun_cloudy"},
    {TWeatherCondition::Cloudy, "cloudy", "onWeatherCloudy"},
    {TWeatherCondition::Haze, "haze", "onWeatherHaze"},
    {TWeatherCondition::Fog, "fog", "onWeatherFog"},
    {TWeatherCondition::Windy, "windy", "onWeatherWindy"},
    {TWeatherCondition::Rain, "rain", "onWeatherRain"},
    {TWeatherCondition::Lightning, "lightning", "onWeatherLightning"},
    {TWeatherCondition::Snow, "snow", "onWeatherSnow"},
    {TWeatherCondition::Moon, "moon", "onWeatherMoon"},
    {TWeatherCondition::Moon_cloudy, "moon_cloudy", "onWeatherMoon_cloudy"},
};

// The condition's underlying value is used directly as its slot in both m_actions and the source's
// OnWeather array.
std::size_t IndexOf(TWeatherCondition condition) {
    return static_cast<std::size_t>(condition);
}

} // namespace

// --- Date and time

KDateTimeModel::KDateTimeModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                               uKdDateTimeData::TkdDateTimeData& source)
    : KDataSourceBase(runtime, owner, &source), dt(source) {}

// The common keys go first. A time-zone offset equal to the machine's current zone hour is left
// out, so such a saved scene follows the zone of the machine that loads it.
void KDateTimeModel::SavePropertys(KJson::Json& node) {
    KDataSourceBase::SavePropertys(node);
    KJson::setJs(node, "is12hr", dt.Is12hr(), false);
    KJson::setJs(node, "DST", dt.DST(), false);
    KJson::setJs(node, "timeZoneName", dt.TimeZoneName(), "");
    KJson::setJs(node, "timeZoneOffset", dt.TimeZoneOffset(),
                 static_cast<float>(KDateTime::GetTimeZoneHour()));
    KJson::setJs(node, "offsetDay", dt.OffsetDay(), 0);
    // The enum is written as its int value, with 0 as the default.
    KJson::setJs(node, "prefixZeroStyle", static_cast<int>(dt.PrefixZeroStyle()), 0);
}

// --- Weather

KWeatherModel::KWeatherModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                             uKdWeatherData::TkdWeatherData& source)
    : KDataSourceBase(runtime, owner, &source), weather(source) {
    // Each handler captures this and its own index, and reads m_actions only when it fires. A
    // later SetProperty therefore changes what runs without binding the handler again.
    for (const WeatherKeys& keys : kWeatherKeys)
        weather.OnWeather[IndexOf(keys.condition)] =
            [this, index = IndexOf(keys.condition)](uKdDataSource::TkdDataSource&) {
                RunSourceAction(m_actions[index]);
            };
}

// The handlers hold this. Clearing them keeps the source from calling into a model that no longer
// exists.
KWeatherModel::~KWeatherModel() {
    for (auto& event : weather.OnWeather)
        event = nullptr;
}

// The reference points into m_actions and is valid only as long as the model lives.
const std::string& KWeatherModel::WeatherAction(TWeatherCondition condition) const {
    return m_actions[IndexOf(condition)];
}

// The first matching action name stores its text and stops the search. Every other name, including
// "interval", goes to the base.
void KWeatherModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    for (const WeatherKeys& keys : kWeatherKeys)
        if (kStrings::eq(name, keys.action)) {
            m_actions[IndexOf(keys.condition)] = KRtti::ValueText(value);
            return;
        }
    KDataSourceBase::SetProperty(name, value);
}

// All eleven image keys come before any action key, each group in table order.
void KWeatherModel::SavePropertys(KJson::Json& node) {
    KDataSourceBase::SavePropertys(node);
    KJson::setJs(node, "isMetric", weather.IsMetric(), true);
    KJson::setJs(node, "weatherIconPath", weather.WeatherIconPath(), "");
    for (const WeatherKeys& keys : kWeatherKeys)
        KJson::setJs(node, keys.image, weather.ConditionImage(keys.condition), "");
    for (const WeatherKeys& keys : kWeatherKeys)
        KJson::setJs(node, keys.action, m_actions[IndexOf(keys.condition)], "");
    // Written again: left out at the weather's own three hours, kept at any other interval.
    KJson::setJs(node, "interval", weather.Interval(), uKdWeatherData::TkdWeatherData::kDefaultInterval);
}

// --- Shortcut

KShortcutModel::KShortcutModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                               uKdShortcutData::TkdShortcutData& source)
    : KDataSourceBase(runtime, owner, &source), sc(source) {}

// The icon alone is written through ShortPath; the other texts are written as they are held.
void KShortcutModel::SavePropertys(KJson::Json& node) {
    KDataSourceBase::SavePropertys(node);
    KJson::setJs(node, "path", sc.Path(), "");
    // The icon is made theme-relative before it is compared with the empty default.
    KJson::setJs(node, "icon", ShortPath(sc.Icon()), "");
    KJson::setJs(node, "Title", sc.Title(), "");
    KJson::setJs(node, "param", sc.Param(), "");
    KJson::setJs(node, "directory", sc.Directory(), "");
    KJson::setJs(node, "showcmd", sc.Showcmd(), 0);
    KJson::setJs(node, "hotKey", sc.HotKey(), 0);
}

// --- Drive

KDriveModel::KDriveModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdDrive::TkdDrive& source)
    : KDataSourceBase(runtime, owner, &source), drive(source) {}

void KDriveModel::SavePropertys(KJson::Json& node) {
    KDataSourceBase::SavePropertys(node);
    // A drive letter of "C" is left out.
    KJson::setJs(node, "Letter", drive.Letter(), "C");
}

// "Open" is appended as one more line after the base's list, joined with CR LF.
std::string KDriveModel::GetCmdList() {
    return KDataSourceBase::GetCmdList() + "\r\nOpen";
}

// --- Visualizer data

KVisualizerDataModel::KVisualizerDataModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                           uKdVisualizer::TKdVisualizerData& source)
    : KDataSourceBase(runtime, owner, &source), vd(source) {}

void KVisualizerDataModel::SavePropertys(KJson::Json& node) {
    KDataSourceBase::SavePropertys(node);
    // This "interval" is written again over the base's, here with 50 as its default. A 50 interval
    // is left out.
    KJson::setJs(node, "interval", vd.Interval(), 50);
    KJson::setJs(node, "itemCount", vd.ItemCount(), 20);
}

} // namespace DataSourceTypes
