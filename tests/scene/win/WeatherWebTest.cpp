// The weather source under Wine over real HTTP against the loopback weather API and IP echo
// (fixtures/services): what it asks, what it publishes, and that error statuses, other shapes,
// broken bodies and dropped connections never replace the cache, and that the city picked in its
// setting window is kept through a restart. That window with a city found by the search stays in
// test-output/weather-setting.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/Switch.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/sources/FmSettingPageWeather.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/uKdWeatherData.h"
#include "scene/win/SettingWindowPlacement.h"
#include "scene/win/WeatherWeb.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KSettingIni.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using uKdWeatherData::TkdWeatherData;
using Json = FakeServices::Json;

constexpr const char* kConditionsPath = "/currentconditions/v1/351409.json";
constexpr const char* kForecastPath = "/forecasts/v1/daily/15day/351409.json";

bool PumpUntil(kit::Dispatcher& dispatcher, const std::function<bool()>& done, int timeoutMs = 15000) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!done() && GetTickCount64() < until) {
        dispatcher.processPending();
        Sleep(5);
    }
    dispatcher.processPending();
    return done();
}

uKdWeatherData::TWeatherWeb LoopbackWeb() {
    return WeatherWeb::OverSites(FakeServices::SiteOrClosed("weather"),
                                 FakeServices::SiteOrClosed("service"));
}

class WeatherWebTest : public ::testing::Test {
protected:
    WeatherWebTest() {
        EXPECT_TRUE(FakeServices::Reset());
        KConfigIni::Initconfig(temp / "config.ini");
        KSettingIni::Initsetting(temp / "settings.ini");
        source.SetName("weather");
        source.setWeb(LoopbackWeb());
    }
    ~WeatherWebTest() override { KConfigIni::Closeconfig(); }

    void Refresh() {
        source.ForceRefresh();
        ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source.isRefreshing; }));
    }
    std::string Cached(const char* suffix) const {
        return FileIO::ReadBytes(temp / ("cache\\Weather\\351409" + std::string(suffix))).value_or("(none)");
    }

    TempFolder temp;
    scene::ManualSceneRuntime rt{0};
    CacheOwner owner{temp / "cache"};
    TkdWeatherData source{rt.runtime(), &owner};
};

TEST_F(WeatherWebTest, LocatesFetchesAndKeepsTheCacheThroughEveryKindOfFailure) {
    source.InitFinished();
    rt.advance(20);
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source.isRefreshing; }));
    EXPECT_EQ(source.GetLabel("fullCityName"), "United States,Washington,Seattle");
    EXPECT_EQ(source.GetLabel("curTemp"), "6");
    EXPECT_EQ(source.GetLabel("highTemp15"), "8");
    EXPECT_EQ(source.GetLabel("UVindex"), "3");
    for (const Json& request : FakeServices::Log()) {
        EXPECT_EQ(request.value("status", 0), 200) << request.dump();
        EXPECT_TRUE(request["problems"].empty()) << request.dump();
    }
    ASSERT_EQ(FakeServices::Requests("/currentconditions/").size(), 1u);
    const std::string goodConditions = Cached("_sk.~tmp");
    const std::string goodForecast = Cached("_fc.~tmp");
    ASSERT_NE(goodConditions.find("Mostly cloudy"), std::string::npos);

    const Json failures[] = {
        {{"status", 500}, {"body", R"([{"Temperature":{"Metric":{"Value":99}}}])"}},
        {{"status", 404}},
        {{"body", R"({"Code":"ServiceUnavailable"})"}},
        {{"invalid-json", true}},
        {{"empty", true}},
        {{"drop", true}},
    };
    for (const Json& failure : failures) {
        SCOPED_TRACE(failure.dump());
        ASSERT_TRUE(FakeServices::AddRule("weather", kConditionsPath, {failure}));
        ASSERT_TRUE(FakeServices::AddRule("weather", kForecastPath, {failure}));
        source.SetLabel("curTemp", "stale");
        Refresh();
        EXPECT_EQ(Cached("_sk.~tmp"), goodConditions);
        EXPECT_EQ(Cached("_fc.~tmp"), goodForecast);
        EXPECT_EQ(source.GetLabel("curTemp"), "6") << "the cached reply is published";
    }
}

TEST_F(WeatherWebTest, AHostileAddressFromTheEchoIsNeverSent) {
    ASSERT_TRUE(FakeServices::AddRule("service", "/weather/ip.php", {{{"body", "203.0.113.7&q=evil"}}}));
    source.InitFinished();
    rt.advance(20);
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return !source.isRefreshing; }));
    EXPECT_TRUE(FakeServices::Requests("/locations/").empty());
    EXPECT_EQ(source.GetLabel("cityName"), "BeiJing");
    EXPECT_EQ(source.citycode(), "");
}

// The address echo locates another city than the one the user then picks in the setting window;
// after a restart (the stores read back from their files, a new source of the same name) the
// picked city is the one fetched, and nothing is located.
TEST(WeatherSettingWindow, TheCityPickedBySearchIsSavedAndKeptAfterARestart) {
    ASSERT_TRUE(FakeServices::Reset());
    ASSERT_TRUE(FakeServices::AddRule(
        "weather", "/locations/v1/cities/ipaddress.json",
        {{{"body", R"({"Key":"350473","LocalizedName":"Portland","Country":{"LocalizedName":"United States"},)"
                   R"("AdministrativeArea":{"LocalizedName":"Oregon"}})"}}},
        true));
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder temp;
    KConfigIni::Initconfig(temp / "config.ini");
    KSettingIni::Initsetting(temp / "settings.ini");
    kit::AnimationDriver animations(program->timers(), program->clock());
    scene::SceneRuntimeOwner owner(program->clock(), program->timers(), program->dispatcher(), animations);
    scene::win::FormWindowSettingPlacement placement;
    const uKdDataSource::SettingWindowServices services{program->services(), program->dialogs(), placement};
    owner.runtime().settingWindows = &services;
    CacheOwner host(temp / "cache");
    {
        TkdWeatherData source(owner.runtime(), &host);
        source.SetName("weather");
        source.setWeb(LoopbackWeb());
        source.InitFinished();
        ASSERT_TRUE(PumpUntil(program->dispatcher(), [&] { return source.GetLabel("curTemp") == "6"; }));
        EXPECT_EQ(source.GetLabel("cityName"), "Portland");
        ASSERT_TRUE(source.Cmd("ShowSetting"));
        ASSERT_NE(source.FrmSetting(), nullptr);
        kit::Form& form = source.FrmSetting()->form();
        auto* page = dynamic_cast<uKdWeatherData::TFmSettingPageWeather*>(source.FrmSetting()->Page());
        ASSERT_NE(page, nullptr);
        page->swAutolocation->setChecked(false);
        page->edtSearch->setText("Seattle");
        page->Search();
        ASSERT_TRUE(PumpUntil(program->dispatcher(), [&] { return page->lboxCity->count() == 1; }));
        const auto searches = FakeServices::Requests("/locations/v1/cities/autocomplete.json");
        ASSERT_EQ(searches.size(), 1u);
        EXPECT_TRUE(searches[0]["problems"].empty()) << searches[0].dump();
        program->dispatcher().waitPumping(300);
        kit::win32::FormWindow::of(form).paintNow();

        const kit::Rect client = form.clientRect();
        Win::DibSurface shot(client.width(), client.height());
        ASSERT_TRUE(shot.captureScreen(client.left, client.top));
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(shot.savePng("test-output/weather-setting.png"));

        dynamic_cast<kit::Button&>(*form.root().findDescendant("btOK")).activate();
        program->dispatcher().waitPumping(200);
        EXPECT_EQ(source.FrmSetting(), nullptr);
        ASSERT_TRUE(PumpUntil(program->dispatcher(), [&] { return !source.isRefreshing; }));
    }
    const std::string settings = FileIO::ReadBytes(temp / "settings.ini").value_or("");
    EXPECT_NE(settings.find("IsAutoLocation=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("cityCode=351409"), std::string::npos) << settings;

    KConfigIni::Closeconfig();
    KConfigIni::Initconfig(temp / "config.ini");
    KSettingIni::Initsetting(temp / "settings.ini");
    const int since = static_cast<int>(FakeServices::Log().size());
    const auto fetchedSinceRestart = [since] {
        for (const Json& request : FakeServices::Log(since))
            if (request.value("path", "").starts_with("/forecasts/"))
                return true;
        return false;
    };
    {
        TkdWeatherData source(owner.runtime(), &host);
        source.SetName("weather");
        source.setWeb(LoopbackWeb());
        source.InitFinished();
        EXPECT_FALSE(source.IsAutoLocation());
        EXPECT_EQ(source.citycode(), "351409");
        EXPECT_EQ(source.cityName(), "Seattle");
        ASSERT_TRUE(PumpUntil(program->dispatcher(), fetchedSinceRestart));
        ASSERT_TRUE(PumpUntil(program->dispatcher(), [&] { return !source.isRefreshing; }));
        EXPECT_EQ(source.GetLabel("cityName"), "Seattle");
        EXPECT_EQ(source.GetLabel("curTemp"), "6");
    }
    for (const Json& request : FakeServices::Log(since)) {
        const std::string path = request.value("path", "");
        EXPECT_FALSE(path == "/weather/ip.php" || path.starts_with("/locations/")) << "located again: " << path;
        if (path.starts_with("/currentconditions/")) {
            EXPECT_EQ(path, kConditionsPath);
        }
    }
    KConfigIni::Closeconfig();
}

} // namespace
