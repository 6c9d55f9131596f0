// Recorded replies of the weather web API and the IP echo, and a web that serves them to the
// weather source in place of HTTP: by path, with failures, and a record of what was asked.
#pragma once

#include "scene/sources/uKdWeatherData.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace WeatherReplies {

inline constexpr const char* kLocation =
    R"({"Key":"351409","LocalizedName":"Seattle","Country":{"LocalizedName":"United States"},)"
    R"("AdministrativeArea":{"LocalizedName":"Washington"}})";

inline constexpr const char* kConditions =
    R"([{"Link":"http://127.0.0.1/w/351409","EpochTime":1709271600,"WeatherText":"Mostly cloudy",)"
    R"("WeatherIcon":6,"IsDayTime":true,"Temperature":{"Metric":{"Value":5.6}},)"
    R"("RealFeelTemperature":{"Metric":{"Value":2.9}},"RelativeHumidity":61,)"
    R"("DewPoint":{"Metric":{"Value":-1.1}},"UVIndex":1,"UVIndexText":"Low",)"
    R"("Wind":{"Direction":{"Degrees":315,"Localized":"NW","English":"NW"},"Metric":{"Value":14.8}},)"
    R"("Visibility":{"Metric":{"Value":16.1},"Imperial":{"Value":10.0}},)"
    R"("Pressure":{"Metric":{"Value":1021.0},"Imperial":{"Value":30.15}}}])";

// Day i (0 on) of the forecast: the sample day moved by i days; uv is its ultraviolet index and
// high its highest temperature.
inline nlohmann::ordered_json ForecastDay(int i, int uv = 3, double high = 8.3) {
    const auto date = [i](int day, const char* clock) {
        char text[40];
        std::snprintf(text, sizeof text, "2024-03-%02dT%s-08:00", day + i, clock);
        return std::string(text);
    };
    nlohmann::ordered_json pollen = nlohmann::ordered_json::array();
    pollen.push_back({{"Value", 40}, {"Category", "Good"}});
    for (int k = 0; k < 4; ++k)
        pollen.push_back({{"Value", 0}, {"Category", "Low"}});
    pollen.push_back({{"Name", "UVIndex"}, {"Value", uv}, {"Category", uv > 5 ? "High" : "Moderate"}});
    return {{"Date", date(1, "07:00:00")},
            {"EpochDate", 1709305200 + i * 86400},
            {"Sun", {{"Rise", date(1, "06:51:00")}, {"Set", date(1, "18:01:00")}}},
            {"Moon",
             {{"Rise", date(1, "23:10:00")},
              {"Set", date(2, "09:12:00")},
              {"Phase", "WaningGibbous"},
              {"Age", 20}}},
            {"Temperature", {{"Minimum", {{"Value", -1.7}}}, {"Maximum", {{"Value", high}}}}},
            {"RealFeelTemperature", {{"Minimum", {{"Value", -5.2}}}, {"Maximum", {{"Value", 6.9}}}}},
            {"AirAndPollen", pollen},
            {"Day",
             {{"Icon", 3},
              {"ShortPhrase", "Partly sunny"},
              {"LongPhrase", "Partly sunny and cool"},
              {"RainProbability", 10},
              {"Wind", {{"Speed", {{"Value", 13.0}}}}},
              {"WindGust", {{"Speed", {{"Value", 29.6}}}, {"Direction", {{"Localized", "NW"}}}}}}}};
}

// A forecast of days days; the last day's ultraviolet index and highest temperature are given.
inline std::string Forecast(int days = 15, int lastUv = 3, double lastHigh = 8.3) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < days; ++i)
        list.push_back(i == days - 1 && i > 0 ? ForecastDay(i, lastUv, lastHigh) : ForecastDay(i));
    return nlohmann::ordered_json{{"DailyForecasts", list}}.dump();
}

inline constexpr const char* kWeatherSite = "http://weather.test";
inline constexpr const char* kServiceSite = "http://service.test";

// Thread-safe: the source asks from its worker thread. Paths without a reply fail, as a refused
// connection or an error status does at the HTTP layer.
class RecordedWeb {
public:
    void Serve(const std::string& path, std::optional<std::string> reply) {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }
    // The usual replies of every request for the city 351409.
    void ServeGood() {
        Serve("/weather/ip.php", "203.0.113.7");
        Serve("/locations/v1/cities/ipaddress.json", kLocation);
        Serve("/currentconditions/v1/351409.json", kConditions);
        Serve("/forecasts/v1/daily/15day/351409.json", Forecast());
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_replies.clear();
    }
    // Requests wait until Open while held.
    void Hold() {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_opened.notify_all();
    }
    std::vector<std::string> Urls() const {
        std::lock_guard lock(m_mutex);
        return m_urls;
    }
    int Answered() const {
        std::lock_guard lock(m_mutex);
        return m_answered;
    }
    int MostAtOnce() const {
        std::lock_guard lock(m_mutex);
        return m_mostAtOnce;
    }

    uKdWeatherData::TWeatherWeb Web() {
        return {[this](const std::string& url) { return Get(url); }, kWeatherSite, kServiceSite};
    }

private:
    std::optional<std::string> Get(const std::string& url) {
        std::unique_lock lock(m_mutex);
        m_urls.push_back(url);
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_atOnce);
        m_opened.wait(lock, [this] { return !m_held; });
        --m_atOnce;
        const std::size_t host = url.find("://");
        const std::size_t pathStart = url.find('/', host == std::string::npos ? 0 : host + 3);
        const std::string path = url.substr(pathStart, url.find('?') - pathStart);
        const auto found = m_replies.find(path);
        ++m_answered;
        return found == m_replies.end() ? std::nullopt : found->second;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    std::map<std::string, std::optional<std::string>> m_replies;
    std::vector<std::string> m_urls;
    bool m_held = false;
    int m_atOnce = 0;
    int m_mostAtOnce = 0;
    int m_answered = 0;
};

} // namespace WeatherReplies
