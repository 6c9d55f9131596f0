// The command vocabulary of visual scene objects on real elements, stepped on the manual clock.
#include "scene/model/KRectangleBase.h"

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdObject.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KConfigIni.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using UKIntf::TCmdParams;
using UKObject::KRectangleBase;

// A 80 x 40 rectangle element at (100, 50) in a scene, with its model.
class VisualCommandsTest : public ::testing::Test {
protected:
    // The element is named and placed before the model loads an empty attribute object, so every
    // test starts from the same 80 x 40 box at (100, 50); AutoSaveTest later finds its stored
    // settings under the section "box".
    VisualCommandsTest() {
        element.setName("box");
        element.setBounds(100, 50, 80, 40);
        model.LoadAttr(KJson::Json::object());
    }

    // Passes no sender to DoCmd and returns its result, which is true only for a recognised word:
    // the table below expects true for every case, and "jump" and the empty word give false.
    bool cmd(std::string_view word, const TCmdParams& params = {}) { return model.DoCmd(nullptr, word, params); }
    // Reads the transition effect's "Progress" through RTTI; when no value comes back it returns
    // -1, which can never match the 0 or 50 the transition test expects.
    double progress() const {
        const std::optional<kit::meta::Value> value = KRtti::KGetPropValue(model.transitionEffect, "Progress");
        return value ? std::get<double>(*value) : -1;
    }

    // The manual clock starts at 1000 ms, so elapsed time is measured as a difference of clock
    // readings, never against zero.
    static constexpr std::int64_t kStart = 1000;
    // Members are built in declaration order, and this order is required: the container takes the
    // runtime, the element is created inside the container, which keeps ownership and hands back a
    // reference, and the model needs all three; they are destroyed in reverse, model first.
    scene::ManualSceneRuntime rt{kStart};
    scene::SceneContainer container{rt.runtime()};
    uKdObject::TKdRectangle& element = container.add(std::make_unique<uKdObject::TKdRectangle>(&container));
    KRectangleBase model{rt.runtime(), &container, &element};
};

// What the element shows after a command and some time: position, size, angle, visibility,
// opacity. Durations default to 0.3 s; the default interpolation is linear. Animation frames come
// every 16 ms, so the times below are whole frames.
struct Shown {
    // The bounds are in element pixels and the angle is the 2D rotation in degrees; opacity runs
    // from 0 to 1.
    float x, y, w, h, angle;
    bool visible;
    float opacity;
};

// Every float is compared within 0.01 and visibility exactly; EXPECT rather than ASSERT reports
// every field that differs in one case.
void ExpectShown(const kit::Control& c, const Shown& e) {
    EXPECT_NEAR(c.x(), e.x, 0.01f);
    EXPECT_NEAR(c.y(), e.y, 0.01f);
    EXPECT_NEAR(c.width(), e.w, 0.01f);
    EXPECT_NEAR(c.height(), e.h, 0.01f);
    EXPECT_NEAR(c.rotationAngle(), e.angle, 0.01f);
    EXPECT_EQ(c.isVisible(), e.visible);
    EXPECT_NEAR(c.opacity(), e.opacity, 0.01f);
}

TEST_F(VisualCommandsTest, EachCommandChangesTheElement) {
    struct Case {
        const char* word;
        TCmdParams params;
        // The time stepped after the command before checking; 160 ms with a 0.32 s duration is 10
        // of 20 frames, so half the change, e.g. a move of 20 shows x = 110.
        std::int64_t afterMs;
        Shown shown;
    };
    // Examples from the table: "rotation" turns by 45 by default, so it is 22.5 halfway through
    // 0.32 s; a fade hide is still visible at opacity 0.5 halfway; interpolation -1 hides at once
    // with opacity untouched; a blank property name is accepted but changes nothing; flip3d and
    // MoveZ leave a flat rectangle's bounds, angle and opacity as they were.
    const Case cases[] = {
        {"move", {{"x", "10"}, {"y", "-5"}, {"duration", "0"}}, 0, {110, 45, 80, 40, 0, true, 1}},
        {"move", {{"x", "20"}, {"duration", "0.32"}}, 160, {110, 50, 80, 40, 0, true, 1}},
        {"move", {{"x", "20"}}, 320, {120, 50, 80, 40, 0, true, 1}},
        {"move", {{"mode", " Right1Body "}, {"duration", "0"}}, 0, {180, 50, 80, 40, 0, true, 1}},
        {"move", {{"mode", "up1body"}, {"duration", "0"}}, 0, {100, 10, 80, 40, 0, true, 1}},
        {"move", {{"mode", "to"}, {"x", "7"}, {"y", "9"}, {"duration", "0"}}, 0, {7, 9, 80, 40, 0, true, 1}},
        {"resize", {{"w", "20"}, {"h", "10"}}, 320, {100, 50, 100, 50, 0, true, 1}},
        {"resize", {{"mode", "add1body"}, {"duration", "0"}}, 0, {100, 50, 160, 80, 0, true, 1}},
        {"resize", {{"mode", "add_1width"}, {"duration", "0"}}, 0, {100, 50, 160, 40, 0, true, 1}},
        {"resize", {{"mode", "set"}, {"w", "30"}, {"h", "20"}, {"duration", "0"}}, 0, {100, 50, 30, 20, 0, true, 1}},
        {"rotation", {{"duration", "0.32"}}, 160, {100, 50, 80, 40, 22.5f, true, 1}},
        {"rotation", {}, 320, {100, 50, 80, 40, 45, true, 1}},
        {"ROTATION", {{"addUp", "false"}, {"angle", "30"}, {"duration", "0"}}, 0, {100, 50, 80, 40, 30, true, 1}},
        {"hide", {}, 0, {100, 50, 80, 40, 0, false, 1}},
        {"toggleShowHide", {}, 0, {100, 50, 80, 40, 0, false, 1}},
        {"changeVisible", {{"duration", "0"}}, 0, {100, 50, 80, 40, 0, false, 1}},
        {"changeVisible", {{"mode", "hide"}, {"duration", "0.32"}}, 160, {100, 50, 80, 40, 0, true, 0.5f}},
        {"changeVisible", {{"mode", "hide"}}, 320, {100, 50, 80, 40, 0, false, 0}},
        {"changeVisible", {{"mode", "hide"}, {"interpolation", "-1"}}, 0, {100, 50, 80, 40, 0, false, 1}},
        {"changeProperty", {{"property", "opacity"}, {"value", "0.25"}}, 0, {100, 50, 80, 40, 0, true, 0.25f}},
        {"changeProperty", {{"property", "Visible"}, {"value", "false"}}, 0, {100, 50, 80, 40, 0, false, 1}},
        {"customAni", {{"propertyName", "Width"}, {"stopValue", "200"}}, 320, {100, 50, 200, 40, 0, true, 1}},
        {"customAni", {{"propertyName", "Opacity"}, {"stopValue", "0"}, {"duration", "0"}}, 0,
         {100, 50, 80, 40, 0, true, 0}},
        {"customAni", {{"propertyName", "  "}, {"stopValue", "9"}}, 320, {100, 50, 80, 40, 0, true, 1}},
        {"flip3d", {{"angle", "90"}}, 320, {100, 50, 80, 40, 0, true, 1}},
        {"MoveZ", {{"z_axis", "90"}}, 320, {100, 50, 80, 40, 0, true, 1}},
    };
    // All cases share one element, so its state is reset directly on the element, not through the
    // model, before each command.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " after " + std::to_string(c.afterMs) + " ms");
        element.setBounds(100, 50, 80, 40);
        element.setRotationAngle(0);
        element.setOpacity(1);
        element.setVisible(true);
        EXPECT_TRUE(cmd(c.word, c.params)) << "the word is recognised";
        rt.advance(c.afterMs);
        ExpectShown(element, c.shown);
        rt.advance(1000); // whatever still runs ends before the next case
    }
    EXPECT_FALSE(cmd("jump"));
    EXPECT_FALSE(cmd(""));
}

// The window scale applies to offsets and to scaled properties, which take design values.
TEST_F(VisualCommandsTest, OffsetsAndScaledPropertiesFollowTheWindowScale) {
    // Attributes are design values: x 50 at window scale 2 shows as 100.
    model.LoadAttr(KJson::Json::parse(R"({"x": 50, "y": 25, "width": 80, "height": 40})"));
    model.SetWinScale(2);
    ASSERT_EQ(element.x(), 100);
    // Offsets are design units too: 10 becomes 20 shown, so 100 + 20 = 120.
    cmd("move", {{"x", "10"}, {"duration", "0"}});
    EXPECT_EQ(element.x(), 120) << "10 design pixels are 20 at scale 2";
    cmd("changeProperty", {{"property", "WIDTH"}, {"value", "50"}});
    EXPECT_EQ(element.width(), 100) << "a scaled property is found whatever the case of its name";
    // Dotted property paths are accepted and scaled: 5 becomes 10.
    cmd("changeProperty", {{"property", "position.y"}, {"value", "5"}});
    EXPECT_EQ(element.y(), 10);
    cmd("changeProperty", {{"property", "xradius"}, {"value", "3"}});
    EXPECT_EQ(element.xRadius(), 6) << "the element's radius is recorded as \"XRadius\"";

    // Back at scale 1 the shown values are the design ones: x = 50 + 10 = 60, width 50, y 5.
    model.SetWinScale(1);
    EXPECT_EQ(element.x(), 60) << "the move is kept as a design value";
    EXPECT_EQ(element.width(), 50);
    EXPECT_EQ(element.y(), 5);
    KJson::Json saved = KJson::Json::object();
    // Saving happens at scale 1.5, yet the JSON gets the design values as strings, so the save
    // does not depend on the current scale.
    model.SetWinScale(1.5f);
    model.SavePropertys(saved);
    EXPECT_EQ(saved["x"], "60");
    EXPECT_EQ(saved["width"], "50");
    EXPECT_EQ(saved["y"], "5");
}

// A second command of a kind stops the first where it is and goes on from there.
TEST_F(VisualCommandsTest, ACommandStopsTheRunningOneOfItsKindWhereItIs) {
    // A move of 100 over 0.32 s is halfway, at 150, after 160 ms.
    cmd("move", {{"x", "100"}, {"duration", "0.32"}});
    rt.advance(160);
    ASSERT_NEAR(element.x(), 150, 0.01f);
    // The new move starts from 150, not from the first move's target, and heads for 250; if the
    // first kept running the two would fight over x.
    cmd("move", {{"x", "100"}, {"duration", "0.32"}});
    rt.advance(160);
    EXPECT_NEAR(element.x(), 200, 0.01f) << "halfway from 150 to 250";
    rt.advance(160);
    EXPECT_NEAR(element.x(), 250, 0.01f);

    // A default 0.3 s move is interrupted halfway by a move with duration 0 to (0, 0); stepping
    // 1000 ms proves the first move was stopped.
    cmd("move", {{"x", "100"}});
    rt.advance(160);
    cmd("move", {{"mode", "to"}, {"x", "0"}, {"y", "0"}, {"duration", "0"}});
    rt.advance(1000);
    EXPECT_EQ(element.position().point(), (kit::PointF{0, 0})) << "a move at once is not undone by the running one";
}

// "wait" returns once the animation has ended; a looping one never ends, so it returns at once.
TEST_F(VisualCommandsTest, WaitReturnsAfterTheAnimationButNeverHangsOnALoop) {
    // With wait the call only returns after the animation ends, and it steps the manual clock
    // itself; the default 0.3 s rotation therefore advances the clock by at least 300 ms and ends
    // at 45.
    const std::int64_t before = rt.clock.milliseconds();
    cmd("rotation", {{"wait", "true"}});
    EXPECT_EQ(element.rotationAngle(), 45);
    EXPECT_GE(rt.clock.milliseconds() - before, 300);

    const std::int64_t loopStart = rt.clock.milliseconds();
    // A loop never ends, so waiting for it would hang; the clock is unchanged after the call.
    cmd("rotation", {{"wait", "1"}, {"loop", "1"}, {"duration", "0.32"}});
    EXPECT_EQ(rt.clock.milliseconds(), loopStart) << "returned without waiting";
    // Each loop pass restarts from 45 and goes to 90: 480 ms is one full 320 ms pass plus 160 ms,
    // halfway, so 67.5.
    rt.advance(480);
    EXPECT_NEAR(element.rotationAngle(), 67.5f, 0.01f) << "still looping from 45 to 90";
}

// After a fade-out or a transition hid the element, an immediate show shows it.
TEST_F(VisualCommandsTest, AnImmediateShowUndoesAFadeOrATransition) {
    // After the default fade-out the element is both hidden and at opacity 0, and an immediate
    // show must restore both.
    cmd("changeVisible", {{"mode", "hide"}});
    rt.advance(320);
    ASSERT_FALSE(element.isVisible());
    ASSERT_EQ(element.opacity(), 0);
    cmd("show");
    EXPECT_TRUE(element.isVisible());
    EXPECT_EQ(element.opacity(), 1);

    // Show arrives halfway through the fade; the rest of the fade must not later hide the element
    // or lower its opacity.
    cmd("changeVisible", {{"mode", "hide"}});
    rt.advance(160);
    cmd("show");
    rt.advance(1000);
    EXPECT_TRUE(element.isVisible()) << "the fade still running when shown does not hide it";
    EXPECT_EQ(element.opacity(), 1);

    // A named transition creates model.transitionEffect and leaves it enabled once the element is
    // hidden.
    cmd("changeVisible", {{"mode", "hide"}, {"transitionEffect", "FadeSlide"}});
    rt.advance(320);
    ASSERT_FALSE(element.isVisible());
    ASSERT_NE(model.transitionEffect, nullptr);
    ASSERT_TRUE(model.transitionEffect->isEnabled());
    // Showing with duration 0 has to drop the active effect, not only set the element visible.
    cmd("changeVisible", {{"mode", "show"}, {"duration", "0"}});
    EXPECT_TRUE(element.isVisible());
    EXPECT_FALSE(element.hasActiveEffects()) << "the transition no longer hides it";
}

TEST_F(VisualCommandsTest, TransitionsShowAndHideThroughTheirProgress) {
    // The transition name is matched regardless of case; halfway through 0.32 s the progress is 50
    // and the element is still visible, since it only hides at 100.
    cmd("changeVisible", {{"mode", "hide"}, {"transitionEffect", "fadeslide"}, {"duration", "0.32"}});
    rt.advance(160);
    ASSERT_NE(model.transitionEffect, nullptr);
    EXPECT_NEAR(progress(), 50, 0.01);
    EXPECT_TRUE(element.isVisible());
    rt.advance(160);
    EXPECT_FALSE(element.isVisible()) << "hidden at progress 100";
    // Without a mode the command toggles: the element shows at once, and the progress then runs
    // back to 0 over the default duration.
    cmd("changeVisible", {{"transitionEffect", "FadeSlide"}});
    EXPECT_TRUE(element.isVisible()) << "a toggle shows it again";
    rt.advance(320);
    EXPECT_EQ(progress(), 0);

    // "Blinds" is not drawn: the element stays visible and the model keeps the same effect object.
    kit::Effect* const effect = model.transitionEffect;
    cmd("changeVisible", {{"mode", "hide"}, {"transitionEffect", "Blinds"}});
    rt.advance(320);
    EXPECT_TRUE(element.isVisible()) << "a transition we do not draw changes nothing";
    EXPECT_EQ(model.transitionEffect, effect);
}

// Fade hide on an element already hidden leaves it hidden at opacity 0.
TEST_F(VisualCommandsTest, FadeHideOfAHiddenElementOnlyClearsItsOpacity) {
    // The element is hidden before the fade, and the fade must not show it on the way to opacity
    // 0.
    element.setVisible(false);
    cmd("changeVisible", {{"mode", "hide"}});
    rt.advance(320);
    EXPECT_FALSE(element.isVisible());
    EXPECT_EQ(element.opacity(), 0);
}

TEST_F(VisualCommandsTest, ScaleDrivesTheScaleEffect) {
    // Direction 2 maps to bottom. The size starts at 100, so halfway to 150 is 125; the command
    // creates scaleEff.
    cmd("scale", {{"size", "150"}, {"direction", "2"}, {"duration", "0.32"}});
    rt.advance(160);
    ASSERT_NE(model.scaleEff, nullptr);
    EXPECT_NEAR(model.scaleEff->size(), 125, 0.01f);
    EXPECT_EQ(model.scaleEff->direction(), KEffects::TScaleDirection::bottom);
    EXPECT_TRUE(model.scaleEff->isEnabled());
    rt.advance(160);
    EXPECT_NEAR(model.scaleEff->size(), 150, 0.01f);
}

// The first loaded scale effect is the one the command drives; loaded again, the new one is.
TEST_F(VisualCommandsTest, ScaleUsesTheLoadedScaleEffect) {
    // The scene brings a disabled ScaleEffect of size 80; the command drives that loaded effect
    // and enables it instead of adding a second one.
    const KJson::Json scene = KJson::Json::parse(R"({"effects": {"ScaleEffect": {"size": 80, "enabled": false}}})");
    model.LoadAttr(scene);
    cmd("scale", {{"size", "90"}});
    rt.advance(160);
    ASSERT_EQ(model.efList.size(), 1u);
    EXPECT_EQ(model.scaleEff, model.efList[0]);
    EXPECT_TRUE(model.efList[0]->isEnabled());
    // Loading again replaces the effect: efList still holds one entry, and scaleEff now points to
    // the new one, which the immediate scale sets to 110.
    model.LoadAttr(scene);
    rt.advance(320);
    cmd("scale", {{"size", "110"}, {"duration", "0"}});
    ASSERT_EQ(model.efList.size(), 1u);
    EXPECT_EQ(model.scaleEff, model.efList[0]);
    EXPECT_EQ(model.scaleEff->size(), 110);
}

TEST_F(VisualCommandsTest, TheOtherListsOfTheVocabulary) {
    // Both lists are joined with "\r\n". The command list names seven words, although DoCmd also
    // accepts others such as hide, show, flip3d and MoveZ.
    EXPECT_EQ(model.GetCmdList(), "move\r\nchangeVisible\r\nresize\r\nscale\r\nrotation\r\ncustomAni\r\nchangeProperty");
    EXPECT_EQ(model.GetPropList(), "Position.X\r\nPosition.Y\r\nWidth\r\nHeight\r\nOpacity\r\nRotationAngle");
    // Only "move" counts as an animation word here: changeProperty, even padded and in lower case,
    // and the other words do not.
    EXPECT_TRUE(model.IsAnimationCmd("move"));
    EXPECT_FALSE(model.IsAnimationCmd(" changeproperty "));
    EXPECT_FALSE(model.IsAnimationCmd("Script"));
    EXPECT_FALSE(model.IsAnimationCmd("  "));
}

// changeProperty expands placeholders from the scene's labels.
TEST_F(VisualCommandsTest, ChangePropertyExpandsPlaceholders) {
    // The label is set on the container, and ${clock.Level} expands to its text, "0.5", before it
    // is parsed.
    container.SetLabel("clock.Level", "0.5");
    cmd("changeProperty", {{"property", "opacity"}, {"value", "${clock.Level}"}});
    EXPECT_EQ(element.opacity(), 0.5f);
}

TEST_F(VisualCommandsTest, AnimateFloatStopsTheRunningAnimationOfItsPath) {
    // Opacity goes to 0 over 0.32 s; the second call's path "opacity" matches "Opacity" regardless
    // of case, so it stops the first at 0.5 and runs from there to 1, halfway 0.75.
    model.AnimateFloat("Opacity", 0, 0.32f, 1, 0, 0, false, false);
    rt.advance(160);
    ASSERT_NEAR(element.opacity(), 0.5f, 0.01f);
    model.AnimateFloat("opacity", 1, 0.32f, 1, 0, 0, false, false);
    rt.advance(160);
    EXPECT_NEAR(element.opacity(), 0.75f, 0.01f) << "from where the first stopped";
    rt.advance(1000);
    EXPECT_NEAR(element.opacity(), 1, 0.01f);

    // The waiting variant steps the clock until the rotation reaches 90; with these arguments the
    // element also ends hidden.
    model.AnimateFloatWait("RotationAngle", 90, 0.32f, 1, 0, 0, true, false);
    EXPECT_EQ(element.rotationAngle(), 90) << "returns once it ended";
    EXPECT_FALSE(element.isVisible());
}

// The rotation timer turns the element by its increment on each of its ticks.
TEST_F(VisualCommandsTest, ContinuousRotation) {
    // Each tick of the rotation timer turns the element by 10, with reverse direction making it
    // negative; in 500 ms that comes to between -90 and -110, always a whole multiple of 10.
    model.LoadAttr(KJson::Json::parse(
        R"({"rotateAnimateEnabled": true, "rotateAnimateIncrement": 10, "rotateAnimateReverseDirection": true})"));
    rt.advance(500);
    const float turned = element.rotationAngle();
    EXPECT_LE(turned, -90);
    EXPECT_GE(turned, -110);
    EXPECT_EQ(std::fmod(turned, 10.0f), 0);
    // Once the timer is disabled the angle stays where it stopped.
    model.SetRotateAnimateEnabled(false);
    rt.advance(500);
    EXPECT_EQ(element.rotationAngle(), turned);
}

// A model freed while its animations run takes them along; the element stays as it was.
TEST_F(VisualCommandsTest, TheElementOutlivesItsModel) {
    // A second model on the same element; freeing it must stop its move where it is and drop its
    // half-run hiding transition, while the fixture's model stays alive.
    auto other = std::make_unique<KRectangleBase>(rt.runtime(), &container, &element);
    other->DoCmd(nullptr, "move", {{"x", "100"}, {"duration", "0.32"}});
    other->DoCmd(nullptr, "changeVisible", {{"mode", "hide"}, {"transitionEffect", "FadeSlide"}});
    rt.advance(160);
    const float x = element.x();
    other.reset();
    rt.advance(1000);
    EXPECT_EQ(element.x(), x);
    EXPECT_TRUE(element.isVisible());
}

// --- 3D layers

class Layer3DCommandsTest : public ::testing::Test {
protected:
    // A 100 x 100 layer at the origin; model.LoadAttr with an empty object gives the model its
    // defaults.
    Layer3DCommandsTest() {
        layer.setName("deck");
        layer.setBounds(0, 0, 100, 100);
        model.LoadAttr(KJson::Json::object());
    }
    bool cmd(std::string_view word, const TCmdParams& params) { return model.DoCmd(nullptr, word, params); }

    // Same order rule as above: runtime, container, the layer added to it, then the model.
    scene::ManualSceneRuntime rt{1000};
    scene::SceneContainer container{rt.runtime()};
    uKDControls::TKdLayer3D& layer = container.add(std::make_unique<uKDControls::TKdLayer3D>());
    KRectangleBase model{rt.runtime(), &container, &layer};
};

TEST_F(Layer3DCommandsTest, FlipAndDepthTurnAndMoveThePlane) {
    // flip3d adds 45 about X by default over the default duration: 10 + 45 = 55.
    layer.rotation3D().setX(10);
    cmd("flip3d", {});
    rt.advance(320);
    EXPECT_NEAR(layer.rotation3D().x(), 55, 0.01f) << "45 degrees more about X";
    // Direction 1 turns about Y, and addUp 0 sets the angle to 30 rather than adding it; halfway
    // it is 15, and X stays at 55.
    cmd("flip3d", {{"direction", "1"}, {"angle", "30"}, {"addUp", "0"}, {"duration", "0.32"}});
    rt.advance(160);
    EXPECT_NEAR(layer.rotation3D().y(), 15, 0.01f) << "halfway to 30 about Y";
    rt.advance(160);
    EXPECT_NEAR(layer.rotation3D().x(), 55, 0.01f);
    // Depth moves add up and the word is matched regardless of case: 40 - 10 = 30.
    cmd("MoveZ", {{"z_axis", "40"}, {"duration", "0"}});
    cmd("movez", {{"z_axis", "-10"}, {"duration", "0"}});
    EXPECT_EQ(layer.zAxis(), 30);
}

// --- Settings

class AutoSaveTest : public VisualCommandsTest {
protected:
    // The members are built before this body runs, temp before file, so the settings file sits in
    // the temporary folder; the destructor closes it before the folder goes.
    AutoSaveTest() { KConfigIni::Initconfig(file); }
    ~AutoSaveTest() override { KConfigIni::Closeconfig(); }

    TempFolder temp;
    const std::string file = temp / "config.ini";
};

// Stored settings come back when the scene loads them; each is written, also a hide (which the
// setting's default would otherwise leave out).
TEST_F(AutoSaveTest, ResultsAreStoredAndReadBack) {
    // At scale 2 the stored x and y are still design values, and the hide is written as visible=0;
    // keys appear in the order they were saved, each ended by "\r\n".
    model.SetWinScale(2);
    cmd("changeVisible", {{"mode", "hide"}, {"duration", "0"}, {"autoSave", "1"}});
    cmd("move", {{"mode", "to"}, {"x", "30"}, {"y", "40"}, {"duration", "0"}, {"autoSave", "1"}});
    cmd("changeProperty", {{"property", "hoverSound"}, {"value", ""}, {"autoSave", "1"}});
    EXPECT_EQ(KConfigIni::getConfigSec("box"), "visible=0\r\nx=30\r\ny=40\r\nhoverSound=\r\n")
        << "positions as design values";

    // The settings are opened again from the same file, and a new element with the same name "box"
    // reads the stored section.
    KConfigIni::Initconfig(file);
    scene::SceneContainer again{rt.runtime()};
    auto& other = again.add(std::make_unique<uKdObject::TKdRectangle>(&again));
    other.setName("box");
    KRectangleBase restored{rt.runtime(), &again, &other};
    // LoadConfig overrides the loaded x 1 and y 2 with the stored 30 and 40, shown at scale 2 as
    // 60 and 80.
    restored.LoadAttr(KJson::Json::parse(R"({"x": 1, "y": 2})"));
    restored.SetWinScale(2);
    restored.LoadConfig();
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.x(), 60);
    EXPECT_EQ(other.y(), 80);
}

TEST_F(AutoSaveTest, HideOnFinishStoresTheElementHidden) {
    // With autoSave the hidden state is stored as soon as the command runs, before the move ends;
    // the element itself is hidden only after 320 ms.
    cmd("move", {{"x", "5"}, {"hideOnFinish", "1"}, {"autoSave", "1"}});
    EXPECT_EQ(model.getIni("visible", true), false);
    rt.advance(320);
    EXPECT_FALSE(element.isVisible());
}

} // namespace
