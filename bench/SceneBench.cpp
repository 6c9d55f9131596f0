// Times the scene runtime on a manual clock: one tick of 1000 light timers (none due, all due), and
// 10,000 delayed commands queued and run (all due in one pass, and spread over a second of ticks).
#include "scene/runtime/KTimer.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimers = 1000;
constexpr int kCommands = 10000;
constexpr int kRounds = 50;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A command target that counts what it runs.
class Counter final : public UKIntf::IKCMDIntf {
public:
    bool DoDelayCmd(kit::meta::Object*, std::string_view, const UKIntf::TCmdParams&, float) override { return false; }
    bool DoCmd(kit::meta::Object*, std::string_view, const UKIntf::TCmdParams&) override {
        ++runs;
        return true;
    }
    std::string GetCmdList() override { return {}; }
    std::string GetPropList() override { return {}; }
    bool IsAnimationCmd(std::string_view) override { return false; }
    kit::meta::Object* GetObject() override { return nullptr; }
    kit::AliveToken CmdAliveToken() const override { return m_life.token(); }

    long long runs = 0;

private:
    kit::Liveness m_life;
};

// Microseconds of one 10 ms tick with kTimers enabled timers of the interval, median of many.
double tickMicroseconds(int intervalMs) {
    scene::ManualSceneRuntime rt;
    long long fired = 0;
    std::vector<std::unique_ptr<KTimer::TKTimer>> timers;
    for (int i = 0; i < kTimers; ++i) {
        auto& timer = *timers.emplace_back(std::make_unique<KTimer::TKTimer>(rt.runtime().aniThread));
        timer.setInterval(intervalMs);
        timer.onTimer = [&fired](KTimer::TKTimer&) { ++fired; };
        timer.setEnabled(true);
    }
    rt.advance(10); // every timer fires at its first tick
    std::vector<double> ticks;
    for (int i = 0; i < 1000; ++i) {
        const Clock::time_point start = Clock::now();
        rt.advance(10);
        ticks.push_back(microsecondsSince(start));
    }
    if (fired < kTimers)
        std::printf("  (only %lld firings)\n", fired);
    return median(ticks);
}

struct QueueTimes {
    double addMs;
    double runMs;
};

// Queues kCommands distinct commands for one target, delays 0 or spread over spreadMs, and runs
// them, kRounds times on one queue: the first round finds it new, the later ones reuse its room.
std::vector<QueueTimes> queueTimes(int spreadMs) {
    scene::ManualSceneRuntime rt;
    Counter target;
    std::vector<UKIntf::TCmdParams> params(kCommands);
    for (int i = 0; i < kCommands; ++i)
        params[i] = {{"index", std::to_string(i)}, {"duration", "0.3"}};
    KTimer::TDelayCmdThread& queue = rt.runtime().delayCmds;
    std::vector<QueueTimes> rounds;
    for (int round = 0; round < kRounds; ++round) {
        target.runs = 0;
        const Clock::time_point added = Clock::now();
        for (int i = 0; i < kCommands; ++i) {
            const float delay = spreadMs > 0 ? static_cast<float>(i % spreadMs) / 1000.0f : 0.0f;
            queue.DelayDoCmd(nullptr, delay, &target, "move", params[i]);
        }
        const double addUs = microsecondsSince(added);
        const Clock::time_point ran = Clock::now();
        rt.advance(spreadMs + 10);
        const double runUs = microsecondsSince(ran);
        if (target.runs != kCommands || queue.count() != 0)
            std::printf("  (ran %lld of %d)\n", target.runs, kCommands);
        rounds.push_back({addUs / 1000, runUs / 1000});
    }
    return rounds;
}

} // namespace

int main() {
    std::printf("%d light timers, one tick (median of 1000):\n", kTimers);
    std::printf("  none due (1000 ms): %8.2f us\n", tickMicroseconds(1000));
    std::printf("  all due (10 ms):    %8.2f us\n", tickMicroseconds(10));

    std::printf("%d delayed commands, first round and median of %d on one queue:\n", kCommands, kRounds);
    for (const int spread : {0, 1000}) {
        const std::vector<QueueTimes> rounds = queueTimes(spread);
        std::vector<double> adds, runs, totals;
        for (const QueueTimes& t : rounds) {
            adds.push_back(t.addMs);
            runs.push_back(t.runMs);
            totals.push_back(t.addMs + t.runMs);
        }
        std::printf("  %s first: add %6.2f ms, run %6.2f ms, both %6.2f ms\n",
                    spread == 0 ? "all due at once:" : "spread over 1 s:", rounds[0].addMs, rounds[0].runMs,
                    rounds[0].addMs + rounds[0].runMs);
        std::printf("  %16s median: add %6.2f ms, run %6.2f ms, both %6.2f ms\n", "", median(adds), median(runs),
                    median(totals));
    }
    return 0;
}
