#include "scene/runtime/KTimer.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using KTimer::TKTimer;

struct Firing {
    std::string name;
    std::int64_t ms;
    bool operator==(const Firing&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Firing& f) {
    return os << f.name << "@" << f.ms;
}

class KTimerTest : public ::testing::Test {
protected:
    std::unique_ptr<TKTimer> makeTimer(const std::string& name, int intervalMs) {
        auto timer = std::make_unique<TKTimer>(rt.runtime().aniThread);
        timer->setInterval(intervalMs);
        timer->onTimer = [this, name](TKTimer&) { fired.push_back({name, rt.clock.milliseconds()}); };
        return timer;
    }
    std::vector<std::int64_t> timesOf(const std::string& name) const {
        std::vector<std::int64_t> times;
        for (const Firing& f : fired)
            if (f.name == name)
                times.push_back(f.ms);
        return times;
    }

    scene::ManualSceneRuntime rt{1000};
    KTimer::TAniThread& ticks = rt.runtime().aniThread;
    std::vector<Firing> fired;
};

// A timer fires at the first tick after it is enabled, then at the first tick once its interval
// has passed since its last firing: intervals round up to the 10 ms tick.
TEST_F(KTimerTest, FiringTimesRoundUpToTheTick) {
    struct Row {
        int interval;
        std::vector<std::int64_t> times; // ms after enabling, within 300 ms
    };
    const Row rows[] = {
        {100, {10, 110, 210}},
        {250, {10, 260}},
        {25, {10, 40, 70, 100, 130, 160, 190, 220, 250, 280}},
        {1000, {10}},
    };
    for (const Row& row : rows) {
        fired.clear();
        auto timer = makeTimer("t", row.interval);
        const std::int64_t start = rt.clock.milliseconds();
        timer->setEnabled(true);
        rt.advance(300);
        std::vector<std::int64_t> times;
        for (std::int64_t t : timesOf("t"))
            times.push_back(t - start);
        EXPECT_EQ(times, row.times) << "interval " << row.interval;
    }
}

TEST_F(KTimerTest, TheTickRunsOnlyWhileATimerIsEnabled) {
    auto a = makeTimer("a", 100);
    auto b = makeTimer("b", 100);
    EXPECT_FALSE(ticks.isTicking());
    a->setEnabled(true);
    b->setEnabled(true);
    EXPECT_TRUE(ticks.isTicking());
    a->setEnabled(false);
    EXPECT_TRUE(ticks.isTicking());
    b.reset(); // freeing an enabled timer unregisters it
    EXPECT_FALSE(ticks.isTicking());
    EXPECT_EQ(ticks.timerCount(), 0u);
    EXPECT_EQ(rt.timers.activeCount(), 0u);
}

// The new interval counts from the last firing; the timer stays registered.
TEST_F(KTimerTest, ChangingTheIntervalCountsFromTheLastFiring) {
    auto timer = makeTimer("t", 100);
    timer->setEnabled(true);
    rt.advance(50); // fired at 1010
    timer->setInterval(30); // overdue: fires at the next tick
    rt.advance(50);
    EXPECT_EQ(timesOf("t"), (std::vector<std::int64_t>{1010, 1060, 1090}));
}

// A timer disabled and enabled again fires at once when its interval has passed since its last
// firing, and otherwise waits for the rest of it.
TEST_F(KTimerTest, ReEnablingKeepsTheLastFiring) {
    auto timer = makeTimer("t", 100);
    timer->setEnabled(true);
    rt.advance(10); // 1010
    timer->setEnabled(false);
    rt.advance(50);
    timer->setEnabled(true);
    rt.advance(60); // due at 1110
    timer->setEnabled(false);
    rt.advance(200);
    timer->setEnabled(true);
    rt.advance(10); // 1330: long past due
    EXPECT_EQ(timesOf("t"), (std::vector<std::int64_t>{1010, 1110, 1330}));
}

// While paused nothing fires; the first tick after fires each timer whose interval has passed,
// once: missed periods are not caught up.
TEST_F(KTimerTest, PauseHoldsEveryTimerWithoutCatchingUp) {
    auto fast = makeTimer("fast", 100);
    auto slow = makeTimer("slow", 500);
    fast->setEnabled(true);
    slow->setEnabled(true);
    rt.advance(10); // both at 1010
    ticks.setPause(true);
    rt.advance(350);
    EXPECT_EQ(fired.size(), 2u);
    ticks.setPause(false);
    rt.advance(110);
    EXPECT_EQ(timesOf("fast"), (std::vector<std::int64_t>{1010, 1370, 1470}));
    EXPECT_EQ(timesOf("slow"), (std::vector<std::int64_t>{1010}));
}

// Handlers change the list during a pass, which walks from the last enabled timer to the first.
TEST_F(KTimerTest, HandlersChangingTimersDuringAPass) {
    auto first = makeTimer("first", 100);
    auto middle = makeTimer("middle", 100);
    auto last = makeTimer("last", 100);
    std::unique_ptr<TKTimer> late;
    first->setEnabled(true);
    middle->setEnabled(true);
    last->setEnabled(true);
    bool proc = false;
    last->timeProc = [&] { proc = true; };
    last->onTimer = [&](TKTimer&) {
        fired.push_back({"last", rt.clock.milliseconds()});
        first->setEnabled(false); // not yet visited: it does not fire in this pass
        late = makeTimer("late", 100);
        late->setEnabled(true); // waits for the next pass
        last.reset();           // frees itself: its timeProc is not called
    };
    rt.advance(10);
    EXPECT_EQ(fired, (std::vector<Firing>{{"last", 1010}, {"middle", 1010}}));
    EXPECT_FALSE(proc);
    rt.advance(10);
    EXPECT_EQ(fired.back(), (Firing{"late", 1020}));
    EXPECT_EQ(ticks.timerCount(), 2u);
}

// A handler that frees a timer below it in the list moves the current one down: it is still
// looked at once per pass, so a timer of interval 0 fires once a tick.
TEST_F(KTimerTest, EachTimerFiresOncePerPass) {
    auto below = makeTimer("below", 100);
    auto current = makeTimer("current", 0);
    below->setEnabled(true);
    current->setEnabled(true);
    current->onTimer = [&](TKTimer&) {
        fired.push_back({"current", rt.clock.milliseconds()});
        below.reset();
    };
    rt.advance(20);
    EXPECT_EQ(fired, (std::vector<Firing>{{"current", 1010}, {"current", 1020}}));
}

TEST_F(KTimerTest, TimeProcFollowsOnTimerAndTagsAreFree) {
    auto timer = makeTimer("t", 100);
    timer->tag = 7;
    timer->tagString = "seven";
    std::vector<std::string> calls;
    timer->onTimer = [&](TKTimer& sender) { calls.push_back("onTimer " + sender.tagString); };
    timer->timeProc = [&] { calls.push_back("timeProc"); };
    timer->setEnabled(true);
    rt.advance(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"onTimer seven", "timeProc"}));
}

} // namespace
