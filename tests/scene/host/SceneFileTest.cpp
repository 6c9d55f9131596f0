// The host's scene files: a good file builds the scene it describes, and a bad one says what is
// wrong and where, and leaves the scene that was shown as it was.
#include "scene/host/SceneFile.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "scene/elements/uKDControls.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/uKdShortcutData.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/scene/host/SceneHostTypes.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenetest::Owned;
using scenetest::TestSource;

// The scene most tests load. Member and type names are matched ignoring case: "y" sets the same
// value as "Y", and "text" and "RECTANGLE" name registered types. Of the four top-level entries,
// only "card" and "footer" are elements. "Clock" is a TestSource and "Ticker" is a TestClock; both
// are data sources, so the container ends up with two children.
constexpr const char* kScene = R"({
  "width": 320, "height": 180.5,
  "background": "10,20,30,255",
  "children": [
    { "type": "Rectangle", "name": "card",
      "Position.X": 20, "y": 12.7, "Width": 200, "Height": 100, "Fill.Color": "255,0,0,255",
      "children": [
        { "type": "text", "name": "title", "Text": "Hello", "Opacity": 0.5, "Visible": true },
        { "type": "RECTANGLE", "Width": 10 }
      ] },
    { "type": "Text", "name": "footer", "Text": "2" },
    { "type": "Source", "name": "Clock", "Interval": 250 },
    { "type": "Clock", "name": "Ticker" }
  ]
})";

// Members are built in the order they are declared, so rt exists before container takes its
// runtime. The constructor registers the four test types: Rectangle, Text, Source and Clock.
struct SceneFileTest : ::testing::Test {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;

    SceneFileTest() { scenetest::registerTestTypes(types); }
};

TEST_F(SceneFileTest, AGoodFileBuildsItsSceneWithEveryPropertySet) {
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, kScene);
    ASSERT_TRUE(result) << result.error;
    // The fractional height 180.5 is kept as it was written, not rounded.
    EXPECT_EQ(container.size(), (kit::SizeF{320, 180.5f}));
    EXPECT_EQ(container.background(), kit::MakeColor(10, 20, 30));

    ASSERT_EQ(container.children().size(), 2u);
    // container.children() holds elements only. Data sources are reached by name through
    // GetDSbyName, as below.
    auto* card = dynamic_cast<Owned<kit::Rectangle>*>(container.children()[0]);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), "card");
    EXPECT_EQ(card->owner, &container);
    // The expected bounds are 20,13,220,113: x 20, top 13 for the written y of 12.7, width 200
    // giving a right edge of 220, and height 100 giving a bottom edge of 113.
    EXPECT_EQ(card->boundsRect(), (kit::RectF{20, 13, 220, 113}));
    EXPECT_EQ(card->fill().color(), kit::MakeColor(255, 0, 0));
    ASSERT_EQ(card->children().size(), 2u);
    auto* title = dynamic_cast<Owned<kit::Text>*>(card->children()[0]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_FLOAT_EQ(title->opacity(), 0.5f);
    // The unnamed "RECTANGLE" entry is still built, and its Width of 10 is applied.
    EXPECT_EQ(card->children()[1]->width(), 10);
    EXPECT_EQ(container.children()[1]->name(), "footer");

    // The name is written "Clock" but looked up as "clock", so source lookup ignores case.
    auto* clock = dynamic_cast<TestSource*>(container.GetDSbyName("clock"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->interval(), 250);
    EXPECT_EQ(clock->owner, &container);
    EXPECT_EQ(clock->runtime, &rt.runtime());
    // GetDSbyName also finds a nested element, here "title" inside "card", again ignoring case.
    EXPECT_EQ(container.GetDSbyName("TITLE"), title);
}

TEST_F(SceneFileTest, TheSceneIsDrawnOnItsBackground) {
    ASSERT_TRUE(SceneFile::LoadText(container, types, kScene));
    const kit::FakeTextMetrics metrics;
    // Rendering at scale 1 gives a bitmap of 320 pixels across. FakeTextMetrics stands in for real
    // text measurement.
    const kit::Bitmap picture = container.renderToBitmap(1, metrics);
    ASSERT_EQ(picture.width(), 320);
    // The point (5,5) lies outside the card, whose bounds are 20..220 across and 13..113 down, so
    // it shows the background. The point (100,90) lies inside the card.
    EXPECT_EQ(picture.straightPixel(5, 5), kit::MakeColor(10, 20, 30));
    EXPECT_EQ(picture.straightPixel(100, 90), kit::MakeColor(255, 0, 0));
}

TEST_F(SceneFileTest, AFileOnDiskLoadsAndAMissingOneSaysSo) {
    TempFolder folder;
    const std::string file = folder / "scene.json";
    // The file starts with the UTF-8 byte-order mark, so Load has to skip it before parsing the
    // JSON.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "\xEF\xBB\xBF" + std::string(kScene)));
    const SceneFile::LoadResult loaded = SceneFile::Load(container, types, file);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(container.children().size(), 2u);

    const SceneFile::LoadResult missing = SceneFile::Load(container, types, folder / "none.json");
    EXPECT_NE(missing.error.find("does not exist"), std::string::npos) << missing.error;
    // The failed Load of a missing file kept the scene loaded from disk just above.
    EXPECT_EQ(container.children().size(), 2u);
}

TEST_F(SceneFileTest, ABadFileSaysWhatAndWhereAndLeavesTheSceneAsItWas) {
    ASSERT_TRUE(SceneFile::LoadText(container, types, kScene));
    // Advancing 20 ms lets the loaded "Ticker" refresh and publish "ticker.time". The checks in
    // the loop depend on that label being present.
    rt.advance(20); // the shown scene's "Ticker" publishes; the bad files with the tail declare their own
    ASSERT_EQ(container.GetLabel("ticker.time"), "12:00");
    // Each case built on tail gets a valid Rectangle "ok" and a Clock "Ticker" ahead of its bad
    // entry, so the bad entry is children[2]. The refused file's own "Ticker" has the same name as
    // the shown one, so freeing it must not clear the shown labels.
    const std::string tail =
        R"(, "children": [{"type": "Rectangle", "name": "ok"}, {"type": "Clock", "name": "Ticker"}, )";
    // This helper builds depth Rectangles, each nested inside the one before. For example,
    // nested(2) gives
    // {"width":10,"height":10,"children":[{"type":"Rectangle","children":[{"type":"Rectangle","children":[]}]}]}.
    const auto nested = [](int depth) {
        std::string text = R"({"width": 10, "height": 10, "children": [)";
        for (int i = 0; i < depth; ++i)
            text += R"({"type": "Rectangle", "children": [)";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text + "]}";
    };
    // Each case pairs a file text with a fragment its error must contain. The pixel limit is
    // 33177600: 7680.5 x 4320 is 33179760, which is over it, while 7680 x 4320 is exactly 33177600
    // and loads further down. A height of 20000 fails the 1-to-16384 range. Duplicate names are
    // compared ignoring case, so "OK" clashes with "ok".
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"width": 10, "height": )", "not JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"height": 10})", "no \"width\""},
        {R"({"width": 0, "height": 10})", "\"width\" is not a number from 1 to 16384"},
        {R"({"width": 10, "height": "tall"})", "\"height\" is not a number"},
        {R"({"width": 10, "height": 20000})", "\"height\" is not a number"},
        {R"({"width": 16384, "height": 16384})",
         "16384 x 16384 has 268435456 pixels, more than the 33177600"},
        {R"({"width": 7680.5, "height": 4320})", "more than the 33177600 a picture may have"},
        {R"({"width": 10, "height": 10, "elments": []})", "unknown member \"elments\""},
        {R"({"width": 10, "height": 10, "background": "sky"})", "\"background\" is no colour"},
        {R"({"width": 10, "height": 10, "children": {}})", "\"children\" is not a list"},
        {R"({"width": 10, "height": 10, "actions": []})", "\"actions\" is not a JSON object"},
        {R"({"width": 10, "height": 10, "settings": 3})", "\"settings\" is not a JSON object"},
        {R"({"width": 10, "height": 10)" + tail + R"(3]})", "children[2]: an entry is not a JSON object"},
        {R"({"width": 10, "height": 10)" + tail + R"({"name": "x"}]})", "children[2]: the entry has no \"type\""},
        {R"({"width": 10, "height": 10)" + tail + R"({"type": "Text", "name": "OK"}]})",
         "the name \"OK\" is used twice"},
        {R"({"width": 10, "height": 10)" + tail + R"({"type": "Text", "name": 5}]})",
         "\"name\" is not a text"},
        {R"({"width": 10, "height": 10)" + tail + R"({"type": "Text", "children": {}}]})",
         "\"children\" is not a list"},
        {R"({"width": 10, "height": 10, "children": [{"type": "Rectangle", "children": [{"type": "Text"}, )"
         R"({"type": "Rectangle", "children": [{"type": "Text", "name": 1}]}]}]})",
         "children[0].children[1].children[0] (\"Text\"): \"name\" is not a text"},
        {R"({"width": 10, "height": 10, "children": [{"type": "Rectangle", "children": [{"type": "Source"}]}]})",
         "children[0].children[0]: a \"Source\" is not an element"},
        {R"({"width": 10, "height": 10, "children": [{"type": "Source", "children": []}]})",
         "is not an element"},
        {nested(65), "elements nest deeper than 64 levels"},
    };
    // Every case must be refused with its fragment in the error. After each one, the scene from
    // kScene must still be whole: its size, background, children, the card's two children, its
    // sources and its labels.
    for (const auto& c : cases) {
        const SceneFile::LoadResult result = SceneFile::LoadText(container, types, c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << "\n  gave: " << result.error;
        // The scene shown before is all there.
        EXPECT_EQ(container.size(), (kit::SizeF{320, 180.5f}));
        EXPECT_EQ(container.background(), kit::MakeColor(10, 20, 30));
        ASSERT_EQ(container.children().size(), 2u);
        EXPECT_EQ(container.children()[0]->children().size(), 2u);
        EXPECT_TRUE(container.GetDSbyName("clock"));
        // Its labels too: the refused file's "Ticker", freed, did not clear them.
        EXPECT_EQ(container.GetLabel("ticker.time"), "12:00") << c.text;
    }
    // A nesting depth of exactly 64 is accepted; one more level was refused in the loop.
    EXPECT_TRUE(SceneFile::LoadText(container, types, nested(64)));
    // A picture of exactly the pixel limit loads, and this replaces the shown scene.
    EXPECT_TRUE(SceneFile::LoadText(container, types, R"({"width": 7680, "height": 4320})"));
}

// What is wrong inside one object is passed over with a warning saying where; the rest loads.
TEST_F(SceneFileTest, WhatIsWrongInsideAnObjectIsPassedOverAndTheRestLoads) {
    // The file has four faults of the kind that only give warnings. There is an unknown type
    // "Gauge" with a child, a Width given as an array, and two property names no type has. Each
    // faulty part is skipped while the rest of its object is kept.
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, R"({"width": 10, "height": 10,
        "children": [
          {"type": "Gauge", "name": "unknown", "children": [{"type": "Text", "name": "lost"}]},
          {"type": "Rectangle", "name": "card", "Width": [1], "Colour": "1,2,3", "Height": 7,
           "children": [{"type": "Text", "name": "title", "Nope": 1, "Text": "kept"}]}]})");
    ASSERT_TRUE(result) << result.error;
    const std::vector<std::string> expected = {
        "children[0] (\"Gauge\"): no scene type is called \"Gauge\"",
        "children[1] (\"Rectangle\"): property \"Width\" takes a number, a Boolean or a text, not [1]",
        "children[1] (\"Rectangle\"): property \"Colour\" could not be set",
        "children[1].children[0] (\"Text\"): property \"Nope\" could not be set",
    };
    // The warnings arrive in the order their objects appear in the file, each one prefixed with
    // that object's path and type.
    ASSERT_EQ(result.warnings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(result.warnings[i].find(expected[i]), std::string::npos) << result.warnings[i];
    // Only "card" was built, since the "Gauge" entry produced no element.
    ASSERT_EQ(container.children().size(), 1u);
    // Height 7 was still applied even though the Width before it was refused.
    EXPECT_EQ(container.children()[0]->height(), 7);
    auto* title = dynamic_cast<kit::Text*>(container.GetDSbyName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "kept");
    // Children of an entry that could not be built are not built either.
    EXPECT_EQ(container.GetDSbyName("lost"), nullptr);
    // The entry nobody could make is written back as it was read, its children too.
    EXPECT_EQ(SceneFile::SaveTree(container)["children"][0],
              KJson::Json::parse(R"({"type": "Gauge", "name": "unknown", "children": [{"type": "Text", "name": "lost"}]})"));
}

// This test uses the framework's real types. The caption's template "${launcher.Title}" makes its
// text follow the label that "launcher" publishes.
TEST_F(SceneFileTest, ARefusedFilesSourcesNeitherPublishIntoNorClearTheShownScene) {
    scene::SceneTypeRegistry framework;
    scene::registerSceneTypes(framework);
    ASSERT_TRUE(SceneFile::LoadText(container, framework, R"({"width": 100, "height": 40, "children": [
        {"type": "Text", "name": "caption", "Text": "${launcher.Title}"},
        {"type": "Shortcut", "name": "launcher", "Title": "Notes"}]})"));
    auto* caption = dynamic_cast<kit::Text*>(container.GetDSbyName("caption"));
    ASSERT_TRUE(caption);
    ASSERT_EQ(caption->text(), "Notes");

    // Its "launcher" publishes "Other" as its title is set, before the file is refused.
    EXPECT_FALSE(SceneFile::LoadText(container, framework, R"({"width": 10, "height": 10, "children": [
        {"type": "Shortcut", "name": "launcher", "Title": "Other"}, {"type": "Text", "name": 5}]})"));
    // The refused file's "launcher" set its title to "Other" before the error was found. The label
    // the shown scene sees still reads "Notes".
    EXPECT_EQ(container.GetLabel("launcher.title"), "Notes");
    auto* launcher = dynamic_cast<uKdShortcutData::TkdShortcutData*>(container.GetDSbyName("launcher"));
    ASSERT_TRUE(launcher);
    // The shown launcher is still bound after the refusal: setting its title reaches the caption.
    launcher->SetTitle("Music");
    EXPECT_EQ(caption->text(), "Music");
}

TEST_F(SceneFileTest, ADataSourceIsNamedAndStartedAndPublishesIntoTheScenesStore) {
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, R"({"width": 10, "height": 10,
        "children": [{"type": "Clock", "name": "Clock1", "Interval": 500}]})");
    ASSERT_TRUE(result) << result.error;
    // The source is found by "clock1" although its name keeps the written case "Clock1".
    auto* clock = dynamic_cast<scenetest::TestClock*>(container.GetDSbyName("clock1"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->Name(), "Clock1");
    EXPECT_EQ(clock->Interval(), 500);
    EXPECT_TRUE(clock->Started());
    rt.advance(20); // a started source refreshes at the timer's first tick
    // The label key is the source name followed by the label name, looked up ignoring case.
    EXPECT_EQ(container.GetLabel("clock1.time"), "12:00");
}

TEST_F(SceneFileTest, ANewSceneReplacesTheOldOne) {
    ASSERT_TRUE(SceneFile::LoadText(container, types, kScene));
    // This label is set by hand to check that replacing the scene clears the label store.
    container.SetLabel("clock.time", "12:00");
    const SceneFile::LoadResult result = SceneFile::LoadText(
        container, types, R"({"width": 64, "height": 32, "children": [{"type": "Text", "name": "card"}]})");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(container.size(), (kit::SizeF{64, 32}));
    // With no "background" in the new file, the background reads 0, not the old colour.
    EXPECT_EQ(container.background(), 0u);
    // Reusing the name "card" is not a duplicate, because the old scene is gone before the new one
    // is checked.
    ASSERT_EQ(container.children().size(), 1u);
    EXPECT_TRUE(dynamic_cast<kit::Text*>(container.children()[0]));
    EXPECT_EQ(container.GetDSbyName("clock"), nullptr);
    EXPECT_EQ(container.GetLabel("clock.time"), "");
}

TEST_F(SceneFileTest, ElementsOfA3DLayerLieOnItsTurningContent) {
    scene::SceneTypeRegistry framework;
    scene::registerSceneTypes(framework);
    const SceneFile::LoadResult result = SceneFile::LoadText(container, framework, R"({"width": 200, "height": 100,
        "children": [{"type": "Layer3D", "name": "turned", "Width": 100, "Height": 80, "RotationAngle.Y": 30,
                      "children": [{"type": "Text", "name": "caption"}, {"type": "ProgressBar", "name": "bar"}]}]})");
    ASSERT_TRUE(result) << result.error;
    auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(container.GetDSbyName("turned"));
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(layer->rotation3D().y(), 30);
    // Children of a Layer3D are placed on its Content(), not directly on the layer.
    const auto onContent = layer->Content().children();
    ASSERT_EQ(onContent.size(), 2u);
    EXPECT_EQ(onContent[0]->name(), "caption");
    EXPECT_EQ(onContent[1]->name(), "bar");
}

TEST(SceneTypeRegistryTest, TypesAreMadeByNameIgnoringCaseWithTheirOwner) {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer owner(rt.runtime());
    scene::SceneTypeRegistry types;
    scenetest::registerTestTypes(types);
    // Lookup ignores case, and the object is made with the given owner.
    auto made = types.create("rectangle", rt.runtime(), &owner);
    auto* rectangle = dynamic_cast<Owned<kit::Rectangle>*>(made.get());
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->owner, &owner);
    // A trailing space makes the name unknown, and create returns nullptr, as it does for an
    // unregistered name.
    EXPECT_EQ(types.create("Rectangle ", rt.runtime(), &owner), nullptr);
    EXPECT_EQ(types.create("Gauge", rt.runtime(), &owner), nullptr);
    EXPECT_TRUE(types.contains("SOURCE"));
    ASSERT_EQ(types.entries().size(), 4u);
    // Entries keep registration order: Rectangle, Text, Source, Clock.
    EXPECT_EQ(types.entries()[2].name, "Source");
}

TEST(SceneTypeRegistryTest, TheFrameworksTypesAreMadeByTheirNames) {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer owner(rt.runtime());
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types); // a name added twice would stop the program here
    // Every framework type must be creatable by its registered name and be either an element or a
    // data source.
    for (const auto& entry : types.entries()) {
        const auto made = types.create(entry.name, rt.runtime(), &owner);
        ASSERT_TRUE(made) << entry.name;
        EXPECT_TRUE(dynamic_cast<kit::Control*>(made.get()) || dynamic_cast<uKdDataSource::TkdDataSource*>(made.get()))
            << entry.name << " is neither an element nor a data source";
    }
}

} // namespace
