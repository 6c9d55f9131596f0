// The weather source's setting page: units, the refresh interval, the service's language, auto
// location, and the city search that picks the city when auto location is off.
#pragma once

#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/WeatherApi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class AnimationDriver;
class BusyIndicator;
class Button;
class ComboBox;
class Edit;
class Label;
class Layout;
class ListBox;
class NumberBox;
class Switch;
} // namespace kit

namespace uKdWeatherData {

class TkdWeatherData;

// Main thread only.
class TFmSettingPageWeather : public uKdDataSource::TFmSettingPageBase {
public:
    static constexpr std::int64_t kMinInterval = 600000;
    // The timer's interval is a 32-bit count of milliseconds.
    static constexpr std::int64_t kMaxInterval = 2147483647;
    // The preset intervals of combIntev, in its order.
    static constexpr std::int64_t kPresetIntervals[] = {600000,   1200000,  1800000,  3600000,
                                                        10800000, 21600000, 43200000, 86400000};

    // ds: a weather source, or nullptr; the driver turns the busy indicator. Both outlive the page.
    TFmSettingPageWeather(uKdDataSource::TkdDataSource* ds, kit::AnimationDriver& animations);

    void RefreshLang() override;
    void UpdateData() override;
    void SaveData() override;

    // The search field's text sent to the service; the list fills when the reply is back.
    void Search();
    // The city the page will save, without auto location.
    const std::string& PendingCityCode() const { return mCityCode; }

    kit::Switch* swMetric = nullptr;
    kit::NumberBox* nbInterval = nullptr;
    kit::ComboBox* combIntev = nullptr;
    kit::ComboBox* combLang = nullptr;
    kit::Switch* swAutolocation = nullptr;
    kit::Layout* laySearch = nullptr;
    kit::Edit* edtSearch = nullptr;
    kit::Button* btSearch = nullptr;
    kit::BusyIndicator* aniloading = nullptr;
    kit::ListBox* lboxCity = nullptr;
    kit::Label* lbNoResult = nullptr;
    kit::Label* txtCurLocal = nullptr;

private:
    void BuildControls(kit::AnimationDriver& animations);
    void ShowFound(std::optional<std::vector<WeatherApi::TLocation>> found);
    void ChooseFound(int index);
    void ShowCurrentCity(std::string_view caption, std::string_view name);

    TkdWeatherData* const wds; // not owned; nullptr for another source
    std::string mCityCode;
    std::string mCityName;
    std::string mFullCityName;
    std::vector<WeatherApi::TLocation> m_found; // the items of lboxCity, in order
    std::uint64_t m_searches = 0;               // counts the searches sent
    // The texts that RefreshLang translates.
    kit::Label* lbMetric = nullptr;
    kit::Label* lbAutolocation = nullptr;
    kit::Label* lbInterval = nullptr;
    kit::Label* lbLang = nullptr;
    kit::Label* lbSearch = nullptr;
};

} // namespace uKdWeatherData
