// The weather source: the current conditions and a 15-day forecast of one city from the weather
// web API, published as labels (temperatures, wind, pressure, condition texts and icons, sun and
// moon times, per-day values). The city is located by the machine's public address or chosen
// with the city search of the setting page. Each city's last good replies are cached, so the
// labels survive a failed fetch and a restart.
#pragma once

#include "kit/base/Liveness.h"
#include "scene/sources/DateTimeFormat.h"
#include "scene/sources/WeatherApi.h"
#include "scene/sources/uKdDataSource.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uKdWeatherData {

using WeatherApi::TLocation;

// What the source reaches the web with. get is a blocking GET run on a worker thread: the body
// of a complete 2xx reply, or nothing for any failure. Sites as ServiceHosts gives them.
struct TWeatherWeb {
    std::function<std::optional<std::string>(const std::string& url)> get;
    std::string weatherApi;
    std::string productService;
};

// The web of every source not given its own (setWeb): set once by the program at start.
// Without one nothing is fetched, and the cached replies are published.
void SetProgramWeb(TWeatherWeb web);

// The condition images and events, in the order conditions are matched after a publication.
enum class TWeatherCondition {
    Lightning,
    Rain,
    Haze,
    Cloudy,
    Moon,
    Moon_cloudy,
    Sun,
    Snow,
    Fog,
    Sun_cloudy,
    Windy
};
inline constexpr std::size_t kConditionCount = 11;

// Main thread only, unless said otherwise.
class TkdWeatherData : public uKdDataSource::TkdAsynDataSource {
public:
    static constexpr int kDefaultInterval = 10800000; // three hours
    static constexpr int kDays = 15;
    static constexpr std::string_view kFallbackCityName = "BeiJing";

    TkdWeatherData(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    ~TkdWeatherData() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void setWeb(TWeatherWeb web) { m_web = std::move(web); }

    // The service's key of the city; a key that is not valid (WeatherApi::IsValidCityKey) is
    // taken as none. Another city brings its own cached replies (or none) in place of the held
    // ones.
    const std::string& citycode() const { return FCitycode; }
    void Setcitycode(std::string_view value);
    const std::string& cityName() const { return fcityName; }
    void SetcityName(std::string_view value) { fcityName = value; }
    const std::string& fullCityName() const { return ffullCityName; }
    void SetfullCityName(std::string_view value) { ffullCityName = value; }
    const std::string& displayCityName() const { return fdisplayCityName; }
    void SetdisplayCityName(std::string_view value) { fdisplayCityName = value; }
    const std::string& lang() const { return flang; }
    void Setlang(std::string_view value) { flang = value; }
    const std::string& curWeather() const { return FCurWeather; }
    void SetcurWeather(std::string_view value) { FCurWeather = value; }
    bool IsMetric() const { return FIsMetric; }
    void SetIsMetric(bool value) { FIsMetric = value; }
    bool IsAutoLocation() const { return FIsAutoLocation; }
    // Turning it on refreshes (once the source has started).
    void SetIsAutoLocation(bool value);
    const std::string& WeatherIconPath() const { return FWeatherIconPath; }
    void SetWeatherIconPath(std::string_view value) { FWeatherIconPath = value; }
    // The image of a condition (theme-relative), empty for the default one.
    const std::string& ConditionImage(TWeatherCondition condition) const;
    void SetConditionImage(TWeatherCondition condition, std::string_view value);
    // The same, one condition per property ("sun", "windy", ...).
    template <TWeatherCondition C> const std::string& image() const {
        return m_images[static_cast<std::size_t>(C)];
    }
    template <TWeatherCondition C> void setImage(std::string_view value) {
        m_images[static_cast<std::size_t>(C)] = value;
    }

    void InitFinished() override;
    void UpdateLabels() override;
    void UpdateFinished() override;
    void LoadConfig() override;
    void SaveConfig() override;
    std::unique_ptr<uKdDataSource::TFmSettingPageBase> InitSettingPage(bool isShowSetting) override;
    // "SwitchUnit": the other units, published at once from the held replies, and a refresh.
    bool Cmd(std::string_view aCmd) override;
    using TkdAsynDataSource::Cmd;
    // Reads the city's cached replies and publishes them.
    void LoadCache() override;

    // The city search: the request runs on a worker; done runs on the main thread with the
    // locations found (nothing when the request failed), unless target or the runtime has ended
    // by then.
    using TSearchDone = std::function<void(std::optional<std::vector<TLocation>> found)>;
    void SearchCity(std::string text, kit::AliveToken target, TSearchDone done);

    // The folder of the replies' cache: the cache folder + "Weather" + delimiter; empty when the
    // source has no cache folder.
    std::string WeatherCachePath() const;

    // The condition events, fired after a publication for the first matching condition.
    std::array<TNotifyEvent, kConditionCount> OnWeather;

    // The last replies (trimmed JSON texts): what the labels are published from.
    std::string strSK;
    std::string strFC;
    std::string dayOrNight = "d";
    bool IsDayTime = true;

protected:
    std::unique_ptr<uKdDataSource::TAsynFetch> NewFetch() override;
    void ApplyData(uKdDataSource::TAsynFetch& fetch) override;

private:
    const TWeatherWeb& Web() const;
    std::string LabelCacheName() const;
    std::string ConditionsCacheFile() const;
    std::string ForecastCacheFile() const;
    void PublishUnits();
    void PublishConditions();
    void PublishForecast();
    std::string Temperature(std::string_view wholeCelsius) const;
    std::string WindSpeed(std::string_view wholeKmh) const;
    std::string IconImage(std::string_view number, bool isDay) const;
    void FireConditionEvent();

    std::string FCitycode;
    std::string ffullCityName;
    std::string fcityName;
    std::string fdisplayCityName;
    std::string flang;
    bool FIsAutoLocation = true;
    std::array<std::string, kConditionCount> m_images;
    std::string FWeatherIconPath;
    std::string FCurWeather;
    bool FIsMetric = true;
    std::optional<TWeatherWeb> m_web;
    // The user's locale for the forecast's month names (read when the source is made).
    DateTimeFormat::TFormatSettings m_formatSettings;
};

} // namespace uKdWeatherData
