#include "kit/time/ManualTimerService.h"
#include "kit/time/Timer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::ManualClock;
using kit::ManualTimerService;
using kit::Timer;

struct Firing {
    std::string name;
    std::int64_t ms;
    bool operator==(const Firing&) const = default;
};

class TimerTest : public ::testing::Test {
protected:
    std::unique_ptr<Timer> makeTimer(std::string name, std::int64_t intervalMs) {
        auto timer = std::make_unique<Timer>(timers);
        timer->setInterval(intervalMs);
        timer->onTimer = [this, name] { fired.push_back({name, clock.milliseconds()}); };
        return timer;
    }

    ManualClock clock{1000};
    ManualTimerService timers{clock};
    std::vector<Firing> fired;
};

TEST_F(TimerTest, FireInTimeOrderEachAtItsOwnTime) {
    auto fast = makeTimer("fast", 100);
    auto slow = makeTimer("slow", 250);
    fast->start();
    slow->start();

    timers.advance(600);

    // At 1500 both fall due; the slow one was scheduled for it first.
    const std::vector<Firing> expected = {{"fast", 1100}, {"fast", 1200}, {"slow", 1250}, {"fast", 1300},
                                          {"fast", 1400}, {"slow", 1500}, {"fast", 1500}, {"fast", 1600}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.milliseconds(), 1600);
}

TEST_F(TimerTest, SmallStepsFireTheSameAsOneBigStep) {
    auto timer = makeTimer("t", 30);
    timer->start();
    for (int i = 0; i < 10; ++i)
        timers.advance(7);
    timers.advance(30);
    const std::vector<Firing> expected = {{"t", 1030}, {"t", 1060}, {"t", 1090}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerTest, RearmingCountsAWholeIntervalFromNow) {
    auto timer = makeTimer("t", 100);
    timer->start();
    timers.advance(60);
    timer->start(); // re-armed at 1060
    timers.advance(60);
    EXPECT_TRUE(fired.empty());
    timers.advance(40);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].ms, 1160);

    timers.advance(10);
    timer->setInterval(50); // re-armed at 1170
    timer->setEnabled(true); // already on: changes nothing
    timers.advance(100);
    const std::vector<Firing> expected = {{"t", 1160}, {"t", 1220}, {"t", 1270}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerTest, StoppingInTheHandlerMakesAOneShot) {
    auto timer = makeTimer("t", 100);
    timer->onTimer = [&] {
        fired.push_back({"t", clock.milliseconds()});
        timer->stop();
    };
    timer->start();
    timers.advance(1000);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(timer->isEnabled());
    EXPECT_EQ(timers.activeCount(), 0u);
}

// The handler frees the other timer due at the same moment, and then its own.
TEST_F(TimerTest, AHandlerMayFreeTimersIncludingItsOwn) {
    auto first = makeTimer("first", 100);
    auto second = makeTimer("second", 100);
    first->onTimer = [&] {
        fired.push_back({"first", clock.milliseconds()});
        second.reset();
        first.reset();
    };
    first->start();
    second->start();
    timers.advance(500);
    const std::vector<Firing> expected = {{"first", 1100}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TimerTest, AHandlerMayStartATimerThatFallsDueInTheSameAdvance) {
    auto later = makeTimer("later", 30);
    auto starter = makeTimer("starter", 100);
    starter->onTimer = [&] {
        fired.push_back({"starter", clock.milliseconds()});
        starter->stop();
        later->start();
    };
    starter->start();
    timers.advance(170);
    const std::vector<Firing> expected = {{"starter", 1100}, {"later", 1130}, {"later", 1160}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimerTest, DestroyingOrStoppingCancels) {
    auto timer = makeTimer("t", 100);
    timer->start();
    EXPECT_EQ(timers.activeCount(), 1u);
    timer->stop();
    EXPECT_EQ(timers.activeCount(), 0u);
    timer->start();
    timer.reset();
    EXPECT_EQ(timers.activeCount(), 0u);
    timers.advance(1000);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, IntervalBelowOneMillisecondNeverFires) {
    auto timer = makeTimer("t", 0);
    timer->start();
    timers.advance(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(timer->isEnabled());
    timer->setInterval(40);
    timers.advance(100);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, ATimerWhoseOwnerIsGoneStopsInsteadOfFiring) {
    auto owner = std::make_unique<kit::Liveness>();
    Timer timer(timers, owner->token());
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(100);
    timer.start();
    timers.advance(100);
    owner.reset();
    timers.advance(300);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timers.activeCount(), 0u);
}

} // namespace
