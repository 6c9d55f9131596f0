// Scene files through the scene objects: every registered type loads its members through its model
// and is written back as it was read, the scene's actions run on their targets, the models bind
// themselves to the scene's sources (the host's own binding stands aside), and the window scale
// reaches every model while the file keeps the design values.
#include "scene/host/SceneFile.h"

#include "scene/elements/uKdText.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/model/KControlBase.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KJson.h"
#include "tests/scene/host/SceneHostTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KJson::Json;

struct SceneModelFileTest : ::testing::Test {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;

    SceneModelFileTest() {
        scene::registerSceneTypes(types);
        types.add<scenetest::TestClock>("Clock"); // publishes "clock.time" = "12:00" at each refresh
        container.setFolders({.scene = "C:\\theme\\"});
    }

    SceneFile::LoadResult load(const Json& scene) { return SceneFile::LoadText(container, types, scene.dump()); }

    kit::Control* element(const char* name) { return dynamic_cast<kit::Control*>(container.GetDSbyName(name)); }
};

// prefix + the number (GCC 12 warns wrongly of "o" + std::to_string(i) inlined).
std::string numbered(const char* prefix, int number) {
    std::string text(prefix);
    return text.append(std::to_string(number));
}

// A scene holding one object of every registered type, each with a few attributes of its own.
Json everyTypeScene(const scene::SceneTypeRegistry& types, scene::SceneRuntime& runtime,
                    scene::SceneContainer& owner) {
    Json children = Json::array();
    Json layer = {{"type", "Layer"}, {"name", "holder"}, {"x", 4}, {"y", 6}, {"width", 300}, {"height", 200},
                  {"children", Json::array()}};
    int i = 0;
    for (const auto& entry : types.entries()) {
        if (entry.name == "Clock")
            continue;
        const auto made = types.create(entry.name, runtime, &owner);
        const std::string name = numbered("o", i++);
        Json node = {{"type", entry.name}, {"name", name}};
        if (dynamic_cast<kit::Control*>(made.get())) {
            node["x"] = 10 + i;
            node["y"] = 20;
            if (entry.name != "Sprite") { // a pet takes the size of its skin
                node["width"] = 40;
                node["height"] = 30;
            }
            if (UKObject::KObjectOf(made.get())) // the pager has no events
                node["onClick"] = "hideAll";
            layer["children"].push_back(node);
        } else {
            // Nothing here answers a weather or system query; a shortcut has no timer to stop.
            if (entry.name != "Shortcut")
                node["enabled"] = false;
            children.push_back(node);
        }
    }
    children.push_back(layer);
    return {{"width", 320},
            {"height", 240},
            {"background", "10,20,30,255"},
            {"actions", {{"hideAll", {{"commands", {{{"cmd", "hide"}, {"target", "o2"}}}}}}}},
            {"children", children}};
}

// Every member the file wrote is in the saved node, with its value (numbers compared as numbers).
void expectWrittenBack(const Json& original, const Json& saved, const std::string& where) {
    ASSERT_TRUE(saved.is_object()) << where;
    for (const auto& [key, value] : original.items()) {
        const Json* kept = KJson::FindMember(saved, key);
        ASSERT_TRUE(kept) << where << ": " << key << " is gone from " << saved.dump();
        if (key == "children") {
            ASSERT_EQ(kept->size(), value.size()) << where;
            for (std::size_t i = 0; i < value.size(); ++i)
                expectWrittenBack(value[i], (*kept)[i], where + "." + value[i].value("name", ""));
        } else if (value.is_number()) {
            EXPECT_DOUBLE_EQ(KJson::getJs(saved, key, -1.0f), value.get<double>()) << where << ": " << key;
        } else if (key != "actions") {
            EXPECT_EQ(*kept, value) << where << ": " << key;
        }
    }
}

TEST_F(SceneModelFileTest, EveryTypeIsWrittenBackAsItWasRead) {
    const Json original = everyTypeScene(types, rt.runtime(), container);
    const SceneFile::LoadResult loaded = load(original);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();

    const Json saved = SceneFile::SaveTree(container);
    expectWrittenBack(original, saved, "scene");
    EXPECT_EQ(saved["actions"], original["actions"]);
    // Loading what was saved and saving again gives the same file.
    ASSERT_TRUE(load(saved));
    EXPECT_EQ(SceneFile::SaveTree(container), saved);
}

TEST_F(SceneModelFileTest, ASavedSceneDiffersOnlyInWhatChanged) {
    const Json original = everyTypeScene(types, rt.runtime(), container);
    ASSERT_TRUE(load(original));
    const Json before = SceneFile::SaveTree(container);
    UKIntf::IKCMDIntf* target = container.GetCmdIntfByName("o3");
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->DoCmd(nullptr, "move", {{"mode", "inc_move"}, {"x", "25"}, {"duration", "0"}}));

    Json after = SceneFile::SaveTree(container);
    Json& moved = after["children"].back()["children"][3];
    ASSERT_EQ(moved["name"], "o3");
    EXPECT_DOUBLE_EQ(KJson::getJs(moved, "x", 0.0f), KJson::getJs(before["children"].back()["children"][3], "x", 0.0f) + 25);
    moved["x"] = before["children"].back()["children"][3]["x"];
    EXPECT_EQ(after, before);
}

TEST_F(SceneModelFileTest, AClickRunsItsActionOnTheTargetsAtOnceOrDelayed) {
    ASSERT_TRUE(load({{"width", 100},
                      {"height", 100},
                      {"actions",
                       {{"tidy",
                         {{"commands",
                           {{{"cmd", "hide"}, {"target", "first"}},
                            {{"cmd", "hide"}, {"target", "nobody"}},
                            {{"cmd", "hide"}, {"target", "second"}, {"delay", "0.5"}},
                            {{"cmd", "hide"}, {"target", "third"}, {"enabled", false}}}}}}}},
                      {"children",
                       {{{"type", "Layer"}, {"name", "button"}, {"width", 20}, {"height", 20}, {"onClick", "tidy"}},
                        {{"type", "Layer"}, {"name", "first"}},
                        {{"type", "Layer"}, {"name", "second"}},
                        {{"type", "Layer"}, {"name", "third"}}}}}));
    std::vector<std::string> told;
    container.onAction = [&](kit::meta::Object*, std::string_view action) { told.emplace_back(action); };

    auto* button = dynamic_cast<UKObject::KControlBase*>(UKObject::KObjectOf(element("button")));
    ASSERT_TRUE(button);
    button->DoOnConClick(*element("button"));
    EXPECT_EQ(told, std::vector<std::string>{"tidy"});
    EXPECT_FALSE(element("first")->isVisible());
    EXPECT_TRUE(element("second")->isVisible());
    EXPECT_TRUE(element("third")->isVisible());
    rt.advance(600);
    EXPECT_FALSE(element("second")->isVisible());
    EXPECT_TRUE(element("third")->isVisible());
}

// A bad scene loads the rest: an unknown type is passed over and kept, a value of the wrong kind
// leaves its property as it was, and a command for an object not in the scene is kept but runs
// nowhere, each said in a warning.
TEST_F(SceneModelFileTest, ABadSceneLoadsTheRest) {
    const Json scene = {
        {"width", 100},
        {"height", 40},
        {"actions", {{"go", {{"commands", {{{"cmd", "show"}, {"target", "ghost"}}, {{"cmd", "hide"}, {"target", "here"}}}}}},
                     {"bad", 3}}},
        {"children",
         {{{"type", "Gauge"}, {"name", "ghost"}},
          {{"type", "Text"}, {"name", "here"}, {"width", "wide"}, {"height", 20}, {"text", "kept"}}}}};
    const SceneFile::LoadResult loaded = load(scene);
    ASSERT_TRUE(loaded) << loaded.error;
    ASSERT_EQ(loaded.warnings.size(), 3u);
    EXPECT_NE(loaded.warnings[0].find("the action \"bad\" is not a JSON object"), std::string::npos);
    EXPECT_NE(loaded.warnings[1].find("children[0] (\"Gauge\"): no scene type is called"), std::string::npos);
    EXPECT_NE(loaded.warnings[2].find("\"ghost\", which is not in the scene"), std::string::npos);

    auto* here = dynamic_cast<uKdText::TkdText*>(element("here"));
    ASSERT_TRUE(here);
    EXPECT_EQ(here->text(), "kept");
    EXPECT_FLOAT_EQ(here->height(), 20);
    EXPECT_FLOAT_EQ(here->width(), uKdText::TkdText().width()) << "\"wide\" is no width";
    container.DoAction(nullptr, "go"); // the command for "ghost" runs nowhere; the next still runs
    EXPECT_FALSE(here->isVisible());

    const Json saved = SceneFile::SaveTree(container);
    EXPECT_EQ(saved["actions"]["go"]["commands"][0]["target"], "ghost");
    EXPECT_EQ(saved["children"][0], scene["children"][0]);
}

// A source written after the text bound to it: the text's model binds to it as it loads, the host
// binds nothing itself, and the file keeps the template.
TEST_F(SceneModelFileTest, AModelBindsItselfToASourceWrittenAfterIt) {
    ASSERT_TRUE(load({{"width", 100},
                      {"height", 40},
                      {"children",
                       {{{"type", "Text"}, {"name", "caption"}, {"text", "at ${clock.time}"}},
                        {{"type", "Clock"}, {"name", "clock"}, {"Interval", 100}}}}}));
    auto* caption = dynamic_cast<uKdText::TkdText*>(element("caption"));
    ASSERT_TRUE(caption);
    rt.advance(120);
    EXPECT_EQ(caption->text(), "at 12:00");
    EXPECT_TRUE(container.bindings().empty()) << "the host bound a property a model binds";
    EXPECT_EQ(UKObject::KObjectOf(caption)->BoundSourceCount(), 1u);
    EXPECT_EQ(SceneFile::SaveTree(container)["children"][0]["text"], "at ${clock.time}");
}

TEST_F(SceneModelFileTest, TheWindowScaleReachesEveryModelAndTheFileKeepsTheDesign) {
    container.setWinScale(1.5f);
    ASSERT_TRUE(load({{"width", 200},
                      {"height", 200},
                      {"children",
                       {{{"type", "Layer"},
                         {"name", "outer"},
                         {"width", 100},
                         {"height", 40},
                         {"children", {{{"type", "Layer"}, {"name", "inner"}, {"width", 20}, {"height", 10}}}}}}}}));
    EXPECT_FLOAT_EQ(container.width(), 300) << "the scene's own size scales too";
    EXPECT_FLOAT_EQ(element("outer")->width(), 150);
    EXPECT_FLOAT_EQ(element("inner")->width(), 30);
    const Json saved = SceneFile::SaveTree(container);
    EXPECT_DOUBLE_EQ(KJson::getJs(saved["children"][0], "width", 0.0f), 100);
    EXPECT_DOUBLE_EQ(KJson::getJs(saved["children"][0]["children"][0], "width", 0.0f), 20);
    EXPECT_DOUBLE_EQ(saved.value("width", 0.0), 200);
    container.setWinScale(1);
    EXPECT_FLOAT_EQ(element("inner")->width(), 20);
    EXPECT_FLOAT_EQ(container.width(), 200);
}

// The scene's own settings are applied after the attributes, as stored settings would be, and
// written back as they were.
TEST_F(SceneModelFileTest, SettingsOverrideTheAttributesAndAreKept) {
    const Json scene = {{"width", 100},
                        {"height", 40},
                        {"settings", {{"caption", {{"text", "from the settings"}}}}},
                        {"children", {{{"type", "Text"}, {"name", "caption"}, {"text", "from the file"}}}}};
    ASSERT_TRUE(load(scene));
    EXPECT_EQ(dynamic_cast<uKdText::TkdText*>(element("caption"))->text(), "from the settings");
    EXPECT_EQ(SceneFile::SaveTree(container)["settings"], scene["settings"]);
}

// The data sources' models finish: a source loaded without "enabled" starts, one loaded disabled
// does not.
TEST_F(SceneModelFileTest, ASourceStartsUnlessTheFileDisablesIt) {
    std::vector<std::string> started;
    const SceneFile::BeforeStart beforeStart = [&](uKdDataSource::TkdDataSource& source) {
        started.push_back(source.Name());
    };
    ASSERT_TRUE(SceneFile::LoadText(container, types, R"({"width": 10, "height": 10, "children": [
        {"type": "Time", "name": "on"}, {"type": "Time", "name": "off", "enabled": false}]})", beforeStart));
    EXPECT_EQ(started, (std::vector<std::string>{"on", "off"}));
    EXPECT_TRUE(dynamic_cast<uKdDataSource::TkdDataSource*>(container.GetDSbyName("on"))->GetEnabled());
    EXPECT_FALSE(dynamic_cast<uKdDataSource::TkdDataSource*>(container.GetDSbyName("off"))->GetEnabled());
    rt.advance(1100);
    EXPECT_FALSE(container.GetLabel("on.Hour").empty());
    EXPECT_TRUE(container.GetLabel("off.Hour").empty());
}

} // namespace
