#include "kit/anim/AnimationDriver.h"
#include "kit/anim/ColorAnimation.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"

#include "tests/kit/meta/FakeControl.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kit::AnimationType;
using kit::FloatAnimation;
using kit::Interpolation;

// A control as the ui share will give one: the object and its liveness together.
struct Target {
    fake::Control control{"Target"};
    kit::Liveness life;
};

// Frames come every 16 ms, so times below avoid the exact ends of 0.1 s passes.
class AnimationTest : public ::testing::Test {
protected:
    std::unique_ptr<FloatAnimation> opacityAnimation(double from = 0, double to = 1) {
        auto a = std::make_unique<FloatAnimation>(driver, target->control, target->life.token(), "Opacity");
        a->setDuration(0.1);
        a->setStartValue(from);
        a->setStopValue(to);
        a->onFinish = [this] { ++finishes; };
        return a;
    }
    // Runs the manual timers to the given time since the test began.
    void runTo(std::int64_t ms) { timers.advance(ms - clock.milliseconds()); }
    double opacity() const { return target->control.opacity(); }

    kit::ManualClock clock;
    kit::ManualTimerService timers{clock};
    kit::AnimationDriver driver{timers, clock};
    std::unique_ptr<Target> target = std::make_unique<Target>();
    int finishes = 0;
};

TEST_F(AnimationTest, RunsFromStartToStopThenFinishesOnce) {
    auto a = opacityAnimation(0.2, 1.2);
    a->start();
    EXPECT_DOUBLE_EQ(opacity(), 0.2f); // the first step runs at once
    runTo(48);
    EXPECT_NEAR(opacity(), 0.68, 1e-6);
    runTo(112);
    EXPECT_NEAR(opacity(), 1.2, 1e-6);
    EXPECT_FALSE(a->isRunning());
    runTo(500);
    EXPECT_EQ(finishes, 1);
}

TEST_F(AnimationTest, LoopAutoReverseAndInverse) {
    struct Sample {
        std::int64_t ms;
        double value;
        bool running;
    };
    struct Case {
        const char* name;
        bool loop, autoReverse, inverse;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"plain", false, false, false, {{0, 0, true}, {48, 0.48, true}, {112, 1, false}}},
        {"inverse", false, false, true, {{0, 1, true}, {48, 0.52, true}, {112, 0, false}}},
        {"autoReverse", false, true, false, {{48, 0.48, true}, {112, 0.88, true}, {160, 0.4, true}, {208, 0, false}}},
        {"autoReverse inverse", false, true, true, {{48, 0.52, true}, {112, 0.12, true}, {208, 1, false}}},
        {"loop", true, false, false, {{48, 0.48, true}, {112, 0.12, true}, {160, 0.6, true}, {1008, 0.08, true}}},
        {"loop autoReverse", true, true, false, {{112, 0.88, true}, {208, 0.08, true}, {320, 0.8, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = opacityAnimation();
        a->setLoop(c.loop);
        a->setAutoReverse(c.autoReverse);
        a->setInverse(c.inverse);
        const std::int64_t began = clock.milliseconds();
        a->start();
        for (const Sample& s : c.samples) {
            runTo(began + s.ms);
            EXPECT_NEAR(opacity(), s.value, 1e-6) << "at " << s.ms << " ms";
            EXPECT_EQ(a->isRunning(), s.running) << "at " << s.ms << " ms";
        }
    }
}

TEST_F(AnimationTest, EasesTheProgress) {
    auto a = opacityAnimation();
    a->setDuration(0.128);
    a->setAnimationType(AnimationType::Out);
    a->setInterpolation(Interpolation::Quadratic);
    a->start();
    runTo(64);
    EXPECT_NEAR(opacity(), 0.75, 1e-6);
}

TEST_F(AnimationTest, DelayWaitsAndStartFromCurrentReadsTheValueWhenTheDelayEnds) {
    target->control.setOpacity(0.7f);
    auto a = opacityAnimation(0, 1);
    a->setDelay(0.05);
    a->setStartFromCurrent(true);
    a->start();
    runTo(32);
    EXPECT_FLOAT_EQ(opacity(), 0.7f);
    target->control.setOpacity(0.5f); // changed during the delay
    runTo(48);
    EXPECT_FLOAT_EQ(opacity(), 0.5f);
    runTo(64); // 14 ms past the delay
    EXPECT_NEAR(opacity(), 0.5 + 0.5 * 0.14, 1e-6);
    EXPECT_DOUBLE_EQ(a->startValue(), 0.5f);
}

TEST_F(AnimationTest, StopJumpsToTheEndAndStopAtCurrentStaysPut) {
    struct Case {
        const char* name;
        bool autoReverse, inverse, atCurrent;
        double value;
    };
    const Case cases[] = {
        {"stop", false, false, false, 1},
        {"stop inverse", false, true, false, 0},
        {"stop autoReverse", true, false, false, 0}, // the run would end back at the start
        {"stop at current", false, false, true, 0.48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishes = 0;
        auto a = opacityAnimation();
        a->setAutoReverse(c.autoReverse);
        a->setInverse(c.inverse);
        const std::int64_t began = clock.milliseconds();
        a->start();
        runTo(began + 48);
        c.atCurrent ? a->stopAtCurrent() : a->stop();
        EXPECT_NEAR(opacity(), c.value, 1e-6);
        EXPECT_FALSE(a->isRunning());
        EXPECT_EQ(finishes, 1);
        runTo(began + 500);
        EXPECT_NEAR(opacity(), c.value, 1e-6);
        EXPECT_EQ(finishes, 1);
    }
}

TEST_F(AnimationTest, StopDuringTheDelayStillLandsOnTheEnd) {
    target->control.setOpacity(0.3f);
    auto a = opacityAnimation(0, 0.9);
    a->setDelay(1);
    a->start();
    runTo(100);
    a->stop();
    EXPECT_NEAR(opacity(), 0.9, 1e-6);
    EXPECT_EQ(finishes, 1);
}

TEST_F(AnimationTest, PausedTimeDoesNotCount) {
    auto a = opacityAnimation();
    a->start();
    runTo(48);
    a->setPaused(true);
    runTo(480);
    EXPECT_NEAR(opacity(), 0.48, 1e-6);
    EXPECT_TRUE(a->isRunning());
    a->setPaused(false);
    runTo(512);
    EXPECT_NEAR(opacity(), 0.8, 1e-6);
}

TEST_F(AnimationTest, EnablingStartsAndDisablingStops) {
    auto a = opacityAnimation();
    a->setEnabled(true);
    EXPECT_TRUE(a->isRunning());
    runTo(48);
    a->setEnabled(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_NEAR(opacity(), 1, 1e-6);
}

TEST_F(AnimationTest, ABadPathRunsToItsEndAndSetsNothing) {
    for (const char* path : {"Nope", "Fill.Nope", "Text", "Fill.Color", ""}) {
        SCOPED_TRACE(path);
        finishes = 0;
        FloatAnimation a(driver, target->control, target->life.token(), path);
        a.setDuration(0.1);
        a.setStopValue(0.25);
        a.onFinish = [this] { ++finishes; };
        a.start();
        timers.advance(200);
        EXPECT_FALSE(a.isRunning());
        EXPECT_EQ(finishes, 1);
        EXPECT_FLOAT_EQ(opacity(), 1);
        EXPECT_EQ(target->control.fill().color(), 0xFFFFFFFFu);
    }
    EXPECT_FALSE(driver.isTicking());
}

TEST_F(AnimationTest, ADeadTargetStopsItWithoutAStepOrFinish) {
    auto a = opacityAnimation();
    int steps = 0;
    a->onProcess = [&] { ++steps; };
    a->start();
    runTo(48);
    const int stepsBefore = steps;
    target.reset(); // an ASan build reports any later touch of the freed control
    runTo(200);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(steps, stepsBefore);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(driver.isTicking());
    a->start();
    a->stop();
    EXPECT_FALSE(a->isRunning());
}

TEST_F(AnimationTest, TheDriverTicksOnlyWhileSomethingRuns) {
    EXPECT_FALSE(driver.isTicking());
    auto shortOne = opacityAnimation();
    auto longOne = opacityAnimation();
    longOne->setPath("Width");
    longOne->setDuration(0.3);
    shortOne->start();
    longOne->start();
    EXPECT_TRUE(driver.isTicking());
    EXPECT_EQ(timers.activeCount(), 1u);
    runTo(112);
    EXPECT_FALSE(shortOne->isRunning());
    EXPECT_TRUE(driver.isTicking());
    runTo(320);
    EXPECT_FALSE(driver.isTicking());
    EXPECT_EQ(timers.activeCount(), 0u);

    longOne->start();
    longOne.reset(); // freed while running
    EXPECT_FALSE(driver.isTicking());
    EXPECT_EQ(driver.runningCount(), 0u);
}

TEST_F(AnimationTest, HandlersMayRestartOrFreeTheAnimation) {
    auto a = opacityAnimation();
    int runs = 0;
    a->onFinish = [&] {
        if (++runs < 3)
            a->start(); // a reused animation, as scenes do
    };
    a->start();
    runTo(1000);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(driver.isTicking());

    a->onFinish = nullptr;
    a->onProcess = [&] {
        if (opacity() > 0.5f)
            a.reset();
    };
    a->start();
    runTo(2000);
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(driver.isTicking());
}

// "Wait until the animation ends" is a bounded pump; a looping animation never ends, so only
// the bound ends the wait.
TEST_F(AnimationTest, WaitingForTheEndIsBounded) {
    kit::ManualDispatcher dispatcher(timers);
    auto a = opacityAnimation();
    a->start();
    EXPECT_TRUE(dispatcher.yieldUntil([&] { return !a->isRunning(); }, 5000));
    EXPECT_EQ(clock.milliseconds(), 112);

    a->setLoop(true);
    a->start();
    EXPECT_FALSE(dispatcher.yieldUntil([&] { return !a->isRunning(); }, 5000));
    EXPECT_EQ(clock.milliseconds(), 5112);
}

TEST(ColorInterpolationTest, EachChannelMovesOnItsOwn) {
    EXPECT_EQ(kit::interpolateColor(0xFF000020, 0x80FF4000, 0.5), 0xC0802010u);
    EXPECT_EQ(kit::interpolateColor(0x11223344, 0x55667788, 0), 0x11223344u);
    EXPECT_EQ(kit::interpolateColor(0x11223344, 0x55667788, 1), 0x55667788u);
    // Overshooting curves stop at the ends of each channel's range.
    EXPECT_EQ(kit::interpolateColor(0x10F010F0, 0xF010F010, 1.2), 0xFF00FF00u);
    EXPECT_EQ(kit::interpolateColor(0x10F010F0, 0xF010F010, -0.2), 0x00FF00FFu);
}

TEST_F(AnimationTest, AColourAnimationRunsOnAColourPath) {
    kit::ColorAnimation a(driver, target->control, target->life.token(), "fill.color");
    a.setDuration(0.1);
    a.setStartFromCurrent(true);
    a.setStopValue(0xFF000000);
    a.start();
    runTo(48);
    EXPECT_EQ(target->control.fill().color(), kit::interpolateColor(0xFFFFFFFF, 0xFF000000, 0.48));
    runTo(112);
    EXPECT_EQ(target->control.fill().color(), 0xFF000000u);

    kit::ColorAnimation onAFloat(driver, target->control, target->life.token(), "Opacity");
    onAFloat.setDuration(0.1);
    onAFloat.setStopValue(0);
    onAFloat.start();
    runTo(300);
    EXPECT_FALSE(onAFloat.isRunning());
    EXPECT_FLOAT_EQ(opacity(), 1);
}

} // namespace
