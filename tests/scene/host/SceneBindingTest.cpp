// Bindings of the scene host: a text bound to a data source's labels shows them after each refresh,
// templates bind only to the data sources they name, and a binding and its source may go in either
// order without a call to the one that is gone.
#include "scene/host/SceneBinding.h"

#include "kit/widgets/Text.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KDateTime.h"
#include "tests/scene/host/SceneHostTypes.h"
#include "tests/scene/sources/DateTimeClock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using uKdDataSource::TkdDataSource;

// One light-timer tick: a started source's first refresh.
constexpr std::int64_t kTick = 20;

std::string textOf(kit::meta::Object* element) {
    auto* text = dynamic_cast<kit::Text*>(element);
    return text ? text->text() : "(not a text)";
}

TEST(SceneBindingTest, AClockTextShowsTheLabelsAfterARefreshAndFollowsTheNext) {
    scene::ManualSceneRuntime rt;
    const DateTimeClock clock(rt, KDateTime::EncodeDateTime(2026, 3, 9, 14, 37, 30), 0);
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    // The text comes before the source it binds to.
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, R"({
      "width": 200, "height": 100,
      "children": [
        { "type": "Text", "name": "time", "Text": "${clock.Hour}:${clock.Minute0}" },
        { "type": "Text", "name": "caption", "Text": "now" },
        { "type": "DateTimeData", "name": "clock" }
      ]
    })");
    ASSERT_TRUE(loaded) << loaded.error;
    kit::meta::Object* time = container.findComponent("time");
    EXPECT_EQ(textOf(time), "");
    EXPECT_EQ(textOf(container.findComponent("caption")), "now");

    rt.advance(kTick);
    EXPECT_EQ(textOf(time), "14:37");
    rt.advance(30'000);
    EXPECT_EQ(textOf(time), "14:38");
    EXPECT_EQ(textOf(container.findComponent("caption")), "now");
    ASSERT_TRUE(types.contains("Time"));
}

// "Clock" (a data source publishing "Time" as "12:00"), "Source" (a component that is no data
// source) and a text element named "title" are in the scene, besides the bound text.
struct BindingScene : ::testing::Test {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;

    BindingScene() { scenetest::registerTestTypes(types); }

    void load(const std::string& boundText) {
        const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, R"({
          "width": 200, "height": 100,
          "children": [
            { "type": "Text", "name": "bound", "Text": ")" + boundText + R"(" },
            { "type": "Text", "name": "title", "Text": "Title" },
            { "type": "Clock", "name": "clock" },
            { "type": "Clock", "name": "second" },
            { "type": "Source", "name": "other" }
          ]
        })");
        ASSERT_TRUE(loaded) << loaded.error;
    }
    kit::Control& bound() { return *container.findDescendant("bound"); }
    TkdDataSource& source(std::string_view name) { return dynamic_cast<TkdDataSource&>(*container.GetDSbyName(name)); }
};

TEST_F(BindingScene, ATemplateBindsToTheSourcesItNamesUntilAnUnknownComponentOrANonSource) {
    const struct {
        const char* text;
        std::size_t clockBindings; // entries in the clock's list
        const char* shown;         // after a refresh
    } cases[] = {
        {"${clock.Time}", 1, "12:00"},
        {"${nosuch.Time}|${clock.Time}", 1, "|12:00"}, // a name that finds nothing binds nothing for it
        {"${.Time}${ clock .Time}", 1, ""},            // a blank name is skipped; the label key is trimmed whole
        {"${clock.Time} and ${clock.Time}", 1, "12:00 and 12:00"},
        {"${clock.Time} ${other.X}", 1, "12:00 "},
        {"${other.X} ${clock.Time}", 0, ""},           // no data source: the template binds no further
        {"${title.Text} ${clock.Time}", 0, ""},        // an element is no data source either
    };
    for (const auto& c : cases) {
        load(c.text);
        EXPECT_EQ(source("clock").BindList().size(), c.clockBindings) << c.text;
        EXPECT_EQ(textOf(&bound()), "") << c.text;
        rt.advance(kTick);
        EXPECT_EQ(textOf(&bound()), c.shown) << c.text;
        EXPECT_EQ(textOf(container.findDescendant("title")), "Title") << c.text;
        EXPECT_TRUE(source("second").BindList().empty()) << c.text;
    }
}

TEST_F(BindingScene, BindingAPropertyAgainLeavesTheSourceItWasBoundTo) {
    load("${clock.Time}");
    container.Bind(bound(), "Text", "second: ${second.Time}");
    EXPECT_TRUE(source("clock").BindList().empty());
    EXPECT_EQ(source("second").BindList().size(), 1u);
    rt.advance(kTick);
    EXPECT_EQ(textOf(&bound()), "second: 12:00");
}

TEST_F(BindingScene, AnElementFreedFirstUnregistersFromItsSources) {
    load("${clock.Time} ${second.Time}");
    ASSERT_EQ(container.bindingOf(bound())->sourceCount(), 2u);
    kit::Control& element = bound();
    container.remove(element).reset();
    EXPECT_TRUE(source("clock").BindList().empty());
    EXPECT_TRUE(source("second").BindList().empty());
    rt.advance(kTick); // the refresh tells nobody
}

// Elements freed in any order take their own bindings along; the others stay bound, in their order.
TEST_F(BindingScene, ElementsFreedInAnyOrderTakeOnlyTheirOwnBindings) {
    load("${clock.Time}");
    std::vector<kit::Text*> texts;
    for (int i = 0; i < 6; ++i) {
        auto& text = container.add(std::make_unique<kit::Text>());
        text.setName(std::string("t").append(std::to_string(i)));
        container.Bind(text, "Text", std::string("${clock.Time} ").append(std::to_string(i)));
        texts.push_back(&text);
    }
    for (const int freed : {3, 0, 5})
        container.remove(*texts[static_cast<std::size_t>(freed)]).reset();

    std::vector<std::string> targets;
    for (const auto& binding : container.bindings())
        targets.emplace_back(binding->target().objectName());
    EXPECT_EQ(targets, (std::vector<std::string>{"bound", "t1", "t2", "t4"}));
    EXPECT_EQ(&container.bindingOf(*texts[4])->target(), texts[4]);
    EXPECT_EQ(source("clock").BindList().size(), 4u);
    rt.advance(kTick);
    EXPECT_EQ(texts[4]->text(), "12:00 4");
    EXPECT_EQ(textOf(&bound()), "12:00");
}

TEST_F(BindingScene, ASourceFreedFirstIsForgottenByTheBindingsThatNamedIt) {
    load("${clock.Time}");
    kit::Text loose;
    {
        scene::SceneBinding binding(loose, container);
        binding.Bind(container, "Text", "${clock.Time} ${second.Time} ${clock.Time}");
        EXPECT_EQ(binding.sourceCount(), 2u);
        EXPECT_EQ(source("clock").BindList().size(), 2u);
        container.clearScene(); // frees the sources while the binding lives on
        EXPECT_EQ(binding.sourceCount(), 0u);
    } // ends after its sources: calls none of them
    EXPECT_EQ(loose.text(), "");
}

TEST_F(BindingScene, AnElementTakenOutOfTheSceneMayOutliveItsContainer) {
    auto own = std::make_unique<scene::SceneContainer>(rt.runtime());
    ASSERT_TRUE(SceneFile::LoadText(*own, types, R"({
      "width": 100, "height": 100,
      "children": [ { "type": "Text", "name": "t", "Text": "${clock.Time}" },
                    { "type": "Clock", "name": "clock" } ]
    })"));
    std::unique_ptr<kit::Control> taken = own->remove(*own->findDescendant("t"));
    rt.advance(kTick);
    EXPECT_EQ(textOf(taken.get()), "12:00"); // still bound while the scene lasts
    own.reset();
    taken.reset(); // nothing calls the container that is gone
}

} // namespace
