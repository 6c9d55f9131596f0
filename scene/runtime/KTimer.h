// The scene's light timers on one shared 10 ms tick, and the queue of delayed commands.
#pragma once

#include "scene/runtime/DelayCmdIndex.h"
#include "scene/runtime/UKIntf.h"

#include "kit/base/Liveness.h"
#include "kit/time/Clock.h"
#include "kit/time/Timer.h"
#include "kit/time/TimerService.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KTimer {

class TAniThread;

// A light timer: no platform timer of its own, it fires on the shared tick of its TAniThread, at
// the first tick after its interval has passed since its last firing (missed periods are not
// caught up). A timer fires at the first tick after it is first enabled. Main thread only; a
// handler may free the timer, or enable and disable any timer.
class TKTimer {
public:
    static constexpr int kDefaultIntervalMs = 1000;

    // aniThread outlives the timer.
    explicit TKTimer(TAniThread& aniThread);
    ~TKTimer();
    TKTimer(const TKTimer&) = delete;
    TKTimer& operator=(const TKTimer&) = delete;

    // Enabling registers it with the tick, disabling unregisters it.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Milliseconds; the new interval counts from the last firing.
    int interval() const { return m_intervalMs; }
    void setInterval(int ms) { m_intervalMs = ms; }

    std::function<void(TKTimer& sender)> onTimer;
    std::function<void()> timeProc; // after onTimer, on every firing

    // Free slots for the timer's user.
    int tag = 0;
    float tagFloat = 0;
    std::string tagString;

private:
    friend class TAniThread;
    static constexpr std::int64_t kNeverFired = std::numeric_limits<std::int64_t>::min();

    bool isDue(std::int64_t nowMs) const {
        return m_lastDoMs == kNeverFired || nowMs - m_lastDoMs >= m_intervalMs;
    }
    void DoTimer();

    TAniThread& m_aniThread;
    bool m_enabled = false;
    int m_intervalMs = kDefaultIntervalMs;
    std::int64_t m_lastDoMs = kNeverFired; // clock milliseconds of the last firing
    std::uint64_t m_visitedPass = 0;       // the tick pass that last looked at it
    kit::Liveness m_life;                  // its handler may free it
};

// The shared 10 ms tick of the light timers, running while any timer is enabled. While paused
// (the view pager pauses it during a drag) no timer fires; afterwards the first tick fires every
// timer whose interval has passed. Outlives every TKTimer made on it.
class TAniThread {
public:
    static constexpr std::int64_t kTickMs = 10;

    TAniThread(kit::TimerService& timers, const kit::Clock& clock);
    TAniThread(const TAniThread&) = delete;
    TAniThread& operator=(const TAniThread&) = delete;

    void AddAnimation(TKTimer& timer);
    void RemoveAnimation(TKTimer& timer);

    bool isPause() const { return m_isPause; }
    void setPause(bool pause) { m_isPause = pause; }

    bool isTicking() const { return m_tick.isEnabled(); }
    std::size_t timerCount() const { return m_aniList.size(); }

private:
    void tick();

    const kit::Clock& m_clock;
    std::vector<TKTimer*> m_aniList; // the enabled timers, not owned
    std::uint64_t m_pass = 0;
    bool m_isPause = false;
    kit::Timer m_tick;
};

// One queued command. The parameters are the queue's own copy; target and sender are not owned
// and are only used while their tokens say they live.
struct RDelayCmdData {
    kit::meta::Object* sender = nullptr;
    std::optional<kit::AliveToken> senderAlive; // nothing when the sender's life cannot be known
    UKIntf::IKCMDIntf* ci = nullptr;
    kit::AliveToken ciAlive;
    std::int64_t tmout = 0; // clock milliseconds at which it is due
    std::string cmd;
    UKIntf::TCmdParams pms;
    // Kept by the queue: the order of queuing and the duplicate check's hash.
    std::uint64_t order = 0;
    std::size_t key = 0;
};

// The queue of delayed commands: on a 10 ms tick that runs while commands wait, each command whose
// time has come is handed to its target's DoCmd. Those due in one pass run newest first; a
// command queued by a running command waits for a later pass, even with no delay. A command whose
// target is gone is dropped; one whose sender is gone runs with no sender. Main thread only.
class TDelayCmdThread {
public:
    static constexpr std::int64_t kTickMs = 10;

    TDelayCmdThread(kit::TimerService& timers, const kit::Clock& clock);
    TDelayCmdThread(const TDelayCmdThread&) = delete;
    TDelayCmdThread& operator=(const TDelayCmdThread&) = delete;

    // Queues target->DoCmd(sender, cmd, params) to run delay seconds from now (at the next tick
    // for 0 or less). Nothing is queued without a target or for a command blank after trimming;
    // the command goes as given. The same command, sender, target, due time and parameters
    // already waiting are not queued twice.
    void DelayDoCmd(kit::meta::Object* sender, float delay, UKIntf::IKCMDIntf* target, std::string_view cmd,
                    const UKIntf::TCmdParams& params);

    // False for a duplicate of a waiting command.
    bool AddDelayCmd(RDelayCmdData data);
    // Removes the first waiting command equal to data; false when there is none.
    bool RemoveDelayCmd(const RDelayCmdData& data);

    bool isTicking() const { return m_tick.isEnabled(); }
    // The commands waiting, including any whose target is gone but whose time has not come.
    std::size_t count() const { return m_count; }

private:
    struct DueTime {
        std::int64_t tmout;
        std::uint64_t order;
    };

    static bool laterDue(const DueTime& a, const DueTime& b);
    void tick();
    RDelayCmdData* find(std::uint64_t order);
    RDelayCmdData* findSame(const RDelayCmdData& data);
    void takeOut(RDelayCmdData& data);
    void compact();

    const kit::Clock& m_clock;
    // In queuing order; entries run or removed are left blank (no target) until compacted away.
    std::vector<RDelayCmdData> m_list;
    std::size_t m_count = 0;                                     // the entries not blank
    std::vector<DueTime> m_due;                                  // a heap, earliest first; may name blanks
    DelayCmdIndex m_keys;                                        // duplicate check: hash -> order
    std::uint64_t m_lastOrder = 0;
    kit::Timer m_tick;
};

} // namespace KTimer
