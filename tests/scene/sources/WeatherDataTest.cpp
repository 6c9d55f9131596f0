// The weather source over recorded replies on the manual clock: the labels of good replies in
// both units, failing, malformed and hostile replies against the cache, the settings across a
// restart, one fetch at a time, and the setting page with its city search.
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/NumberBox.h"
#include "kit/widgets/Switch.h"
#include "scene/runtime/SceneWorkers.h"
#include "scene/sources/DateTimeSystem.h"
#include "scene/sources/FmSettingPageWeather.h"
#include "scene/sources/WeatherApi.h"
#include "scene/sources/WeatherIcons.h"
#include "scene/sources/uKdWeatherData.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KDateTime.h"
#include "shared/KSettingIni.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/scene/sources/WeatherReplies.h"
#include "tests/shared/TempFolder.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using uKdWeatherData::TkdWeatherData;
using WeatherReplies::RecordedWeb;

// 75 minutes after the sample conditions were observed, on a UTC clock.
constexpr double kNow = 1709271600 + 75 * 60;

// Fetches finish away from the test thread and post their results to the dispatcher, so this pumps
// it on real time until done() holds or 10 seconds pass, sleeping 1 ms a turn; the last
// processPending runs anything posted as done() turned true, and the result lets callers assert
// instead of hanging.
bool PumpUntil(kit::Dispatcher& dispatcher, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        dispatcher.processPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    dispatcher.processPending();
    return done();
}

class WeatherDataTest : public ::testing::Test {
protected:
    // Fixes the clock at kNow with a zero UTC offset, and names weekdays "day" plus their number,
    // so Friday shows as "day6", keeping labels independent of the machine.
    WeatherDataTest() {
        KDateTime::Platform platform;
        platform.unixNow = [] { return kNow; };
        platform.utcOffsetAt = [](std::int64_t) { return std::int64_t{0}; };
        platform.weekdayName = [](int weekday, bool) { return "day" + std::to_string(weekday); };
        KDateTime::SetPlatform(platform);
        KConfigIni::Initconfig(temp / "config.ini");
        KSettingIni::Initsetting(temp / "settings.ini");
    }
    // Puts back the local platform, so later tests read the real clock again.
    ~WeatherDataTest() override {
        KConfigIni::Closeconfig();
        KDateTime::SetPlatform(KDateTime::LocalPlatform());
    }

    // The source keeps its cache under owner's folder and asks the recorded web, not the network.
    std::unique_ptr<TkdWeatherData> Make() {
        auto source = std::make_unique<TkdWeatherData>(rt.runtime(), &owner);
        source->SetName("weather");
        source->setWeb(web.Web());
        return source;
    }
    // Starts the source and waits for its first fetch to be published.
    void Start(TkdWeatherData& source) {
        source.InitFinished();
        // The first fetch begins only once the manual clock moves on.
        rt.advance(20);
        ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source.isRefreshing; }));
    }
    void RefreshAndWait(TkdWeatherData& source) {
        source.ForceRefresh();
        ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source.isRefreshing; }));
    }
    // Cached replies sit under cache/Weather, named by city key, with _sk for conditions and _fc
    // for the forecast.
    std::string CacheFile(const std::string& name) const { return temp / ("cache/Weather/" + name); }

    // The runtime goes first: its end waits for the workers still using the web and the folder.
    TempFolder temp;
    CacheOwner owner{temp / "cache"};
    RecordedWeb web;
    SourceRuntime rt{1000};
};

using Labels = std::vector<std::pair<std::string, std::string>>;

// Each mismatch is reported with the label's name.
void ExpectLabels(TkdWeatherData& source, const Labels& expected) {
    for (const auto& [name, value] : expected)
        EXPECT_EQ(source.GetLabel(name), value) << name;
}

TEST_F(WeatherDataTest, AGoodFetchLocatesTheCityAndPublishesEveryLabel) {
    // ServeGood records replies for a full fetch: the own address, the city of that address, the
    // conditions and the forecast.
    web.ServeGood();
    auto source = Make();
    Start(*source);
    // Times are read on the fixed UTC clock, so updateMinutesAgo, 75, is kNow less the observation
    // time; weekEn1 is the English name, week1 the fixture's "day6".
    ExpectLabels(*source, {
                              {"cityName", "Seattle"},
                              {"cityCode", "351409"},
                              {"fullCityName", "United States,Washington,Seattle"},
                              {"TempUnit", "C"},
                              {"windSpeedUnit", "km/h"},
                              {"curTemp", "6"},
                              {"curTempWithUnit", "6\xC2\xB0"
                                                  "C"},
                              {"curRealFeel", "3"},
                              {"curDewPoint", "-1"},
                              {"curWindSpeed", "15"},
                              {"curPressure", "1021"},
                              {"curPressureImp", "30"},
                              {"curVisibility", "16"},
                              {"curHumidity", "61"},
                              {"dayOrNight", "d"},
                              {"curWeatherIconNum", "6"},
                              {"curWeatherIcon", "partlycloudy"},
                              {"curSimpleWeatherIcon", "cloudy"},
                              {"curWeather", "cloudy"},
                              {"curWeatherIconPath", "cloudy.png"},
                              {"curWindDirectionDegree", "315"},
                              {"curUVIndex", "1"},
                              {"updateTime", "5:40"},
                              {"updateMinutesAgo", "75"},
                              {"date1", "2024-03-01"},
                              {"dayText1", "03-01"},
                              {"dayNumb01", "01"},
                              {"weekEn1", "Friday"},
                              {"week1", "day6"},
                              {"monthEnShort1", "Mar"},
                              {"sunRise1", "06:51"},
                              {"moonSet1", "09:12"},
                              {"sunRise", "06:51"},
                              {"highTemp1", "8"},
                              {"lowTemp1", "-2"},
                              {"windSpeedWithUnit1", "13 km/h"},
                              {"windGustSpeed1", "30"},
                              {"weatherIcon1", "partlycloudy"},
                              {"simpleWeatherIcon1", "cloudy"},
                              {"UVindex", "3"},
                              {"UVText", "Moderate"},
                              {"date15", "2024-03-15"},
                          });
    const std::vector<std::string> urls = web.Urls();
    // Four requests in order: the own address, its city, the conditions and the forecast; the city
    // lookup carries the address, and the forecast the found key 351409 with metric=true.
    ASSERT_EQ(urls.size(), 4u);
    EXPECT_EQ(urls[1], "http://weather.test/locations/v1/cities/ipaddress.json?q=203.0.113.7&details=true"
                       "&apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es&language=en");
    EXPECT_EQ(urls[3], "http://weather.test/forecasts/v1/daily/15day/351409.json"
                       "?apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es&details=true&language=en&metric=true");
    // The conditions reply is cached byte for byte under the city key.
    EXPECT_EQ(FileIO::ReadBytes(CacheFile("351409_sk.~tmp")), std::string(WeatherReplies::kConditions));
    // The located key is saved to settings, so a restart need not locate again.
    EXPECT_EQ(KSettingIni::getsetting("Weather", "cityCode", ""), "351409") << "the located city is saved";
}

TEST_F(WeatherDataTest, TheForecastsMonthTextIsTheLocalesName) {
    // Only the long name of March, index 2, is replaced; the source is made while this system is
    // set and keeps it after the local system is back, so monthText1 follows it while monthEn1 and
    // month1 do not.
    DateTimeSystem::TDateTimeSystem french = DateTimeSystem::LocalDateTimeSystem();
    french.FormatSettings = [] {
        DateTimeFormat::TFormatSettings settings;
        settings.LongMonthNames[2] = "mars";
        return settings;
    };
    DateTimeSystem::SetDateTimeSystem(french);
    web.ServeGood();
    auto source = Make();
    DateTimeSystem::SetDateTimeSystem(DateTimeSystem::LocalDateTimeSystem());
    Start(*source);
    ExpectLabels(*source, {{"monthText1", "mars"}, {"monthEn1", "March"}, {"month1", "03"}});
}

TEST_F(WeatherDataTest, SwitchUnitRepublishesAtOnceAndTwiceRestoresMetric) {
    web.ServeGood();
    auto source = Make();
    Start(*source);
    // The web holds every request from here, so both switches below must republish from data
    // already held, not from a new reply.
    web.Hold();
    // Commands match without case and surrounding spaces; Fahrenheit and mph come from the same
    // data, e.g. a 13 km/h wind shows as 8 mph, while pressure stays 1021.
    ASSERT_TRUE(source->Cmd(" switchunit "));
    ExpectLabels(*source, {{"TempUnit", "F"},
                           {"curTemp", "43"},
                           {"curWindSpeed", "9"},
                           {"highTemp1", "46"},
                           {"windSpeedWithUnit1", "8 mph"},
                           {"curPressure", "1021"}});
    // A second switch brings back Celsius and the metric figures.
    ASSERT_TRUE(source->Cmd("SwitchUnit"));
    ExpectLabels(*source, {{"TempUnit", "C"}, {"curTemp", "6"}, {"highTemp1", "8"}});
    // Releasing the held requests lets the pending fetch finish; MostAtOnce counts the most
    // requests that were open together.
    web.Open();
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source->isRefreshing; }));
    EXPECT_EQ(web.MostAtOnce(), 1) << "one fetch at a time";
}

TEST_F(WeatherDataTest, FirstStartWithoutNetworkFallsBackToANameWithoutACity) {
    // Nothing is served, so the address lookup fails and the source falls back to the name BeiJing
    // with no city key and no weather.
    auto source = Make();
    Start(*source);
    ExpectLabels(*source, {{"cityName", "BeiJing"}, {"cityCode", ""}, {"TempUnit", "C"}, {"curTemp", ""}});
    EXPECT_EQ(web.Urls().size(), 1u) << "no address, so no city and no weather was asked for";
}

// After a good fetch, each bad reply leaves the cache files as they were and the labels come
// from them.
TEST_F(WeatherDataTest, BadRepliesNeverOverwriteTheCacheAndTheCacheIsPublished) {
    // A nullopt reply means no reply at all; a string is served as the body.
    struct Case {
        const char* what;
        std::optional<std::string> conditions;
        std::optional<std::string> forecast;
    };
    const Case cases[] = {
        {"no reply (refused, or an error status)", std::nullopt, std::nullopt},
        {"empty bodies", "", " \r\n"},
        {"broken JSON", R"([{"Temperature":{"Metric":{"Value":)", R"({"DailyForecasts":[)"},
        {"an error object in place of the data", R"({"Code":"ServiceUnavailable","Message":"x"})",
         R"({"Code":"Unauthorized"})"},
        {"the wrong shapes", R"([])", R"({"DailyForecasts":[]})"},
        {"scalars in place of objects", R"([42])", R"({"DailyForecasts":["a"]})"},
    };
    web.ServeGood();
    auto source = Make();
    Start(*source);
    // Each case replaces the two replies of the good fetch and refreshes once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        web.Serve("/currentconditions/v1/351409.json", c.conditions);
        web.Serve("/forecasts/v1/daily/15day/351409.json", c.forecast);
        // Marks the label stale first, so "6" afterwards shows it was republished from the cache
        // and not left over.
        source->SetLabel("curTemp", "stale");
        RefreshAndWait(*source);
        EXPECT_EQ(FileIO::ReadBytes(CacheFile("351409_sk.~tmp")), std::string(WeatherReplies::kConditions));
        EXPECT_EQ(FileIO::ReadBytes(CacheFile("351409_fc.~tmp")), WeatherReplies::Forecast());
        // highTemp15 is the last forecast day, read back from the cached forecast.
        ExpectLabels(*source, {{"curTemp", "6"}, {"highTemp15", "8"}, {"cityName", "Seattle"}});
    }
}

TEST_F(WeatherDataTest, HostileAddressesAndKeysReachNoRequestAndNoFile) {
    struct Case {
        const char* what;
        std::string ip;
        std::string location;
    };
    const Case cases[] = {
        {"a query in the address", "203.0.113.7&q=1.1.1.1", WeatherReplies::kLocation},
        {"a path in the address", "../../admin", WeatherReplies::kLocation},
        {"an address out of range", "256.1.1.1", WeatherReplies::kLocation},
        {"a key that climbs folders", "203.0.113.7", R"({"Key":"..\\..\\x","LocalizedName":"Evil"})"},
        {"a key with a query", "203.0.113.7", R"({"Key":"1?apikey=x","LocalizedName":"Evil"})"},
        {"a key that is no text", "203.0.113.7", R"({"Key":{"a":1},"LocalizedName":"Evil"})"},
        {"a location that is an array", "203.0.113.7", R"([{"Key":"351409"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A web of its own per case serves only the address and the location reply; any other
        // request fails.
        RecordedWeb hostile;
        hostile.Serve("/weather/ip.php", c.ip);
        hostile.Serve("/locations/v1/cities/ipaddress.json", c.location);
        auto source = std::make_unique<TkdWeatherData>(rt.runtime(), &owner);
        source->SetName("weather");
        source->setWeb(hostile.Web());
        Start(*source);
        // The key is refused, so no conditions request goes out and no cache folder is ever
        // created.
        EXPECT_EQ(source->citycode(), "");
        for (const std::string& url : hostile.Urls())
            EXPECT_EQ(url.find("currentconditions"), std::string::npos) << url;
        EXPECT_FALSE(FileIO::PathExists(temp / "cache/Weather")) << "no reply was cached anywhere";
    }
}

TEST_F(WeatherDataTest, EverySubstitutedValueIsEncoded) {
    // Substituted values are percent-encoded: in the query a space is "+" and &, = and # become
    // %26, %3D and %23, so they cannot add parameters; UTF-8 bytes are encoded one by one, ü as
    // %C3%BC.
    EXPECT_EQ(WeatherApi::SearchUrl("http://w", "Rio de Janeiro&apikey=x#", "zh-cn"),
              "http://w/locations/v1/cities/autocomplete.json?apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es"
              "&q=Rio+de+Janeiro%26apikey%3Dx%23&language=zh-cn");
    EXPECT_EQ(WeatherApi::SearchUrl("http://w", "M\xC3\xBCnchen", "en"),
              "http://w/locations/v1/cities/autocomplete.json?apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es"
              "&q=M%C3%BCnchen&language=en");
    // In the path a space is %20, not "+"; the language is encoded as a query value too.
    EXPECT_EQ(WeatherApi::ConditionsUrl("http://w", "35 1", "en&x=1"),
              "http://w/currentconditions/v1/35%201.json?apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es&details=true"
              "&language=en%26x%3D1");
    // An IPv6 address has its colons encoded as %3A.
    EXPECT_EQ(WeatherApi::CityOfIpUrl("http://w", "2001:db8::1", "en"),
              "http://w/locations/v1/cities/ipaddress.json?q=2001%3Adb8%3A%3A1&details=true"
              "&apikey=Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es&language=en");
}

TEST(WeatherApiTest, KeysAndAddressesAreChecked) {
    // Keys of letters, digits, '-' and '_' pass.
    for (const char* key : {"351409", "2628204", "a-b_C9"})
        EXPECT_TRUE(WeatherApi::IsValidCityKey(key)) << key;
    // Empty keys and keys with any dot, slash, backslash, space, '%', '?' or non-ASCII byte fail.
    for (const char* key : {"", "..", "a/b", "a\\b", "351409.json", "a b", "a%2e", "x?y", "\xC3\xA9"})
        EXPECT_FALSE(WeatherApi::IsValidCityKey(key)) << key;
    // A key of 65 characters is too long.
    EXPECT_FALSE(WeatherApi::IsValidCityKey(std::string(65, '1')));
    // IPv4 dotted quads up to 255 and IPv6 forms with at most one "::", an IPv4 tail included,
    // pass.
    for (const char* ip : {"203.0.113.7", "0.0.0.0", "255.255.255.255", "2001:db8::1", "::1",
                           "::", "fe80::1:2:3:4", "::ffff:192.0.2.1", "1:2:3:4:5:6:7:8"})
        EXPECT_TRUE(WeatherApi::IsValidIp(ip)) << ip;
    // Three or five parts, 256, a leading zero, a trailing space, nine groups, two "::", a
    // five-digit group, a lone leading colon and any other text fail.
    for (const char* ip : {"", "203.0.113", "203.0.113.7.1", "256.0.0.1", "01.2.3.4", "1.2.3.4 ", "a.b.c.d",
                           "1:2:3:4:5:6:7:8:9", "1::2::3", "12345::1", ":1", "<html>", "1.2.3.4&q=x"})
        EXPECT_FALSE(WeatherApi::IsValidIp(ip)) << ip;
}

TEST(WeatherApiTest, TheSearchReplyKeepsTheLocationsWithAValidKey) {
    // Of the five array entries, the one with an empty key, the one with "../x" and the bare 7 are
    // dropped.
    const auto found = WeatherApi::ParseSearch(
        R"([{"Key":"1","LocalizedName":"Paris","Country":{"LocalizedName":"France"},)"
        R"("AdministrativeArea":{"LocalizedName":"Ile-de-France"}},{"Key":""},{"Key":"../x"},7,)"
        R"({"Key":"2","LocalizedName":"Monaco","Country":{"LocalizedName":"Monaco"},)"
        R"("AdministrativeArea":{"LocalizedName":"Monaco"}}])");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].fullName, "France,Ile-de-France,Paris");
    // fullName joins country, area and city with commas; Monaco's area repeats the city name and
    // is left out, giving "Monaco,Monaco".
    EXPECT_EQ((*found)[1].fullName, "Monaco,Monaco") << "an area named as the city is left out";
    // A reply that is not an array of locations yields no result at all.
    EXPECT_FALSE(WeatherApi::ParseSearch(R"({"Code":"x"})"));
    EXPECT_FALSE(WeatherApi::ParseSearch("<html>"));
}

TEST(WeatherIconsTest, NamesByNumberDayAndNight) {
    struct Case {
        const char* number;
        bool isDay;
        const char* condition;
        const char* coarse;
        const char* detailed;
    };
    // The condition name depends on day or night (1 is sun by day, moon by night), the detailed
    // icon does not; numbers without an entry, empty or non-numeric give "na".
    const Case cases[] = {
        {"1", true, "sun", "sun", "sun"},
        {"1", false, "moon", "sun", "sun"},
        {"3", true, "sun_cloudy", "cloudy", "partlycloudy"},
        {"07", true, "cloudy", "cloudy", "cloudy"},
        {"07", false, "moon_cloudy", "moon_cloudy", "cloudy"},
        {"5", true, "haze", "fog", "sun_haze"},
        {"14", true, "rain", "rain", "rain_sun"},
        {"17", true, "lightning", "lightning", "lightning"},
        {"24", true, "snow", "snow", "ice"},
        {"32", true, "wind", "cloudy", "wind"},
        {"37", false, "moon_cloudy", "moon_cloudy", "moon_haze"},
        {"31", true, "cloudy", "cloudy", "sun"},
        {"9", true, "na", "na", "na"},
        {"007", true, "cloudy", "cloudy", "na"},
        {"", true, "na", "na", "na"},
        {"x", true, "na", "na", "na"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.isDay ? " day" : " night"));
        EXPECT_EQ(WeatherIcons::ConditionName(c.number, c.isDay), c.condition);
        EXPECT_EQ(WeatherIcons::CoarseIcon(c.number, c.isDay), c.coarse);
        EXPECT_EQ(WeatherIcons::DetailedIcon(c.number), c.detailed);
    }
}

TEST(WeatherApiTest, TheLanguageFollowsTheSystemLocale) {
    // Locale ids map to the service's language codes; 0 falls back to en.
    const std::pair<int, const char*> cases[] = {
        {1031, "en"},  {1036, "en"}, {1033, "en"},    {2052, "zh-cn"}, {3076, "zh-tw"}, {3079, "de"},
        {11274, "es"}, {7180, "fr"}, {1046, "pt-br"}, {2070, "pt"},    {0, "en"}};
    for (const auto& [id, lang] : cases)
        EXPECT_EQ(WeatherApi::LangOfLocale(id), lang) << id;
}

TEST_F(WeatherDataTest, AShortForecastLeavesTheLaterDaysAndTheUltravioletIsToday) {
    web.ServeGood();
    auto source = Make();
    Start(*source);
    // A forecast reply for fewer days: days up to 5 are replaced, highTemp5 becoming 20, while
    // days 6 to 15 keep the earlier fetch's values and UVindex stays today's.
    web.Serve("/forecasts/v1/daily/15day/351409.json", WeatherReplies::Forecast(5, 9, 20));
    RefreshAndWait(*source);
    ExpectLabels(*source,
                 {{"highTemp5", "20"}, {"highTemp6", "8"}, {"date15", "2024-03-15"}, {"UVindex", "3"}});
}

TEST_F(WeatherDataTest, TheChosenCityIntervalAndUnitsSurviveARestart) {
    web.ServeGood();
    // Replies for the second key, used once the city is chosen by hand.
    web.Serve("/currentconditions/v1/2628204.json", WeatherReplies::kConditions);
    web.Serve("/forecasts/v1/daily/15day/2628204.json", WeatherReplies::Forecast());
    {
        auto source = Make();
        Start(*source);
        // Chooses the city by hand, an hour's interval and imperial units, and saves them before
        // refreshing.
        source->SetIsAutoLocation(false);
        source->Setcitycode("2628204");
        source->SetcityName("Lyon");
        source->SetInterval(3600000);
        source->SetIsMetric(false);
        source->SaveConfig();
        RefreshAndWait(*source);
        // 43 is the same 6 degrees in Fahrenheit.
        ASSERT_EQ(source->GetLabel("curTemp"), "43");
    }
    // Closing the config and reopening settings.ini stands for a restart; Clear empties the
    // recorded web, so what the new source shows comes from the files and settings kept from the
    // first.
    KConfigIni::Closeconfig();
    KSettingIni::Initsetting(temp / "settings.ini");
    web.Clear();
    auto again = Make();
    // Settings and the last labels are read back in InitFinished, before any fetch.
    again->InitFinished();
    EXPECT_EQ(again->citycode(), "2628204");
    EXPECT_FALSE(again->IsAutoLocation());
    EXPECT_FALSE(again->IsMetric());
    EXPECT_EQ(again->Interval(), 3600000);
    EXPECT_EQ(again->GetLabel("curTemp"), "43") << "the last labels come back before the first fetch";
    EXPECT_EQ(again->GetLabel("cityName"), "Lyon");
    rt.advance(20);
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !again->isRefreshing; }));
    // The last request is the forecast for the saved key; no location lookup was made.
    EXPECT_EQ(web.Urls().back().find("http://weather.test/forecasts/v1/daily/15day/2628204.json"), 0u)
        << "no location was asked for, and the cached replies were published";
    EXPECT_EQ(again->citycode(), "2628204");
    EXPECT_EQ(again->GetLabel("curTempWithUnit"), "43\xC2\xB0"
                                                  "F");
}

TEST_F(WeatherDataTest, ASettingsFileWithAHostileKeyChoosesNoCity) {
    // A saved key with folder steps is refused on load, leaving no city.
    KSettingIni::setsetting("Weather", "cityCode", "..\\..\\evil", "", true);
    KSettingIni::setsetting("Weather", "IsAutoLocation", false, true, true);
    auto source = Make();
    source->InitFinished();
    EXPECT_EQ(source->citycode(), "");
}

TEST_F(WeatherDataTest, TheIntervalIsCappedAndReadBack) {
    // An interval too big for the timer is ignored and the default kept.
    KSettingIni::setsetting("Weather", "interval", "99999999999", "", true);
    auto source = Make();
    source->InitFinished();
    EXPECT_EQ(source->Interval(), TkdWeatherData::kDefaultInterval) << "an interval out of range is ignored";
}

TEST_F(WeatherDataTest, ACityChosenDuringAFetchIsFetchedNext) {
    web.ServeGood();
    web.Serve("/currentconditions/v1/2628204.json",
              R"([{"Temperature":{"Metric":{"Value":21}},"WeatherIcon":1,"IsDayTime":true}])");
    web.Serve("/forecasts/v1/daily/15day/2628204.json", WeatherReplies::Forecast());
    auto source = Make();
    source->InitFinished();
    source->SetIsAutoLocation(false);
    source->Setcitycode("351409");
    // Holds the web, so the fetch for 351409 started by advancing the clock is still open when the
    // city changes.
    web.Hold();
    rt.advance(20);
    source->Setcitycode("2628204");
    web.Open();
    // Waits for the second city's reply, 21, which only a fetch made after the change can bring.
    ASSERT_TRUE(PumpUntil(rt.dispatcher,
                          [&] { return source->GetLabel("curTemp") == "21" && !source->isRefreshing; }));
    EXPECT_EQ(source->citycode(), "2628204");
}

// A city chosen in place of another is published at once, as the setting page's save does: from
// its own cached replies, never with the previous city's weather, here or in its label cache.
TEST_F(WeatherDataTest, AnotherCityShowsItsOwnCachedWeatherNeverThePreviousCitys) {
    web.ServeGood();
    auto source = Make();
    Start(*source);
    ASSERT_EQ(source->GetLabel("curTemp"), "6");
    // Cache files for the second city are written by hand with their own figures, 21 now and a
    // high of 25 on day 15.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(CacheFile("2628204_sk.~tmp"),
                                         R"([{"Temperature":{"Metric":{"Value":21}},"WeatherIcon":1}])"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(CacheFile("2628204_fc.~tmp"), WeatherReplies::Forecast(15, 3, 25)));
    source->SetIsAutoLocation(false);
    source->Setcitycode("2628204");
    // UpdateLabels publishes from the new city's cache files at once, without a fetch.
    source->UpdateLabels();
    ExpectLabels(*source, {{"cityCode", "2628204"}, {"curTemp", "21"}, {"highTemp15", "25"}});
    RefreshAndWait(*source);
    ExpectLabels(*source, {{"curTemp", "21"}, {"highTemp15", "25"}});

    // A key with no cache: only the key label changes, and nothing is written as that city's label
    // cache.
    source->Setcitycode("999");
    source->UpdateLabels();
    EXPECT_EQ(source->GetLabel("cityCode"), "999");
    EXPECT_FALSE(FileIO::PathExists(temp / "cache/999.~tmp")) << "no other city's labels are kept as its own";
}

TEST_F(WeatherDataTest, TheConditionEventFiresAfterEachPublication) {
    web.ServeGood();
    auto source = Make();
    std::vector<std::string> fired;
    // Handlers are indexed by condition; the first fetch is cloudy, then a reply with icon 32
    // fires windy, each after its publication.
    source->OnWeather[static_cast<std::size_t>(uKdWeatherData::TWeatherCondition::Cloudy)] =
        [&](uKdDataSource::TkdDataSource&) { fired.push_back("cloudy"); };
    source->OnWeather[static_cast<std::size_t>(uKdWeatherData::TWeatherCondition::Windy)] =
        [&](uKdDataSource::TkdDataSource&) { fired.push_back("windy"); };
    Start(*source);
    web.Serve("/currentconditions/v1/351409.json", R"([{"WeatherIcon":32,"IsDayTime":false}])");
    RefreshAndWait(*source);
    EXPECT_EQ(fired, (std::vector<std::string>{"cloudy", "windy"}));
}

TEST_F(WeatherDataTest, ConditionImagesComeFromThePropertiesThenTheIconFolder) {
    web.ServeGood();
    auto source = Make();
    // An image set for a condition is used as given; conditions without one take <condition
    // name>.png from the icon folder.
    source->SetConditionImage(uKdWeatherData::TWeatherCondition::Cloudy, "img/clouds.png");
    ASSERT_TRUE(FileIO::CreateDirectoryTree(temp / "icons"));
    source->SetWeatherIconPath(temp / "icons");
    Start(*source);
    EXPECT_EQ(source->GetLabel("curWeatherIconPath"), "img/clouds.png");
    // Day 1's condition, sun_cloudy, has no image set, so its path lies in the icon folder.
    EXPECT_EQ(source->GetLabel("weatherIconPath1"), temp / "icons/sun_cloudy.png");
}

// --- The setting page

class WeatherPageTest : public WeatherDataTest {
protected:
    std::unique_ptr<uKdWeatherData::TFmSettingPageWeather> Page(TkdWeatherData& source) {
        // The page is bound to the source and uses the runtime's animations.
        return uKdDataSource::TFmSettingPageBase::Create<uKdWeatherData::TFmSettingPageWeather>(
            &source, rt.animations);
    }
};

TEST_F(WeatherPageTest, TheSearchChoosesACityThatIsSavedWithoutAutoLocation) {
    web.ServeGood();
    web.Serve("/locations/v1/cities/autocomplete.json",
              R"([{"Key":"2628204","LocalizedName":"Lyon","Country":{"LocalizedName":"France"},)"
              R"("AdministrativeArea":{"LocalizedName":"Rhone"}},{"Key":"1","LocalizedName":"Lyons"}])");
    auto source = Make();
    Start(*source);
    auto page = Page(*source);
    // With auto location on, the search is hidden; turning it off shows it.
    EXPECT_TRUE(page->swAutolocation->isChecked());
    EXPECT_FALSE(page->laySearch->isVisible());
    EXPECT_EQ(page->combIntev->itemIndex(), 4) << "three hours";
    page->swAutolocation->setChecked(false);
    EXPECT_TRUE(page->laySearch->isVisible());

    // The space is sent as "+".
    page->edtSearch->setText("ly on");
    page->Search();
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return page->lboxCity->isVisible(); }));
    EXPECT_NE(web.Urls().back().find("&q=ly+on&"), std::string::npos) << web.Urls().back();
    ASSERT_EQ(page->lboxCity->count(), 2);
    // The first found city is selected at once: its key is pending and its full name shown; the
    // second entry has no country or area.
    EXPECT_EQ(page->lboxCity->itemIndex(), 0);
    EXPECT_EQ(page->PendingCityCode(), "2628204");
    EXPECT_EQ(page->txtCurLocal->text(), "Current City: France,Rhone,Lyon");
    EXPECT_FALSE(page->lbNoResult->isVisible());

    // Index 3 is one hour, 3600000 ms, written into the number box.
    page->combIntev->setItemIndex(3);
    EXPECT_EQ(page->nbInterval->intValue(), 3600000);
    // Saving applies the pending city, its name and the interval to the source and stores the city
    // key with auto location off.
    page->SaveData();
    EXPECT_EQ(source->citycode(), "2628204");
    EXPECT_EQ(source->displayCityName(), "Lyon");
    EXPECT_EQ(source->Interval(), 3600000);
    EXPECT_FALSE(KSettingIni::getsetting("Weather", "IsAutoLocation", true));
    EXPECT_EQ(KSettingIni::getsetting("Weather", "cityCode", ""), "2628204");
    // Waits out any refresh in flight, so it ends before the fixture does.
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source->isRefreshing; }));
}

TEST_F(WeatherPageTest, AFailedSearchShowsNoResult) {
    auto source = Make();
    // Nothing is served, so the search fails; the list is still shown, empty, with the no-result
    // label.
    source->SetIsAutoLocation(false);
    auto page = Page(*source);
    page->edtSearch->setText("nowhere");
    page->Search();
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return page->lboxCity->isVisible(); }));
    EXPECT_EQ(page->lboxCity->count(), 0);
    EXPECT_TRUE(page->lbNoResult->isVisible());
}

TEST_F(WeatherPageTest, TheIntervalIsKeptWithinTheTimersRange) {
    auto source = Make();
    auto page = Page(*source);
    // 10^10 is clamped to 2147483647, the largest 32-bit int the timer takes; on save, 5 ms is
    // raised to 600000, ten minutes.
    page->nbInterval->setIntValue(10000000000);
    EXPECT_EQ(page->nbInterval->intValue(), 2147483647);
    page->SaveData();
    EXPECT_EQ(source->Interval(), 2147483647);
    page->nbInterval->setIntValue(5);
    page->SaveData();
    EXPECT_EQ(source->Interval(), 600000);
}

// The page's search and two others go out together, held until the page and one other asker are
// gone; only the asker still there is answered.
TEST_F(WeatherPageTest, AReplyAfterThePageHasGoneIsDropped) {
    web.Serve("/locations/v1/cities/autocomplete.json", R"([{"Key":"1","LocalizedName":"A"}])");
    auto source = Make();
    auto page = Page(*source);
    // Liveness tokens tie each answer to its asker; stays outlives the replies, goes does not.
    kit::Liveness stays;
    auto goes = std::make_unique<kit::Liveness>();
    std::vector<std::string> answered;
    const auto answer = [&answered](std::string asker) {
        return [&answered, asker](std::optional<std::vector<uKdWeatherData::TLocation>> found) {
            answered.push_back(asker + (found && found->size() == 1 ? " found A" : " found nothing"));
        };
    };
    // Holding the web keeps all three searches open while the page and goes are destroyed.
    web.Hold();
    page->Search();
    source->SearchCity("a", stays.token(), answer("stays"));
    source->SearchCity("a", goes->token(), answer("goes"));
    page.reset();
    goes.reset();
    web.Open();
    // Waits for every worker to finish, then runs the answers they posted.
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return rt.runtime().workers.running() == 0; }));
    rt.dispatcher.processPending();
    // The web answered all three requests, but only the asker still alive was called.
    EXPECT_EQ(web.Answered(), 3);
    EXPECT_EQ(answered, (std::vector<std::string>{"stays found A"}));
}

} // namespace
