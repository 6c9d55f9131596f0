#include "scene/runtime/KAni.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include "kit/widgets/ScrollBox.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::PointF;
using KAni::TKFloatAnimation;
using KAni::TKPositionAnimation;
using KAni::TSizeAnimation;

class KAniTest : public ::testing::Test {
protected:
    KAniTest() { element.setBounds(10, 20, 100, 50); }

    // Frames come every 16 ms; stepping to whole frames keeps the expected values exact.
    void advanceTo(std::int64_t msFromStart) { rt.advance(msFromStart - (rt.clock.milliseconds() - kStart)); }

    static constexpr std::int64_t kStart = 1000;
    scene::ManualSceneRuntime rt{kStart};
    kit::Control element;
};

// Width and height follow the eased time from the current size; the position stays.
TEST_F(KAniTest, SizeAnimationValuesAtFixedTimes) {
    auto& ani = element.addAnimation(std::make_unique<TSizeAnimation>(rt.animations, element));
    ani.setDuration(0.32);
    ani.setStopValue({200, 150});
    ani.start();
    advanceTo(160);
    EXPECT_EQ(ani.startValue(), (PointF{100, 50}));
    EXPECT_EQ(ani.currentValue(), (PointF{150, 100}));
    EXPECT_EQ(element.boundsRect(), (kit::RectF{10, 20, 160, 120}));
    advanceTo(320);
    EXPECT_FALSE(ani.isRunning());
    EXPECT_EQ(element.boundsRect(), (kit::RectF{10, 20, 210, 170}));
    EXPECT_TRUE(element.isVisible());
}

// With InverseOnFinish each start plays the way back; onFinish still sees the run's own ends.
TEST_F(KAniTest, InverseOnFinishPlaysBackAndForth) {
    auto& ani = element.addAnimation(std::make_unique<TSizeAnimation>(rt.animations, element));
    ani.setStartFromCurrent(false);
    ani.setStartValue({100, 50});
    ani.setStopValue({200, 150});
    ani.setInverseOnFinish(true);
    std::vector<PointF> stopsSeen;
    ani.onFinish = [&] { stopsSeen.push_back(ani.stopValue()); };
    std::vector<float> widths;
    for (int run = 0; run < 3; ++run) {
        ani.start();
        rt.advance(400);
        widths.push_back(element.width());
    }
    EXPECT_EQ(widths, (std::vector<float>{200, 100, 200}));
    EXPECT_EQ(stopsSeen, (std::vector<PointF>{{200, 150}, {100, 50}, {200, 150}}));
}

// The finish hides the parent for HideOnFinish or an opacity of 0, before onFinish runs.
TEST_F(KAniTest, FinishHidesTheParent) {
    struct Row {
        bool hideOnFinish;
        float opacity;
        bool visibleAtEnd;
    };
    const Row rows[] = {{false, 1, true}, {true, 1, false}, {false, 0, false}};
    for (const Row& row : rows) {
        kit::Control parent;
        parent.setOpacity(row.opacity);
        auto& ani = parent.addAnimation(std::make_unique<TKPositionAnimation>(rt.animations, parent));
        ani.setHideOnFinish(row.hideOnFinish);
        ani.setStopValue({30, 40});
        bool visibleInHandler = true;
        ani.onFinish = [&] { visibleInHandler = parent.isVisible(); };
        ani.start();
        rt.advance(250);
        EXPECT_EQ(parent.position().point(), (PointF{30, 40}));
        EXPECT_EQ(parent.isVisible(), row.visibleAtEnd) << row.hideOnFinish << " " << row.opacity;
        EXPECT_EQ(visibleInHandler, row.visibleAtEnd);
    }
}

// A position animation of a scroll box's content moves the scroll box.
TEST_F(KAniTest, PositionAnimationUnderAScrollBoxMovesTheScrollBox) {
    kit::ScrollBox box;
    box.setBounds(5, 5, 100, 100);
    auto& ani = box.content().addAnimation(std::make_unique<TKPositionAnimation>(rt.animations, box.content()));
    ani.setStopValue({25, 45});
    ani.setDuration(0.192);
    ani.start();
    advanceTo(96);
    EXPECT_EQ(box.position().point(), (PointF{15, 25}));
    rt.advance(200);
    EXPECT_EQ(box.position().point(), (PointF{25, 45}));
}

// A float animation of "Opacity" that ends at 0 hides the control; InverseOnFinish swaps its
// ends after onFinish ran; an animation freed by its own onFinish goes quietly.
TEST_F(KAniTest, FloatAnimationFinishRules) {
    auto ani = std::make_unique<TKFloatAnimation>(rt.animations, element, element.token(), "Opacity");
    ani->setStartValue(1);
    ani->setStopValue(0);
    ani->setDuration(0.32);
    ani->setInverseOnFinish(true);
    double stopInHandler = -1;
    ani->onFinish = [&] { stopInHandler = ani->stopValue(); };
    ani->start();
    advanceTo(80);
    EXPECT_FLOAT_EQ(element.opacity(), 0.75f);
    rt.advance(400);
    EXPECT_FALSE(element.isVisible());
    EXPECT_EQ(stopInHandler, 0);
    EXPECT_EQ(ani->startValue(), 0);
    EXPECT_EQ(ani->stopValue(), 1);
    ani->onFinish = [&] { ani.reset(); };
    ani->start();
    rt.advance(400);
    EXPECT_EQ(ani, nullptr);
    EXPECT_FLOAT_EQ(element.opacity(), 1);
}

// On an effect's "Progress", HideOnFinish hides the effect's control.
TEST_F(KAniTest, FloatAnimationOfAnEffectHidesItsControl) {
    auto& effect = element.addEffect(std::make_unique<KAni::TFadeSlideTransitionEffect>());
    auto& ani = element.addAnimation(std::make_unique<TKFloatAnimation>(rt.animations, effect, element.token(), "Progress"));
    ani.setStopValue(100);
    ani.setDuration(0.32);
    ani.setHideOnFinish(true);
    ani.setTransitionEffectStyle("FadeSlide");
    ani.start();
    advanceTo(160);
    EXPECT_FLOAT_EQ(effect.progress(), 50);
    EXPECT_TRUE(element.isVisible());
    rt.advance(200);
    EXPECT_FLOAT_EQ(effect.progress(), 100);
    EXPECT_FALSE(element.isVisible());
}

// Two flashes between the messages, ending invisible; with fade the opacity then rises to 1.
TEST_F(KAniTest, FlashInFlashesThenFades) {
    for (const bool fade : {false, true}) {
        element.setVisible(false);
        std::vector<float> seen;
        std::function<void()> watch = [&] {
            seen.push_back(element.opacity());
            rt.dispatcher.post(watch); // runs at the next pump, not this one
        };
        rt.dispatcher.post(watch);
        KAni::AniFlashIn(element, fade, rt.runtime());
        watch = [] {};
        EXPECT_EQ(seen, (std::vector<float>{1, 0, 1, 0}));
        EXPECT_TRUE(element.isVisible());
        rt.advance(144); // nine frames
        EXPECT_NEAR(element.opacity(), fade ? 0.48 : 0.0, 1e-5);
        rt.advance(200);
        EXPECT_FLOAT_EQ(element.opacity(), fade ? 1.0f : 0.0f);
        EXPECT_EQ(rt.animations.runningCount(), 0u);
        rt.dispatcher.processPending();
    }
}

// A control freed by a message during the flashes ends the flash there.
TEST_F(KAniTest, FlashInStopsWhenTheControlGoes) {
    auto control = std::make_unique<kit::Control>();
    rt.dispatcher.post([&] { control.reset(); });
    KAni::AniFlashIn(*control, true, rt.runtime());
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(rt.animations.runningCount(), 0u);
}

} // namespace
