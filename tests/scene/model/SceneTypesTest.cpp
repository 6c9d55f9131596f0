// The 32 scene types by name: each makes its element with its model, whose JSON attributes load
// and save back with defaults left out and bindings kept as their templates.
#include "scene/host/SceneTypes.h"

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdAnimateImage.h"
#include "scene/elements/uKdSwimLayer.h"
#include "scene/host/SceneContainer.h"
#include "scene/model/KDataSourceBase.h"
#include "scene/model/KRectangleBase.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using KJson::Json;

// Fixture for one scene: the container takes rt's runtime, so rt must be declared first, as
// members are built in declaration order, and the constructor registers every type into types. The
// scene folder ends in a backslash and no theme data folder is set.
struct TypeScene {
    TypeScene() {
        scene::registerSceneTypes(types);
        container.setFolders({.scene = "C:\\theme\\"});
    }

    // The type, named "obj", its model loaded from the attributes and shown at the window scale.
    std::unique_ptr<kit::meta::Object> make(std::string_view type, const Json& attrs, float winScale = 1) {
        // A name the registry does not know, such as " Text", gives null. A type without a model,
        // such as KViewPager, gives an element and no model, so the guard returns it with nothing
        // loaded. The scale is set after the attributes, so loaded values are design values that
        // the scale then enlarges.
        std::unique_ptr<kit::meta::Object> made = types.create(type, rt.runtime(), &container);
        if (UKObject::KObjectBase* model = UKObject::KObjectOf(made.get())) {
            model->SetElementName("obj");
            model->LoadAttr(attrs);
            model->SetWinScale(winScale);
        }
        return made;
    }

    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
};

// Writes the model's properties into a fresh JSON object, the same way a scene would be saved. The
// element must have a model, because KObjectOf's result is used without a check.
Json saved(kit::meta::Object& made) {
    Json node = Json::object();
    UKObject::KObjectOf(&made)->SavePropertys(node);
    return node;
}

// Numbers written as JSON texts ("14") and as numbers (14) read the same.
std::string text(const Json& value) {
    // For example, the saved width "80" and the loaded width 80 give the same text, so a round
    // trip compares equal whichever form each side used.
    return KJson::ValueText(value);
}

// The registry lists its 19 visual types, then KViewPager, then its 12 data sources, which makes
// 32 in all. Each visual type has a KRectangleBase model, each source has a KDataSourceBase model,
// and KViewPager has none.
TEST(SceneTypesTest, AllNamesInTheirOrderEachWithItsKindOfModel) {
    TypeScene scene;
    const std::vector<std::string_view> visual = {
        "Layer",    "Layer3D",         "Text",        "Image",  "GIF",        "AnimateImage", "SwimLayer",
        "Sprite",   "Visualizer",      "ProgressBar", "Circle", "Pie",        "Button",       "FileListbox",
        "SizeGrip", "ShortcutListbox", "Dock",        "Memo",   "DesktopIcon"};
    const std::vector<std::string_view> sources = {"Time",     "DateTimeData",   "WeatherData", "Weather",
                                                   "Shortcut", "SysInfo",        "CPU",         "RAM",
                                                   "Battery",  "VisualizerData", "Drive",       "RecycleBin"};
    // The expected order is the registration order, with KViewPager placed between the last visual
    // type and the first source.
    std::vector<std::string_view> expected = visual;
    expected.push_back("KViewPager");
    expected.insert(expected.end(), sources.begin(), sources.end());

    std::vector<std::string_view> registered;
    for (const auto& entry : scene.types.entries())
        registered.push_back(entry.name);
    EXPECT_EQ(registered, expected);

    for (std::string_view name : visual) {
        auto made = scene.types.create(name, scene.rt.runtime(), &scene.container);
        UKObject::KObjectBase* model = UKObject::KObjectOf(made.get());
        EXPECT_NE(dynamic_cast<UKObject::KRectangleBase*>(model), nullptr) << name;
        // The model's obj points back to the element that create returned, so the model and the
        // element are one pair.
        EXPECT_EQ(model->obj, made.get()) << name << ": the model describes its own element";
    }
    for (std::string_view name : sources)
        EXPECT_NE(dynamic_cast<UKObject::KDataSourceBase*>(UKObject::KObjectOf(
                      scene.types.create(name, scene.rt.runtime(), &scene.container).get())),
                  nullptr)
            << name;
    // KViewPager is still created, since types.create is only wrapped in KObjectOf here; what it
    // lacks is a model.
    EXPECT_EQ(
        UKObject::KObjectOf(scene.types.create("KViewPager", scene.rt.runtime(), &scene.container).get()),
        nullptr);
    // Name lookup ignores case, so "tEXT" finds Text, but it does not trim spaces, so " Text"
    // finds nothing.
    EXPECT_NE(scene.types.create("tEXT", scene.rt.runtime(), &scene.container), nullptr) << "any case";
    EXPECT_EQ(scene.types.create(" Text", scene.rt.runtime(), &scene.container), nullptr) << "untrimmed";
}

// One row per type. The attrs are loaded and must all save back, and the elided keys must be
// absent from what is saved.
struct RoundTrip {
    std::string_view type;
    std::string_view attrs;               // the type's own keys at values other than their defaults
    std::vector<std::string_view> elided; // keys whose default the type left out
};

// Every attribute comes back as it went in, also when shown larger (every key that follows the
// window scale is among them); keys at their defaults stay out.
TEST(SceneTypesTest, EachTypeSavesWhatItLoadedAtAnyWindowScale) {
    // Sprite appears twice. With no skin it has no size of its own, so a width and height that
    // were never given stay out of the save. With a size given, both keys save back.
    const std::vector<RoundTrip> table = {
        {"Layer", R"({"x": 12, "y": 7, "width": 30, "height": 20, "opacity": "0.5"})", {"onClick", "rotateAngle"}},
        {"Layer3D", R"({"RotationAngleX": 30, "Z_axis": 5})", {"RotationAngleY", "RotationAngleZ"}},
        {"Text",
         R"({"text": "Hi", "fontSize": 14, "fontColor": "255,0,0,255", "hAlign": 1, "wordWrap": false,
             "upperCase": true, "subStringLength": 3})",
         {"trimming", "subStringBegin"}},
        {"Image", R"({"src": "pics\\a.png", "wrapMode": 4, "hAlign": 1, "vAlign": 2})", {"overlaySrc"}},
        {"GIF", R"({"src": "dots.gif", "wrapMode": 3})", {"hAlign", "vAlign"}},
        {"AnimateImage",
         R"({"frameCount": 4, "interval": 80, "loopCount": 2, "inverse": true})",
         {"frameIndex", "style"}},
        {"SwimLayer",
         R"({"speed": 5, "topLimit": 10, "onSwimToLeft": "turned", "keepInRange": true})",
         {"onSwimToRight"}},
        {"Sprite", R"({"speed": 3, "onSwimToRight": "r", "width": 40, "height": 30})", {"onSwimToLeft", "folder"}},
        {"Sprite", R"({"speed": 3})", {"width", "height"}}, // without a skin it shows no size of its own
        {"Visualizer",
         R"({"style": 2, "lineSize": 4, "dotSize": 3, "itemCount": 24, "itemStrokeColor": "1,2,3,255"})",
         {"itemStrokeDash"}},
        {"ProgressBar",
         R"({"percent": 45, "back_color": "10,20,30,255", "front_kind": 2, "front_gradient.startColor": "1,2,3,255",
             "cornerXRadius": 4, "cornerYRadius": 6})",
         {"frontSrc", "backSrc"}},
        {"Circle",
         R"({"percent": 30, "size": 8, "color": "1,2,3,4", "back_gradient.stopColor": "9,9,9,255",
             "back_thickness": 8, "front_thickness": 8})",
         {}},
        {"Pie",
         R"({"percent": 25, "startAngle": 0, "frontColor": "255,0,0,255", "borderLineSize": 1})",
         {"backColor", "borderLineColor"}},
        {"Button", R"({"hoverOpacity": 0.5, "allowDragSkin": true})", {"pressDownOpacity", "pressDownSrc"}},
        {"FileListbox", R"({"itemWidth": 64, "itemHeight": 90, "displayPreview": true})", {}},
        {"SizeGrip", R"({"allowDragSkin": false})", {}},
        {"ShortcutListbox", R"({"itemWidth": 72})", {"itemHeight"}},
        {"Dock", R"({"IconSize": 48})", {}},
        {"Memo",
         R"({"text": "line", "fontSize": 16, "fontColor": "0,0,255,255", "vAlign": 0})",
         {"hAlign", "trimming"}},
        {"DesktopIcon",
         R"({"title": "Docs", "showcmd": 3, "titleWidth": 120, "titleHeight": 30, "titleOffsetY": 8,
             "titleFontSize": 14, "isShowTitle": false})",
         {"param", "hotKey", "titleOffsetX"}},
        {"Time",
         R"({"is12hr": true, "offsetDay": 2, "onDataUpdated": "tick"})",
         {"timeZoneName", "prefixZeroStyle"}},
        {"DateTimeData", R"({"timeZoneName": "Paris", "DST": true})", {"offsetDay"}},
        {"WeatherData",
         R"({"isMetric": false, "sun": "s.png", "onWeatherRain": "rain"})",
         {"interval", "fog"}},
        {"Weather", R"({"interval": 1000})", {"onWeatherSun"}},
        {"Shortcut", R"({"Title": "Notes", "showcmd": 3, "path": "notepad", "enabled": false})",
         {"param", "hotKey"}},
        {"SysInfo", R"({"interval": 2000})", {"onDataUpdated"}},
        {"CPU", R"({"enabled": false})", {"interval"}},
        {"RAM", R"({"autoCreateSettingPage": false})", {"onBeforeDataUpdate"}},
        {"Battery", R"({"interval": 5000})", {}},
        {"VisualizerData", R"({"interval": 40, "itemCount": 12})", {}},
        {"Drive", R"({"Letter": "D"})", {}},
        {"RecycleBin", R"({"onBeforeDataUpdate": "pre"})", {"onDataUpdated"}},
    };
    // Every row runs at scale 1 and at 1.5. The saved values must match the loaded ones at both,
    // which shows that keys following the window scale are saved unscaled.
    for (const float winScale : {1.0f, 1.5f}) {
        for (const RoundTrip& row : table) {
            SCOPED_TRACE(std::string(row.type) + " at " + std::to_string(winScale));
            // A fresh scene for each row means no element, binding or runtime state carries over
            // from one row to the next.
            TypeScene scene;
            const Json attrs = Json::parse(row.attrs);
            auto made = scene.make(row.type, attrs, winScale);
            const Json node = saved(*made);
            EXPECT_EQ(text(node["name"]), "obj");
            // Every key that was loaded must be present in the save, with equal text after
            // ValueText.
            for (const auto& [key, value] : attrs.items()) {
                ASSERT_TRUE(node.contains(key)) << key << " in " << node.dump();
                EXPECT_EQ(text(node[key]), text(value)) << key;
            }
            // The Battery, SysInfo and other source rows without "enabled" still save it as true.
            // Rows such as CPU, which load "enabled": false, are checked by the loop above
            // instead.
            if (dynamic_cast<UKObject::KDataSourceBase*>(UKObject::KObjectOf(made.get())) &&
                !attrs.contains("enabled")) {
                EXPECT_EQ(node["enabled"], true) << "a source loaded without \"enabled\" starts enabled";
            }
            for (std::string_view key : row.elided)
                EXPECT_FALSE(node.contains(key)) << key << " in " << node.dump();
        }
    }
}

// A bound attribute is written back as its template, not as the value it shows.
TEST(SceneTypesTest, BoundAttributesAreSavedAsTheirTemplates) {
    // Pairs of type and attribute key. Each one is loaded as the binding template
    // "${clock.Second}", and the template text itself must come back from the save, not the value
    // it shows.
    const std::vector<std::pair<std::string_view, std::string_view>> bound = {
        {"Text", "text"},           {"Image", "src"},   {"GIF", "src"},
        {"Button", "src"},          {"Pie", "percent"}, {"Circle", "size"},
        {"ProgressBar", "percent"}, {"Memo", "text"},   {"AnimateImage", "src"},
    };
    for (const auto& [type, key] : bound) {
        SCOPED_TRACE(type);
        TypeScene scene;
        Json attrs = Json::object();
        attrs[std::string(key)] = "${clock.Second}";
        auto made = scene.make(type, attrs);
        EXPECT_EQ(saved(*made)[std::string(key)], "${clock.Second}");
    }
}

// A swimming layer's speed, a frame animation's frame and a spinning element's angle change as they
// run: the scene keeps the ones it was designed with, and what commands changed.
TEST(SceneTypesTest, WhatAnElementChangesAsItRunsIsNotSaved) {
    TypeScene scene;
    // The layer starts at 30 degrees and turns by 5 on each 50 ms tick. Advancing 120 ms lets the
    // timer fire, so the element's angle moves away from 30 while the saved angle stays at 30.
    auto spinner = scene.make("Layer", Json::parse(R"({"rotateAngle": 30, "rotateAnimateEnabled": true,
                                                       "rotateAnimateInterval": 50, "rotateAnimateIncrement": 5})"));
    scene.rt.advance(120);
    ASSERT_NE(dynamic_cast<kit::Control&>(*spinner).rotationAngle(), 30) << "the layer has turned";
    EXPECT_EQ(text(saved(*spinner)["rotateAngle"]), "30");
    UKObject::KObjectBase& spinning = *UKObject::KObjectOf(spinner.get());
    // A command turn of 15 is added to the designed 30, so 45 is kept as the saved angle. This
    // differs from the timer's turning, which is not kept.
    spinning.DoCmd(nullptr, "rotation", {{"angle", "15"}, {"duration", "0"}});
    EXPECT_EQ(text(saved(*spinner)["rotateAngle"]), "45") << "a turn by command is kept";
    // With addUp false the angle 90 replaces the current one. The advance that follows lets the
    // animation run on, yet 90 is still what is saved.
    spinning.DoCmd(nullptr, "rotation", {{"angle", "90"}, {"addUp", "false"}, {"duration", "0"}});
    scene.rt.advance(120);
    EXPECT_EQ(text(saved(*spinner)["rotateAngle"]), "90") << "an angle given outright is kept";

    auto swimmer = scene.make("SwimLayer", Json::parse(R"({"speed": 3})"));
    // Setting the speed on the element directly, bypassing the model, leaves the designed speed 3
    // as the value that is saved.
    dynamic_cast<uKdSwimLayer::TkdSwimLayer&>(*swimmer).setSpeed(5); // as its random change does
    EXPECT_EQ(text(saved(*swimmer)["speed"]), "3");

    // frameIndex comes before frameCount in the attributes. After playing for 120 ms the frame has
    // moved on, yet the saved index is still 1, as the scene gave it.
    auto frames = scene.make("AnimateImage", Json::parse(R"({"frameIndex": 1, "frameCount": 4, "interval": 50})"));
    auto& animation = dynamic_cast<uKdAnimateImage::TkdAnimateImage&>(*frames);
    animation.SetPlay(true);
    scene.rt.advance(120);
    ASSERT_NE(animation.FrameIndex(), 1) << "the animation has moved on";
    EXPECT_EQ(text(saved(*frames)["frameIndex"]), "1") << "given before the count, as the scene gave it";
}

TEST(SceneTypesTest, APercentInTheSettingsShowsAsAWholeNumber) {
    TypeScene scene;
    auto made = scene.make("ProgressBar", Json::object());
    // The string "45.6" is parsed and rounded, not truncated, so the bar shows 46.
    UKObject::KObjectOf(made.get())->SetProperty("percent", kit::meta::Value{std::string("45.6")});
    EXPECT_EQ(dynamic_cast<uKDControls::TKdProgressBar&>(*made).percent(), 46);
}

} // namespace

namespace {

// A scene's entries: an unknown type and attributes of the wrong kind are skipped, the rest loads.
TEST(SceneTypesTest, UnknownTypesAndWrongValueKindsAreSkippedWithTheRestLoaded) {
    TypeScene scene;
    const Json entries = Json::parse(R"([
        {"type": "Layer3D", "name": "turned", "RotationAngleX": true, "Z_axis": 5, "x": 20},
        {"type": "Hologram", "name": "ghost", "x": 1},
        "not an entry",
        {"type": "DesktopIcon", "name": "docs", "title": 1.5, "showcmd": 3},
        {"type": "cpu", "name": "load", "interval": "fast", "onDataUpdated": "blink"}
    ])");
    // createAll walks the array in order. Made collects the created objects in entry order, and
    // the type names of skipped entries in skippedTypes.
    scene::SceneTypeRegistry::Made made =
        scene.types.createAll(entries, scene.rt.runtime(), &scene.container);

    // Three of the five entries load: Layer3D, DesktopIcon, and "cpu", which matches CPU because
    // lookup ignores case. "Hologram" is unknown, and the plain string has no type, so it is
    // recorded as "".
    ASSERT_EQ(made.objects.size(), 3u);
    EXPECT_EQ(made.skippedTypes, (std::vector<std::string>{"Hologram", ""}));

    const Json layer = saved(*made.objects[0]);
    EXPECT_EQ(text(layer["name"]), "turned");
    // Each attribute of the wrong kind is skipped on its own while its siblings load. The Boolean
    // angle stays at its default of 0 and so is left out of the save, but Z_axis and x come
    // through.
    EXPECT_FALSE(layer.contains("RotationAngleX")) << "a Boolean is no angle: left at 0";
    EXPECT_EQ(text(layer["Z_axis"]), "5");
    EXPECT_EQ(text(layer["x"]), "20");

    const Json icon = saved(*made.objects[1]);
    EXPECT_FALSE(icon.contains("title")) << "a fraction is no title";
    EXPECT_EQ(text(icon["showcmd"]), "3");

    // The text interval "fast" is not applied, but onDataUpdated on the same entry still loads.
    const Json source = saved(*made.objects[2]);
    EXPECT_EQ(text(source["name"]), "load");
    EXPECT_EQ(text(source["onDataUpdated"]), "blink");
}

} // namespace
