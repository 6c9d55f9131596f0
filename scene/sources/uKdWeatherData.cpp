/*
 * Weather data source: each refresh builds a TWeatherFetch on the main thread (NewFetch), runs it
 * on a worker (DoGetData) and takes its results back on the main thread (ApplyData). The fetch
 * finds the city from the machine's IP address when auto location is on or no city is set, then
 * asks the weather service for current conditions and a daily forecast. Each reply falls back to
 * its own per-city cache file when the request fails. UpdateLabels parses the two JSON replies
 * held in strSK and strFC into labels and saves those labels under the city code, and
 * UpdateFinished then fires the handler for the current condition. The city, units, interval and
 * auto location are written both to the theme's config and to the shared settings file.
 */
#include "scene/sources/uKdWeatherData.h"

#include "base/KDebug.h"
#include "kit/meta/Declare.h"
#include "scene/runtime/SceneWorkers.h"
#include "scene/sources/DateTimeSystem.h"
#include "scene/sources/FmSettingPageWeather.h"
#include "scene/sources/WeatherIcons.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KDateTime.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace uKdWeatherData {

namespace {

using KJson::getJsp;
using KJson::getJspRound;
using KJson::Json;

// Section of the shared settings file that holds the weather choices read by LoadConfig and
// written by SaveConfig.
constexpr std::string_view kSettingsSection = "Weather";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Web access for every source whose m_web is unset. It is a function-local static, so it exists on
// first use even if SetProgramWeb was never called.
TWeatherWeb& ProgramWeb() {
    static TWeatherWeb web;
    return web;
}

// One condition with the two spellings that are matched against it.
struct ConditionName {
    TWeatherCondition condition;
    std::string_view event; // as matched after a publication
    std::string_view name;  // of the condition table and the image property
};

// Rows are searched in order, so row order decides only which row matches first; the enum value,
// not the row position, picks the slot. FireConditionEvent accepts either column, but IconImage
// checks only the name column: Windy's name is "wind", so a condition name of "wind" finds the
// Windy image.
constexpr ConditionName kConditions[kConditionCount] = {
    {TWeatherCondition::Lightning, "Lightning", "lightning"},
    {TWeatherCondition::Rain, "Rain", "rain"},
    {TWeatherCondition::Haze, "Haze", "haze"},
    {TWeatherCondition::Cloudy, "Cloudy", "cloudy"},
    {TWeatherCondition::Moon, "Moon", "moon"},
    {TWeatherCondition::Moon_cloudy, "Moon_cloudy", "moon_cloudy"},
    {TWeatherCondition::Sun, "Sun", "sun"},
    {TWeatherCondition::Snow, "Snow", "snow"},
    {TWeatherCondition::Fog, "Fog", "fog"},
    {TWeatherCondition::Sun_cloudy, "Sun_cloudy", "sun_cloudy"},
    {TWeatherCondition::Windy, "Windy", "wind"},
};

// The enum value is used directly as the index into m_images and OnWeather.
std::size_t IndexOf(TWeatherCondition condition) {
    return static_cast<std::size_t>(condition);
}

// Pads to at least two digits: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// A missing reply becomes an empty string, so callers treat a failed request and a blank reply the
// same way.
std::string Trimmed(std::optional<std::string> text) {
    return text ? kStrings::Trim(*text) : std::string();
}

// A cached reply as it was stored; older caches may start with a byte-order mark.
std::string ReadCache(const std::string& file) {
    // An empty name means there is no cache folder or no city, and no file is read. An unreadable
    // file also gives empty text.
    if (file.empty())
        return {};
    std::string text = FileIO::ReadBytes(file).value_or("");
    if (text.starts_with(kUtf8Bom))
        text.erase(0, kUtf8Bom.size());
    return kStrings::Trim(text);
}

// One refresh's requests, on the worker thread. It holds copies of what it needs and fills only
// its own results, which the source takes on the main thread.
class TWeatherFetch final : public uKdDataSource::TAsynFetch {
public:
    // A copy, so the worker never reads the source's own web settings.
    TWeatherWeb web;
    // Left unchanged by Locate, so ApplyData can tell whether the user picked another city while
    // this fetch ran.
    std::string requestedCode; // the source's city when the fetch began
    std::string cityCode;      // then the located one, when auto location found one
    // Also compared in ApplyData, so switching auto location during a fetch marks its results as
    // stale.
    bool autoLocation = true;
    std::string lang;
    std::string cacheFolder; // empty: no cache files

    // Set only when the IP lookup gave a reply that parsed as a location.
    std::optional<TLocation> located;
    bool fellBack = false; // no address or no city for it, and no city before
    bool fetched = false;  // the conditions and the forecast were asked for (or read back)
    // The raw conditions reply (sk) and forecast reply (fc). Each may come from the network or
    // from the cache, and it is empty when neither gave anything.
    std::string sk;
    std::string fc;

    // Locating runs first because it may supply the city code the two URLs need. If no city is
    // left afterwards, fetched stays false and ApplyData keeps the replies already held. Example:
    // auto location off, cityCode "  ", IP request fails: Locate clears the code, sets fellBack
    // and nothing is fetched.
    void DoGetData() override {
        if (kStrings::Trim(cityCode).empty() || autoLocation)
            Locate();
        if (cityCode.empty())
            return;
        fetched = true;
        // Each reply falls back to its own cache file independently, so a fresh conditions reply
        // can be paired with a cached forecast.
        sk = FetchOrCache(WeatherApi::ConditionsUrl(web.weatherApi, cityCode, lang),
                          WeatherApi::IsConditionsReply, "_sk.~tmp");
        fc = FetchOrCache(WeatherApi::ForecastUrl(web.weatherApi, cityCode, lang),
                          WeatherApi::IsForecastReply, "_fc.~tmp");
    }

private:
    // A missing get function, or one that throws, gives no reply, so request failures never escape
    // the worker as exceptions.
    std::optional<std::string> Get(const std::string& url) const {
        if (!web.get)
            return std::nullopt;
        try {
            return web.get(url);
        } catch (...) {
            return std::nullopt;
        }
    }

    // Makes two requests: the machine's IP address from the product service, then the city for
    // that address. Any non-empty city reply ends the search even if it fails to parse. In that
    // case the held city is kept and fellBack stays false.
    void Locate() {
        const std::string ip = Trimmed(Get(WeatherApi::IpUrl(web.productService)));
        std::string reply;
        if (WeatherApi::IsValidIp(ip))
            reply = Trimmed(Get(WeatherApi::CityOfIpUrl(web.weatherApi, ip, lang)));
        else if (!ip.empty())
            KDebug::klog("the IP address is not valid: " + ip);
        if (!reply.empty()) {
            std::string why;
            located = WeatherApi::ParseLocation(reply, &why);
            if (located)
                cityCode = located->key;
            else
                KDebug::klog(why + reply);
            return;
        }
        // A whitespace-only code counts as no city. Only then is the fallback taken; otherwise the
        // held city stays and is fetched.
        if (kStrings::Trim(cityCode).empty()) {
            cityCode.clear();
            fellBack = true;
        }
    }

    // A good reply replaces the cache; anything else (no reply, an error status, a reply of
    // another shape) leaves it alone and the cached reply is used instead.
    std::string FetchOrCache(const std::string& url, bool (*isGood)(std::string_view),
                             std::string_view suffix) const {
        // The folder is WeatherCachePath and the suffixes match ConditionsCacheFile and
        // ForecastCacheFile, so the main thread reads the same files. cityCode may by now be the
        // located city.
        const std::string file =
            cacheFolder.empty() ? std::string() : cacheFolder + cityCode + std::string(suffix);
        const std::string reply = Trimmed(Get(url));
        // The shape check keeps an error body or a reply of the wrong kind from overwriting a good
        // cache file.
        if (!reply.empty() && isGood(reply)) {
            if (!file.empty())
                FileIO::WriteBytesAtomic(file, reply);
            return reply;
        }
        return ReadCache(file);
    }
};

} // namespace

// Affects only fetches that start afterwards, since NewFetch copies Web() when a fetch begins.
void SetProgramWeb(TWeatherWeb web) {
    ProgramWeb() = std::move(web);
}

// The language comes from the system locale. The date format settings are captured once here and
// later give the forecast month names.
TkdWeatherData::TkdWeatherData(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdAsynDataSource(runtime, owner), flang(WeatherApi::LangOfLocale(KLang::SystemLocaleId())),
      m_formatSettings(DateTimeSystem::CurrentDateTimeSystem().FormatSettings()) {
    SetSettingPageTitle("Weather");
    SetInterval(kDefaultInterval);
}

TkdWeatherData::~TkdWeatherData() = default;

const kit::meta::ClassInfo& TkdWeatherData::staticClass() noexcept {
    using namespace kit::meta;
    using W = TkdWeatherData;
    // Each entry binds a property name to its getter and setter. The image entries use one
    // template instance per condition, so each name reads and writes a single slot of m_images.
    static constexpr PropInfo props[] = {
        prop<&W::displayCityName, &W::SetdisplayCityName>("displayCityName"),
        prop<&W::lang, &W::Setlang>("lang"),
        prop<&W::curWeather, &W::SetcurWeather>("curWeather"),
        prop<&W::citycode, &W::Setcitycode>("citycode"),
        prop<&W::cityName, &W::SetcityName>("cityName"),
        prop<&W::fullCityName, &W::SetfullCityName>("fullCityName"),
        prop<&W::IsMetric, &W::SetIsMetric>("IsMetric"),
        prop<&W::IsAutoLocation, &W::SetIsAutoLocation>("IsAutoLocation"),
        prop<&W::WeatherIconPath, &W::SetWeatherIconPath>("WeatherIconPath"),
        prop<&W::image<TWeatherCondition::Sun>, &W::setImage<TWeatherCondition::Sun>>("sun"),
        prop<&W::image<TWeatherCondition::Sun_cloudy>, &W::setImage<TWeatherCondition::Sun_cloudy>>(
            "sun_cloudy"),
        prop<&W::image<TWeatherCondition::Cloudy>, &W::setImage<TWeatherCondition::Cloudy>>("cloudy"),
        prop<&W::image<TWeatherCondition::Haze>, &W::setImage<TWeatherCondition::Haze>>("haze"),
        prop<&W::image<TWeatherCondition::Fog>, &W::setImage<TWeatherCondition::Fog>>("fog"),
        prop<&W::image<TWeatherCondition::Windy>, &W::setImage<TWeatherCondition::Windy>>("windy"),
        prop<&W::image<TWeatherCondition::Rain>, &W::setImage<TWeatherCondition::Rain>>("rain"),
        prop<&W::image<TWeatherCondition::Lightning>, &W::setImage<TWeatherCondition::Lightning>>(
            "lightning"),
        prop<&W::image<TWeatherCondition::Snow>, &W::setImage<TWeatherCondition::Snow>>("snow"),
        prop<&W::image<TWeatherCondition::Moon>, &W::setImage<TWeatherCondition::Moon>>("moon"),
        prop<&W::image<TWeatherCondition::Moon_cloudy>, &W::setImage<TWeatherCondition::Moon_cloudy>>(
            "moon_cloudy"),
    };
    // Checked at compile time.
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdWeatherData", &TkdAsynDataSource::staticClass, props};
    return info;
}

// An invalid key becomes empty, so a bad code clears the city. The same code after trimming
// returns early and keeps the held replies.
void TkdWeatherData::Setcitycode(std::string_view value) {
    const std::string trimmed = kStrings::Trim(value);
    std::string key = WeatherApi::IsValidCityKey(trimmed) ? trimmed : std::string();
    if (key == FCitycode)
        return;
    FCitycode = std::move(key);
    // The replies held are the previous city's: published now, or saved as this city's labels,
    // they would show that weather under this name. This city's own cached replies (or none)
    // stand in until its fetch.
    strSK = ReadCache(ConditionsCacheFile());
    strFC = ReadCache(ForecastCacheFile());
}

void TkdWeatherData::SetIsAutoLocation(bool value) {
    // Only a change from off to on triggers a refresh; turning it off, or setting on again, only
    // stores the value.
    const bool turnedOn = value && !FIsAutoLocation;
    FIsAutoLocation = value;
    // While starting, the timer's first tick fetches anyway.
    if (turnedOn && !IsIniting)
        Refresh();
}

const std::string& TkdWeatherData::ConditionImage(TWeatherCondition condition) const {
    return m_images[IndexOf(condition)];
}

void TkdWeatherData::SetConditionImage(TWeatherCondition condition, std::string_view value) {
    m_images[IndexOf(condition)] = value;
}

// The source's own web access when set, otherwise the program-wide one.
const TWeatherWeb& TkdWeatherData::Web() const {
    return m_web ? *m_web : ProgramWeb();
}

// --- Caches

std::string TkdWeatherData::WeatherCachePath() const {
    // Empty when there is no cache path, and every cache file name built from it is then empty
    // too.
    const std::string folder = GetCachePath();
    return folder.empty() ? std::string() : folder + "Weather" + FileIO::PathDelimiter();
}

std::string TkdWeatherData::LabelCacheName() const {
    const std::string folder = GetCachePath();
    // The saved labels sit directly in the cache folder, not in its Weather subfolder. Without a
    // city the name is empty, so labels are never saved under a blank name.
    return folder.empty() || FCitycode.empty() ? std::string() : folder + FCitycode + ".~tmp";
}

std::string TkdWeatherData::ConditionsCacheFile() const {
    const std::string folder = WeatherCachePath();
    return folder.empty() || FCitycode.empty() ? std::string() : folder + FCitycode + "_sk.~tmp";
}

std::string TkdWeatherData::ForecastCacheFile() const {
    const std::string folder = WeatherCachePath();
    return folder.empty() || FCitycode.empty() ? std::string() : folder + FCitycode + "_fc.~tmp";
}

void TkdWeatherData::LoadCache() {
    // Without a city, the cache file names would be empty, so the held replies are left as they
    // are.
    if (!FCitycode.empty()) {
        strSK = ReadCache(ConditionsCacheFile());
        strFC = ReadCache(ForecastCacheFile());
    }
    TkdAsynDataSource::LoadCache();
}

// --- Start, commands and fetching

void TkdWeatherData::InitFinished() {
    // Loads the labels saved for this city and fires the condition event without waiting for a
    // fetch. With no cache path or no city, nothing is loaded.
    TkdAsynDataSource::InitFinished();
    const std::string labels = LabelCacheName();
    if (labels.empty())
        return;
    InitLabels("", labels);
    UpdateFinished();
}

bool TkdWeatherData::Cmd(std::string_view aCmd) {
    // Only "SwitchUnit" is handled here; every other command goes to the base class.
    if (!kStrings::eq(aCmd, "SwitchUnit"))
        return TkdAsynDataSource::Cmd(aCmd);
    FIsMetric = !FIsMetric;
    // The held replies in the new units now; the fetch follows (or is under way already).
    TkdAsynDataSource::LoadCache();
    Refresh();
    return true;
}

std::unique_ptr<uKdDataSource::TAsynFetch> TkdWeatherData::NewFetch() {
    // Takes its copies on the main thread. cityCode starts equal to requestedCode and may be
    // replaced by Locate.
    auto fetch = std::make_unique<TWeatherFetch>();
    fetch->web = Web();
    fetch->requestedCode = FCitycode;
    fetch->cityCode = FCitycode;
    fetch->autoLocation = FIsAutoLocation;
    fetch->lang = flang;
    fetch->cacheFolder = WeatherCachePath();
    return fetch;
}

void TkdWeatherData::ApplyData(uKdDataSource::TAsynFetch& fetch) {
    auto& done = static_cast<TWeatherFetch&>(fetch);
    // The user chose another city or switched auto location while this fetch ran: its results
    // are stale, and a fetch for the new choice follows.
    if (done.autoLocation != FIsAutoLocation || (!FIsAutoLocation && done.requestedCode != FCitycode)) {
        // The refresh is posted with this source's token rather than called from inside ApplyData.
        Runtime().dispatcher.post(token(), [this] { ForceRefresh(); });
        return;
    }
    // A located city overwrites all three names and is saved at once, so the next start uses it. A
    // fallback clears the code and sets only cityName.
    if (done.located) {
        FCitycode = done.located->key;
        fcityName = done.located->name;
        fdisplayCityName = done.located->name;
        ffullCityName = done.located->fullName;
        SaveConfig();
    } else if (done.fellBack) {
        FCitycode.clear();
        fcityName = kFallbackCityName;
    }
    // Only replaced when a fetch was made; an empty result then also replaces the held reply, so
    // that part is no longer published.
    if (done.fetched) {
        strSK = std::move(done.sk);
        strFC = std::move(done.fc);
    }
}

void TkdWeatherData::SearchCity(std::string text, kit::AliveToken target, TSearchDone done) {
    // The URL is built on the main thread; the worker gets only copies of the get function and the
    // URL.
    const std::string url = WeatherApi::SearchUrl(Web().weatherApi, text, flang);
    // Filled on the worker, read on the main thread after it.
    auto found = std::make_shared<std::optional<std::vector<TLocation>>>();
    Runtime().workers.run(
        std::move(target),
        [get = Web().get, url, found] {
            if (const std::optional<std::string> reply = get ? get(url) : std::nullopt)
                *found = WeatherApi::ParseSearch(*reply);
        },
        [done = std::move(done), found] { done(std::move(*found)); });
}

// --- Configuration

void TkdWeatherData::SaveConfig() {
    // Nothing is saved for an unnamed source or in edit mode.
    if (kStrings::Trim(Name()).empty() || IsEditMode)
        return;
    // The base class saves its own values first; each setcfg call also passes the default for that
    // key.
    TkdAsynDataSource::SaveConfig();
    setcfg("interval", Interval(), kDefaultInterval);
    setcfg("isMetric", FIsMetric, true);
    setcfg("isAutoLocation", FIsAutoLocation, true);
    setcfg("lang", std::string_view(flang), "");
    setcfg("citycode", std::string_view(FCitycode), "");
    setcfg("cityName", std::string_view(fcityName), "");
    setcfg("displayCityName", std::string_view(fdisplayCityName), "");
    setcfg("fullCityName", std::string_view(ffullCityName), "");
    KConfigIni::Saveconfig();

    // settings.ini keeps the city, the units, the interval and auto location for every theme, so
    // that a chosen city is still chosen after a restart.
    KSettingIni::setsetting(kSettingsSection, "interval", Interval(), kDefaultInterval, false);
    KSettingIni::setsetting(kSettingsSection, "isMetric", FIsMetric, true, false);
    KSettingIni::setsetting(kSettingsSection, "IsAutoLocation", FIsAutoLocation, true, false);
    KSettingIni::setsetting(kSettingsSection, "lang", std::string_view(flang), "", false);
    KSettingIni::setsetting(kSettingsSection, "cityCode", std::string_view(FCitycode), "", false);
    KSettingIni::setsetting(kSettingsSection, "displayCityName", std::string_view(fdisplayCityName), "",
                            false);
    KSettingIni::setsetting(kSettingsSection, "cityName", std::string_view(fcityName), "", false);
    KSettingIni::setsetting(kSettingsSection, "fullCityName", std::string_view(ffullCityName), "", false);
    KSettingIni::Savesetting();
}

void TkdWeatherData::LoadConfig() {
    if (kStrings::Trim(Name()).empty() || IsEditMode)
        return;
    // Reads only the shared settings file; values missing there keep the defaults passed in.
    flang = KSettingIni::getsetting(kSettingsSection, "lang", std::string_view(flang));
    FIsMetric = KSettingIni::getsetting(kSettingsSection, "IsMetric", true);
    // Goes through the setter, so turning auto location on here also refreshes unless the source
    // is still starting.
    SetIsAutoLocation(KSettingIni::getsetting(kSettingsSection, "IsAutoLocation", true));
    const int interval = KSettingIni::getsetting(kSettingsSection, "interval", kDefaultInterval);
    // A zero or negative interval is ignored and the current one kept.
    if (interval > 0)
        SetInterval(interval);
    // Through the setter, so the stored code is validated and this city's cached replies are
    // loaded.
    Setcitycode(KSettingIni::getsetting(kSettingsSection, "cityCode", ""));
    fcityName = KSettingIni::getsetting(kSettingsSection, "cityName", "");
    fdisplayCityName = KSettingIni::getsetting(kSettingsSection, "displayCityName", "");
    ffullCityName = KSettingIni::getsetting(kSettingsSection, "fullCityName", "");
    TkdAsynDataSource::LoadConfig();
}

// --- Publication

std::string TkdWeatherData::Temperature(std::string_view wholeCelsius) const {
    // The input is whole degrees Celsius as text; it is converted only when imperial units are
    // chosen.
    return FIsMetric ? std::string(wholeCelsius) : kStrings::ConventToFTxt(wholeCelsius);
}

std::string TkdWeatherData::WindSpeed(std::string_view wholeKmh) const {
    return FIsMetric ? std::string(wholeKmh) : kStrings::ConventWindSpeedToEnUnit(wholeKmh);
}

// The condition's own image, else one from the icon folder, else one of the program's.
std::string TkdWeatherData::IconImage(std::string_view number, bool isDay) const {
    // Example: a daytime "sun" icon with no sun image set and WeatherIconPath naming an existing
    // absolute folder gives "<folder>sun.png". Otherwise the resource folder's
    // Images/Weather/sun.png is used, and failing that the bare "sun.png".
    const std::string name = WeatherIcons::ConditionName(number, isDay);
    for (const ConditionName& row : kConditions)
        if (row.name == name && !m_images[IndexOf(row.condition)].empty())
            return m_images[IndexOf(row.condition)];
    if (!kStrings::Trim(FWeatherIconPath).empty()) {
        // A relative path is resolved through ia when present; the result is used only if it is
        // absolute and exists.
        std::string folder = ia ? ia->FullPath(FWeatherIconPath) : KPath::kfullPath(FWeatherIconPath);
        if (FileIO::IsAbsolutePath(folder) && FileIO::DirectoryExists(folder))
            return FileIO::WithTrailingDelimiter(folder) + name + ".png";
    }
    const std::string res = ia ? ia->GetResPath() : uCfg::ResPath;
    if (FileIO::IsAbsolutePath(res) && FileIO::DirectoryExists(res))
        return FileIO::WithTrailingDelimiter(res) + "Images" + FileIO::PathDelimiter() + "Weather" +
               FileIO::PathDelimiter() + name + ".png";
    return name + ".png";
}

void TkdWeatherData::PublishUnits() {
    // The units follow FIsMetric, so they always match the values published after a unit switch.
    SetLabel("cityName", fcityName);
    SetLabel("cityCode", FCitycode);
    SetLabel("fullCityName", ffullCityName);
    SetLabel("displayCityName", fdisplayCityName);
    SetLabel("TempUnit", FIsMetric ? "C" : "F");
    SetLabel("windSpeedUnit", FIsMetric ? "km/h" : "mph");
    SetLabel("PressureUnit", FIsMetric ? "mb" : "inHg");
    SetLabel("VisibilityUnit", FIsMetric ? "km" : "mi");
    // The last refresh time is shown as hour and minute, for example 9:05 as "09:05".
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(lastRefreshTime.time_since_epoch()).count();
    const KDateTime::DateParts at = KDateTime::DecodeDateTime(KDateTime::EpochDate2TDateTime(seconds));
    SetLabel("lastRefreshTime", TwoDigits(at.hour) + ":" + TwoDigits(at.minute));
}

void TkdWeatherData::PublishConditions() {
    const KJson::ParseResult parsed = KJson::Parse(strSK);
    // The reply must be a non-empty JSON array. A bad reply is cleared, so later updates skip it
    // and the labels are no longer saved, since saving needs both replies.
    if (!parsed.tree || !parsed.tree->is_array() || parsed.tree->empty()) {
        strSK.clear();
        KDebug::klog("Parse weather SK error:" + parsed.error);
        return;
    }
    // Only the first element of the array is read.
    const Json& sk = parsed.tree->front();
    SetLabel("curCityLink", getJsp(sk, "Link", ""));
    SetLabel("curPressure", getJspRound(sk, "Pressure.Metric.Value", "0"));
    SetLabel("curPressureImp", getJspRound(sk, "Pressure.Imperial.Value", "0"));
    SetLabel("curVisibility", getJspRound(sk, "Visibility.Metric.Value", "0"));
    SetLabel("curVisibilityImp", getJspRound(sk, "Visibility.Imperial.Value", "0"));
    SetLabel("curWindSpeed", WindSpeed(getJspRound(sk, "Wind.Metric.Value", "")));
    const std::string temp = Temperature(getJspRound(sk, "Temperature.Metric.Value", ""));
    SetLabel("curTemp", temp);
    // Parses the published temperature, which may already be converted, with 0 when it is not a
    // number.
    SetLabel("curTempCn", kStrings::NumbToTemp(kStrings::kstrtoint(temp, 0)));
    SetLabel("curTempWithUnit", temp + "\xC2\xB0" + (FIsMetric ? "C" : "F"));
    SetLabel("curRealFeel", Temperature(getJspRound(sk, "RealFeelTemperature.Metric.Value", "")));
    SetLabel("curHumidity", getJspRound(sk, "RelativeHumidity", ""));
    // A missing IsDayTime field counts as day.
    IsDayTime = getJsp(sk, "IsDayTime", "true") == "true";
    dayOrNight = IsDayTime ? "d" : "n";
    SetLabel("dayOrNight", dayOrNight);
    SetLabel("curWeatherText", getJsp(sk, "WeatherText", ""));
    const std::string icon = getJspRound(sk, "WeatherIcon", "0");
    SetLabel("curWeatherIconNum", icon);
    SetLabel("curWeatherIcon", WeatherIcons::DetailedIcon(icon));
    SetLabel("curSimpleWeatherIcon", WeatherIcons::CoarseIcon(icon, IsDayTime));
    // Also kept in FCurWeather, which FireConditionEvent matches against.
    FCurWeather = WeatherIcons::ConditionName(icon, IsDayTime);
    SetLabel("curWeatherIconName", FCurWeather);
    SetLabel("curWeatherIconPath", IconImage(icon, IsDayTime));
    SetLabel("curWeather", FCurWeather);
    SetLabel("curWindDirection", getJsp(sk, "Wind.Direction.Localized", ""));
    SetLabel("curWindDirectionEn", getJsp(sk, "Wind.Direction.English", ""));
    SetLabel("curWindDirectionDegree", getJsp(sk, "Wind.Direction.Degrees", "0"));
    SetLabel("curDewPoint", Temperature(getJspRound(sk, "DewPoint.Metric.Value", "")));
    SetLabel("curUVIndex", getJsp(sk, "UVIndex", ""));
    SetLabel("curUVText", getJsp(sk, "UVIndexText", ""));
    // The raw epoch text is passed on, with "0" when the field is missing.
    const std::string epoch = getJsp(sk, "EpochTime", "0");
    SetLabel("updateTime", KDateTime::EpochTime2TimeStr(epoch));
    SetLabel("updateEpochTime", epoch);
    SetLabel("updateMinutesAgo", KDateTime::EpochTime2MinutesAgoStr(epoch));
}

namespace {

// Seconds since 1970 as the reply gives them; 0 for anything that is not a whole number in range.
std::int64_t EpochOf(std::string_view text) {
    // Examples: "42" gives 42, while "12a", an empty string or a value too large for 64 bits gives
    // 0.
    const std::string trimmed = kStrings::Trim(text);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), seconds);
    return error == std::errc() && end == trimmed.data() + trimmed.size() ? seconds : 0;
}

// Day 5 gives "5", or "05" when padded.
std::string FormatDay(KDateTime::TDateTime d, bool padded) {
    const int day = KDateTime::DecodeDateTime(d).day;
    return padded ? TwoDigits(day) : std::to_string(day);
}

} // namespace

void TkdWeatherData::PublishForecast() {
    // An unparsable reply is cleared. A reply that parses but has no usable DailyForecasts is kept
    // and publishes nothing.
    const KJson::ParseResult parsed = KJson::Parse(strFC);
    if (!parsed.tree) {
        strFC.clear();
        KDebug::klog("Parse FC error:" + parsed.error);
        return;
    }
    const Json* days = KJson::FindMember(*parsed.tree, "DailyForecasts");
    if (!days || !days->is_array() || days->empty())
        return;
    // Today's date from the platform clock, floored to whole seconds, so it can be compared with
    // each forecast day's date.
    const auto today = static_cast<std::int64_t>(std::floor(KDateTime::CurrentPlatform().unixNow()));
    const double todayDate = KDateTime::EpochDate2TDate(today);
    // Day i comes from element i-1 and its labels end in i (date1, date2, ...). If the reply has
    // fewer days than kDays, the later days' labels keep their previous values.
    for (int i = 1; i <= kDays && static_cast<std::size_t>(i) <= days->size(); ++i) {
        const Json& day = (*days)[static_cast<std::size_t>(i - 1)];
        const std::string n = std::to_string(i);
        const auto label = [&](std::string_view name, std::string_view value) {
            SetLabel(std::string(name) + n, value);
        };
        const KDateTime::TDateTime d = KDateTime::EpochDate2TDateTime(EpochOf(getJsp(day, "EpochDate", "0")));
        const KDateTime::DateParts parts = KDateTime::DecodeDateTime(d);
        label("date", KDateTime::transLongDateTime2shortDate(getJsp(day, "Date", "")));
        label("rainprobability", getJsp(day, "Day.RainProbability", "0"));
        label("moonIcon", getJsp(day, "Moon.Age", "0"));
        label("moonPhaseDesc", getJsp(day, "Moon.Phase", ""));
        label("moonPhaseTxt", getJsp(day, "Moon.Phase", ""));
        // Compares whole dates only; the time of day is dropped by the floor.
        const bool isToday = std::floor(d) == todayDate;
        // Each field gives a label name: "Moon.Rise" gives moonRise, so day 2 publishes moonRise2.
        // For today the same value is also published without a number.
        for (const std::string_view time : {"Moon.Rise", "Moon.Set", "Sun.Rise", "Sun.Set"}) {
            const std::string name = time.starts_with("Moon")
                                         ? (time.ends_with("Rise") ? "moonRise" : "moonSet")
                                         : (time.ends_with("Rise") ? "sunRise" : "sunSet");
            const std::string value = KDateTime::transLongDate2HourMinTime(getJsp(day, time, ""));
            label(name, value);
            if (isToday)
                SetLabel(name, value);
        }
        label("week", KDateTime::getWeekInSystemByDate(d));
        label("weekShort", KDateTime::getShortWeekInSystemByDate(d));
        label("weekEn", KDateTime::getWeekEnByDate(d));
        label("weekEnShort", KDateTime::getWeekEnShortByDate(d));
        label("weekCn", KDateTime::getWeekCnByDate(d));
        label("month", TwoDigits(parts.month));
        label("monthText",
              DateTimeFormat::FormatDateTime("mmmm", DateTimeFormat::Decode(d), m_formatSettings));
        label("monthEn", KDateTime::getMonthEnByDate(d));
        label("monthEnShort", KDateTime::getMonthEnShortByDate(d));
        label("dayNumb", FormatDay(d, false));
        label("dayNumb0", FormatDay(d, true));
        label("dayText", TwoDigits(parts.month) + "-" + TwoDigits(parts.day));
        label("weatherText", getJsp(day, "Day.ShortPhrase", ""));
        label("weatherDesc", getJsp(day, "Day.LongPhrase", ""));
        const std::string icon = getJspRound(day, "Day.Icon", "0");
        label("weatherIconNum", icon);
        label("weatherIcon", WeatherIcons::DetailedIcon(icon));
        // Forecast icons always use the daytime variant.
        label("simpleWeatherIcon", WeatherIcons::CoarseIcon(icon, true));
        label("weatherIconPath", IconImage(icon, true));
        label("highTemp", Temperature(getJspRound(day, "Temperature.Maximum.Value", "")));
        label("lowTemp", Temperature(getJspRound(day, "Temperature.Minimum.Value", "")));
        label("highRealFeelTemp", Temperature(getJspRound(day, "RealFeelTemperature.Maximum.Value", "")));
        label("lowRealFeelTemp", Temperature(getJspRound(day, "RealFeelTemperature.Minimum.Value", "")));
        const std::string unit = FIsMetric ? "km/h" : "mph";
        const std::string wind = WindSpeed(getJspRound(day, "Day.Wind.Speed.Value", ""));
        label("windSpeed", wind);
        label("windSpeedWithUnit", wind + " " + unit);
        const std::string gust = WindSpeed(getJspRound(day, "Day.WindGust.Speed.Value", ""));
        label("windGustSpeed", gust);
        label("windGustSpeedWithUnit", gust + " " + unit);
        label("windGustDirection", getJsp(day, "Day.WindGust.Direction.Localized", ""));
        // Today's ultraviolet index, not the last day's.
        if (i == 1) {
            SetLabel("UVindex", getJsp(day, "AirAndPollen[5].Value", ""));
            SetLabel("UVText", getJsp(day, "AirAndPollen[5].Category", ""));
        }
    }
}

void TkdWeatherData::UpdateLabels() {
    // The base update runs first; nothing is published while the source is being freed.
    TkdAsynDataSource::UpdateLabels();
    if (isFreeing)
        return;
    PublishUnits();
    if (!strSK.empty())
        PublishConditions();
    if (!strFC.empty())
        PublishForecast();
    const std::string labels = LabelCacheName();
    // Checked after publishing, because a reply that failed to parse has just been cleared, and
    // such labels are not saved.
    if (!labels.empty() && !strSK.empty() && !strFC.empty())
        SaveLabels("", labels);
}

void TkdWeatherData::FireConditionEvent() {
    // FCurWeather is used first, and the published label when FCurWeather is blank. The first row
    // matching either spelling wins; its handler may be unset. A condition matching no row fires
    // nothing.
    std::string condition = kStrings::Trim(FCurWeather);
    if (condition.empty())
        condition = kStrings::Trim(GetLabel("curWeather"));
    for (const ConditionName& row : kConditions) {
        if (kStrings::eq(condition, row.event) || kStrings::eq(condition, row.name)) {
            if (const TNotifyEvent& event = OnWeather[IndexOf(row.condition)])
                event(*this);
            return;
        }
    }
}

void TkdWeatherData::UpdateFinished() {
    // The token is taken before the base call, so the condition event is skipped if the source was
    // destroyed during that call.
    const kit::AliveToken alive = token();
    TkdAsynDataSource::UpdateFinished();
    if (alive.isAlive())
        FireConditionEvent();
}

std::unique_ptr<uKdDataSource::TFmSettingPageBase> TkdWeatherData::InitSettingPage(bool) {
    // The flag is ignored; the page is given this source and the runtime's animations.
    return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageWeather>(this, Runtime().animations);
}

} // namespace uKdWeatherData
