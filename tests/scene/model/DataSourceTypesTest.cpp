// The data-source scene types: their models loaded from and saved to JSON, the update and weather
// actions they run, and the commands they pass to their sources.
#include "scene/model/DataSourceTypes.h"

#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using KJson::Json;

// A scene container with the scene types, recording the actions its objects run.
struct SourceScene {
    // Types are registered before the container is used, so make can create any of them.
    SourceScene() {
        scene::registerSceneTypes(types);
        // The container's onAction hook gets each action an object runs. Only the action's name is
        // kept, so tests compare plain sequences.
        container.onAction = [this](kit::meta::Object*, std::string_view action) {
            actions.emplace_back(action);
        };
    }

    // The source of that type, named, with its model loaded from the JSON text.
    std::unique_ptr<kit::meta::Object> make(std::string_view type, std::string_view name,
                                            std::string_view attrs) {
        // The registry creates the object with the runtime and with the container as its owner.
        // The object is then named through the data-source base, so the type must derive from
        // TkdDataSource or the reference dynamic_cast throws. Its model then loads the attributes.
        std::unique_ptr<kit::meta::Object> made = types.create(type, rt.runtime(), &container);
        dynamic_cast<uKdDataSource::TkdDataSource&>(*made).SetName(name);
        UKObject::KObjectOf(made.get())->LoadAttr(Json::parse(attrs));
        return made;
    }

    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    std::vector<std::string> actions;
};

// Writes the model's properties into a fresh object, as a scene save does.
Json saved(kit::meta::Object& made) {
    Json node = Json::object();
    UKObject::KObjectOf(&made)->SavePropertys(node);
    return node;
}

// 10800000 ms is three hours. A value equal to the weather's own default is left out when saving.
TEST(DataSourceTypesTest, WeatherWritesItsIntervalOnlyAwayFromThreeHours) {
    SourceScene scene;
    auto weather = scene.make("Weather", "w", R"({"interval": 10800000})");
    EXPECT_FALSE(saved(*weather).contains("interval")) << "three hours is the weather's own default";

    // 1000 ms is written here because the weather's default differs from it, even if other sources
    // take 1000 ms as theirs.
    auto everySecond = scene.make("WeatherData", "w2", R"({"interval": 1000})");
    EXPECT_EQ(saved(*everySecond)["interval"], 1000) << "the common default is not the weather's";
}

TEST(DataSourceTypesTest, ASourceWithoutEnabledStartsEnabled) {
    SourceScene scene;
    // The lower-case "enabled" member is read. The second source has none, so it stays enabled.
    auto off = scene.make("CPU", "off", R"({"enabled": false})");
    auto on = scene.make("CPU", "on", R"({"interval": 2000})");
    // Enabled and started are checked only after InitFinished, which starts an enabled source.
    UKObject::KObjectOf(off.get())->InitFinished();
    UKObject::KObjectOf(on.get())->InitFinished();

    EXPECT_FALSE(dynamic_cast<uKdDataSource::TkdDataSource&>(*off).GetEnabled());
    EXPECT_TRUE(dynamic_cast<uKdDataSource::TkdDataSource&>(*on).GetEnabled());
    EXPECT_TRUE(dynamic_cast<uKdDataSource::TkdDataSource&>(*on).Started())
        << "the model's InitFinished starts the source";
}

TEST(DataSourceTypesTest, OnDataUpdatedRunsItsActionOnEveryUpdateButNotInEditMode) {
    SourceScene scene;
    auto cpu =
        scene.make("CPU", "cpu", R"({"onDataUpdated": "blink", "onBeforeDataUpdate": " ", "interval": 500})");
    auto& source = dynamic_cast<uKdDataSource::TkdDataSource&>(*cpu);
    UKObject::KObjectOf(cpu.get())->InitFinished();
    // The first update runs soon after the start, giving one "blink" within 20 ms. The next 1000
    // ms at 500 ms each add two more, three in all.
    scene.rt.advance(20);
    EXPECT_EQ(scene.actions, (std::vector<std::string>{"blink"})) << "a blank action runs nothing";
    scene.rt.advance(1000);
    EXPECT_EQ(scene.actions, (std::vector<std::string>{"blink", "blink", "blink"}));

    // In edit mode a forced refresh runs no action, so the count stays at three.
    UKObject::KObjectOf(cpu.get())->IsEditMode = true;
    source.ForceRefresh();
    EXPECT_EQ(scene.actions.size(), 3u);
}

TEST(DataSourceTypesTest, WeatherConditionsRunTheirOwnActions) {
    SourceScene scene;
    // Event names are matched in any case. Snow has no action set, so its handler runs nothing.
    auto made = scene.make("Weather", "w", R"({"onWeatherRain": "umbrella", "ONWEATHERSUN": "hat"})");
    auto& weather = dynamic_cast<uKdWeatherData::TkdWeatherData&>(*made);
    // OnWeather is indexed by the condition's value, and each entry is called with the weather
    // object.
    weather.OnWeather[static_cast<std::size_t>(uKdWeatherData::TWeatherCondition::Rain)](weather);
    weather.OnWeather[static_cast<std::size_t>(uKdWeatherData::TWeatherCondition::Sun)](weather);
    weather.OnWeather[static_cast<std::size_t>(uKdWeatherData::TWeatherCondition::Snow)](weather);
    EXPECT_EQ(scene.actions, (std::vector<std::string>{"umbrella", "hat"}));

    // Each set event is written under its own camel-case spelling, and unset events are left out.
    const Json node = saved(*made);
    EXPECT_EQ(node["onWeatherRain"], "umbrella");
    EXPECT_EQ(node["onWeatherSun"], "hat") << "written under its own spelling";
    EXPECT_FALSE(node.contains("onWeatherSnow"));
}

TEST(DataSourceTypesTest, CommandsGoToTheSourceFirst) {
    SourceScene scene;
    auto drive = scene.make("Drive", "d", "{}");
    UKObject::KObjectBase& model = *UKObject::KObjectOf(drive.get());
    auto& source = dynamic_cast<uKdDataSource::TkdDataSource&>(*drive);
    source.InitFinished();

    // DoCmd tries the source's own words first. "Disable" is handled there, so the source is
    // disabled and the call returns true.
    EXPECT_TRUE(model.DoCmd(nullptr, "Disable", {}));
    EXPECT_FALSE(source.GetEnabled());
    // The command list offers "Start", but the source does not handle it, so DoCmd returns false.
    // The list shows what is offered, not what is accepted.
    EXPECT_FALSE(model.DoCmd(nullptr, "Start", {})) << "listed, but no word of the source's";
    // A word the source does not handle falls through to the base, which knows "script".
    EXPECT_TRUE(model.DoCmd(nullptr, "script", {})) << "the base's word";
    EXPECT_FALSE(model.IsAnimationCmd("UpdateData"));
    // The command and property lists are joined with CRLF, in the order shown.
    EXPECT_EQ(model.GetCmdList(), "Start\r\nStop\r\nUpdateData\r\nShowSetting\r\nOpen");
    EXPECT_EQ(model.GetPropList(), "Enabled\r\nInterval");
    EXPECT_EQ(model.Events, (std::vector<std::string>{"onBeforeDataUpdate", "onDataUpdated"}));
}

} // namespace
