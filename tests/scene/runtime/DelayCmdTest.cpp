#include "scene/runtime/KTimer.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include "kit/ui/Control.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using UKIntf::TCmdParams;

struct CmdRun {
    std::string target;
    std::string cmd;
    std::int64_t ms;
    const kit::meta::Object* sender;
    TCmdParams params;
};

// A command target that records what it is asked to run; onCmd lets a test act inside a command.
class Target final : public UKIntf::IKCMDIntf {
public:
    Target(std::string name, std::vector<CmdRun>& log, const kit::Clock& clock) : m_name(std::move(name)), m_log(log), m_clock(clock) {}

    bool DoDelayCmd(kit::meta::Object*, std::string_view, const TCmdParams&, float) override { return false; }
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const TCmdParams& params) override {
        m_log.push_back({m_name, std::string(cmd), m_clock.milliseconds(), sender, params});
        if (const auto handler = onCmd) // a copy: the handler may free this target
            handler(cmd);
        return true;
    }
    std::string GetCmdList() override { return {}; }
    std::string GetPropList() override { return {}; }
    bool IsAnimationCmd(std::string_view) override { return false; }
    kit::meta::Object* GetObject() override { return nullptr; }
    kit::AliveToken CmdAliveToken() const override { return m_life.token(); }

    std::function<void(std::string_view)> onCmd;

private:
    std::string m_name;
    std::vector<CmdRun>& m_log;
    const kit::Clock& m_clock;
    kit::Liveness m_life;
};

class DelayCmdTest : public ::testing::Test {
protected:
    std::unique_ptr<Target> makeTarget(std::string name) {
        return std::make_unique<Target>(std::move(name), runs, rt.clock);
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> cmds;
        for (const CmdRun& r : runs)
            cmds.push_back(r.cmd + "@" + std::to_string(r.ms));
        return cmds;
    }

    scene::ManualSceneRuntime rt{1000};
    KTimer::TDelayCmdThread& queue = rt.runtime().delayCmds;
    std::vector<CmdRun> runs;
    std::unique_ptr<Target> a = makeTarget("a");
};

// Delays round to whole milliseconds and run at the first tick at or after the due time; 0 or
// less waits for the next tick. A missing target or a blank command queues nothing, and the
// command word goes as given.
TEST_F(DelayCmdTest, DueTimesAndWhatIsQueued) {
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), " show ", {});
    queue.DelayDoCmd(nullptr, -1.0f, a.get(), "late", {});
    queue.DelayDoCmd(nullptr, 0.0254f, a.get(), "quarter", {});
    queue.DelayDoCmd(nullptr, std::nanf(""), a.get(), "nan", {});
    queue.DelayDoCmd(nullptr, std::numeric_limits<float>::infinity(), a.get(), "never", {});
    queue.DelayDoCmd(nullptr, 0.0f, nullptr, "nobody", {});
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), " \t", {});
    EXPECT_EQ(queue.count(), 5u);
    EXPECT_TRUE(runs.empty()); // nothing runs inline
    rt.advance(40);
    EXPECT_EQ(commands(), (std::vector<std::string>{"nan@1010", "late@1010", " show @1010", "quarter@1030"}));
    EXPECT_EQ(queue.count(), 1u); // "never" waits for ever, and keeps the tick on
    EXPECT_TRUE(queue.isTicking());
}

// The tick runs while anything waits and stops once the queue is empty.
TEST_F(DelayCmdTest, TheTickRunsWhileCommandsWait) {
    EXPECT_FALSE(queue.isTicking());
    queue.DelayDoCmd(nullptr, 0.05f, a.get(), "one", {});
    queue.DelayDoCmd(nullptr, 0.2f, a.get(), "two", {});
    EXPECT_TRUE(queue.isTicking());
    rt.advance(100);
    EXPECT_TRUE(queue.isTicking());
    rt.advance(100);
    EXPECT_EQ(commands(), (std::vector<std::string>{"one@1050", "two@1200"}));
    rt.advance(10);
    EXPECT_FALSE(queue.isTicking());
    EXPECT_EQ(rt.timers.activeCount(), 0u);
}

// Commands due in one pass run from the most recently queued to the oldest, whatever their due
// times; a command queued by a running command waits for a later pass, even without delay.
TEST_F(DelayCmdTest, OnePassRunsNewestFirstAndQueuedCommandsWait) {
    auto b = makeTarget("b");
    a->onCmd = [&](std::string_view cmd) {
        if (cmd == "first")
            queue.DelayDoCmd(nullptr, 0.0f, b.get(), "queued", {});
    };
    queue.DelayDoCmd(nullptr, 0.008f, a.get(), "first", {});
    queue.DelayDoCmd(nullptr, 0.002f, b.get(), "second", {});
    queue.DelayDoCmd(nullptr, 0.005f, a.get(), "third", {});
    rt.advance(10);
    EXPECT_EQ(commands(), (std::vector<std::string>{"third@1010", "second@1010", "first@1010"}));
    rt.advance(10);
    EXPECT_EQ(commands().back(), "queued@1020");
}

// The same command for the same target and sender, due at the same time with the same parameters,
// waits once; any difference queues it again.
TEST_F(DelayCmdTest, DuplicatesWaitOnce) {
    auto b = makeTarget("b");
    kit::Control sender;
    queue.DelayDoCmd(nullptr, 0.1f, a.get(), "go", {{"x", "1"}});
    queue.DelayDoCmd(nullptr, 0.1f, a.get(), "go", {{"x", "1"}});
    queue.DelayDoCmd(nullptr, 0.1f, a.get(), "go", {{"x", "2"}});
    queue.DelayDoCmd(nullptr, 0.1f, a.get(), "Go", {{"x", "1"}});
    queue.DelayDoCmd(nullptr, 0.1f, b.get(), "go", {{"x", "1"}});
    queue.DelayDoCmd(&sender, 0.1f, a.get(), "go", {{"x", "1"}});
    queue.DelayDoCmd(nullptr, 0.2f, a.get(), "go", {{"x", "1"}});
    EXPECT_EQ(queue.count(), 6u);
    rt.advance(200);
    EXPECT_EQ(runs.size(), 6u);
    // Once it ran, the same command may wait again.
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "go", {});
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "go", {});
    rt.advance(10);
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "go", {});
    rt.advance(10);
    EXPECT_EQ(runs.size(), 8u);
}

// A removed command does not run, also when a command of the same pass removes it.
TEST_F(DelayCmdTest, RemovedCommandsDoNotRun) {
    const auto waiting = [&](std::string cmd) {
        KTimer::RDelayCmdData data;
        data.ci = a.get();
        data.ciAlive = a->CmdAliveToken();
        data.tmout = 1000;
        data.cmd = std::move(cmd);
        return data;
    };
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "victim", {});
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "early", {});
    queue.DelayDoCmd(nullptr, 0.0f, a.get(), "remover", {});
    EXPECT_TRUE(queue.RemoveDelayCmd(waiting("early")));
    EXPECT_FALSE(queue.RemoveDelayCmd(waiting("early")));
    a->onCmd = [&](std::string_view cmd) {
        if (cmd == "remover") {
            EXPECT_TRUE(queue.RemoveDelayCmd(waiting("victim")));
        }
    };
    rt.advance(20);
    EXPECT_EQ(commands(), (std::vector<std::string>{"remover@1010"}));
    EXPECT_EQ(queue.count(), 0u);
    EXPECT_FALSE(queue.isTicking());
}

// The queue keeps its own copy of the parameters: the caller's dictionary may change or go.
TEST_F(DelayCmdTest, ParametersAreCopied) {
    auto params = std::make_unique<TCmdParams>(TCmdParams{{"duration", "0.3"}});
    queue.DelayDoCmd(nullptr, 0.05f, a.get(), "fade", *params);
    (*params)["duration"] = "9";
    params.reset();
    rt.advance(50);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].params, (TCmdParams{{"duration", "0.3"}}));
}

// A target freed before its command is due never hears of it, also when an earlier command of the
// same pass frees it; the others still run. A freed sender reaches the target as no sender.
TEST_F(DelayCmdTest, FreedTargetsAndSenders) {
    auto b = makeTarget("b");
    auto c = makeTarget("c");
    auto sender = std::make_unique<kit::Control>();
    kit::Control keptSender;
    queue.DelayDoCmd(nullptr, 0.05f, b.get(), "toFreed", {});
    queue.DelayDoCmd(sender.get(), 0.05f, a.get(), "fromFreed", {});
    queue.DelayDoCmd(&keptSender, 0.05f, a.get(), "fromKept", {});
    queue.DelayDoCmd(nullptr, 0.05f, c.get(), "freedInPass", {});
    queue.DelayDoCmd(nullptr, 0.05f, a.get(), "freeC", {});
    a->onCmd = [&](std::string_view cmd) {
        if (cmd == "freeC")
            c.reset();
    };
    b.reset();
    sender.reset();
    rt.advance(50);
    EXPECT_EQ(commands(), (std::vector<std::string>{"freeC@1050", "fromKept@1050", "fromFreed@1050"}));
    EXPECT_EQ(runs[1].sender, &keptSender);
    EXPECT_EQ(runs[2].sender, nullptr);
    EXPECT_EQ(queue.count(), 0u);
}

// Due times are 64-bit clock milliseconds: nothing wraps after 49.7 days of uptime.
TEST_F(DelayCmdTest, DueTimesDoNotWrap) {
    scene::ManualSceneRuntime longUp{(std::int64_t{1} << 32) - 20};
    auto target = std::make_unique<Target>("t", runs, longUp.clock);
    longUp.runtime().delayCmds.DelayDoCmd(nullptr, 0.1f, target.get(), "wait", {});
    longUp.advance(90);
    EXPECT_TRUE(runs.empty());
    longUp.advance(10);
    EXPECT_EQ(runs.size(), 1u);
}

// Commands left after a pass keep the tick on and run in time.
TEST_F(DelayCmdTest, CommandsLeftAfterAPassStillRun) {
    auto b = makeTarget("b");
    queue.DelayDoCmd(nullptr, 0.3f, a.get(), "later", {});
    queue.DelayDoCmd(nullptr, 0.01f, b.get(), "soon", {});
    b->onCmd = [&](std::string_view) { b.reset(); };
    rt.advance(300);
    EXPECT_EQ(commands(), (std::vector<std::string>{"soon@1010", "later@1300"}));
}

} // namespace
