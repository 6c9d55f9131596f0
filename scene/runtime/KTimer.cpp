#include "scene/runtime/KTimer.h"

#include "shared/kStrings.h"

#include "kit/ui/Control.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace KTimer {

// ---- TKTimer

TKTimer::TKTimer(TAniThread& aniThread) : m_aniThread(aniThread) {}

TKTimer::~TKTimer() {
    onTimer = nullptr;
    setEnabled(false);
}

void TKTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    enabled ? m_aniThread.AddAnimation(*this) : m_aniThread.RemoveAnimation(*this);
}

void TKTimer::DoTimer() {
    const kit::AliveToken self = m_life.token();
    if (onTimer) {
        const auto handler = onTimer; // a copy: the handler may free this timer
        handler(*this);
        if (!self.isAlive())
            return;
    }
    if (timeProc) {
        const auto proc = timeProc;
        proc();
    }
}

// ---- TAniThread

TAniThread::TAniThread(kit::TimerService& timers, const kit::Clock& clock) : m_clock(clock), m_tick(timers) {
    m_tick.setInterval(kTickMs);
    m_tick.onTimer = [this] { tick(); };
}

void TAniThread::AddAnimation(TKTimer& timer) {
    if (std::find(m_aniList.begin(), m_aniList.end(), &timer) == m_aniList.end()) {
        timer.m_visitedPass = m_pass; // enabled during a pass: it waits for the next one
        m_aniList.push_back(&timer);
    }
    if (timer.isEnabled())
        m_tick.setEnabled(true);
}

void TAniThread::RemoveAnimation(TKTimer& timer) {
    std::erase(m_aniList, &timer);
    if (m_aniList.empty())
        m_tick.setEnabled(false);
}

// Last to first. Handlers may free, disable or enable timers: the index is kept inside the list,
// a timer is looked at once per pass however the list moved, and timers enabled during the pass
// wait for the next one.
void TAniThread::tick() {
    if (m_isPause)
        return;
    const std::int64_t now = m_clock.milliseconds();
    const std::uint64_t pass = ++m_pass;
    const auto last = [this] { return static_cast<std::ptrdiff_t>(m_aniList.size()) - 1; };
    for (std::ptrdiff_t i = last(); i >= 0; i = std::min(i - 1, last())) {
        TKTimer& timer = *m_aniList[static_cast<std::size_t>(i)];
        if (timer.m_visitedPass == pass)
            continue;
        timer.m_visitedPass = pass;
        if (timer.m_enabled && timer.isDue(now)) {
            timer.m_lastDoMs = now;
            timer.DoTimer();
        }
    }
}

// ---- TDelayCmdThread

namespace {

// Delays beyond about three years wait for ever as far as a scene is concerned.
constexpr double kMaxDelayMs = 1e11;

std::int64_t delayMs(float delay) {
    if (std::isnan(delay))
        return 0;
    return std::llround(std::clamp(static_cast<double>(delay) * 1000.0, -kMaxDelayMs, kMaxDelayMs));
}

// The sender's life where the sender shows it: a control's, or a command target's.
std::optional<kit::AliveToken> lifeOf(kit::meta::Object* sender) {
    if (const auto* control = dynamic_cast<const kit::Control*>(sender))
        return control->token();
    if (const auto* target = dynamic_cast<const UKIntf::IKCMDIntf*>(sender))
        return target->CmdAliveToken();
    return std::nullopt;
}

bool senderGone(const RDelayCmdData& d) {
    return d.senderAlive && !d.senderAlive->isAlive();
}

std::size_t keyOf(const RDelayCmdData& d) {
    std::size_t h = std::hash<const void*>{}(d.ci);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>{}(d.sender));
    mix(std::hash<std::int64_t>{}(d.tmout));
    mix(std::hash<std::string>{}(d.cmd));
    return h;
}

// A command whose target or sender is gone matches nothing: a new object may reuse the address.
bool sameCommand(const RDelayCmdData& a, const RDelayCmdData& b) {
    return a.ci == b.ci && a.sender == b.sender && a.tmout == b.tmout && a.cmd == b.cmd && a.pms == b.pms &&
           a.ciAlive.isAlive() && b.ciAlive.isAlive() && !senderGone(a) && !senderGone(b);
}

} // namespace

TDelayCmdThread::TDelayCmdThread(kit::TimerService& timers, const kit::Clock& clock)
    : m_clock(clock), m_tick(timers) {
    m_tick.setInterval(kTickMs);
    m_tick.onTimer = [this] { tick(); };
}

void TDelayCmdThread::DelayDoCmd(kit::meta::Object* sender, float delay, UKIntf::IKCMDIntf* target,
                                 std::string_view cmd, const UKIntf::TCmdParams& params) {
    if (!target || kStrings::Trim(cmd).empty())
        return;
    RDelayCmdData data;
    data.sender = sender;
    data.senderAlive = lifeOf(sender);
    data.ci = target;
    data.ciAlive = target->CmdAliveToken();
    data.tmout = m_clock.milliseconds() + delayMs(delay);
    data.cmd = cmd;
    data.pms = params;
    AddDelayCmd(std::move(data));
}

bool TDelayCmdThread::AddDelayCmd(RDelayCmdData data) {
    if (!data.ci || !data.ciAlive.isAlive())
        return false;
    const std::size_t key = keyOf(data);
    const auto [from, to] = m_keys.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const auto queued = std::lower_bound(m_list.begin(), m_list.end(), it->second,
                                             [](const RDelayCmdData& d, std::uint64_t order) { return d.order < order; });
        if (queued != m_list.end() && queued->order == it->second && sameCommand(*queued, data))
            return false;
    }
    data.order = ++m_lastOrder;
    m_keys.emplace(key, data.order);
    m_earliest = std::min(m_earliest, data.tmout);
    m_list.push_back(std::move(data));
    m_tick.setEnabled(true);
    return true;
}

bool TDelayCmdThread::RemoveDelayCmd(const RDelayCmdData& data) {
    const auto it = std::find_if(m_list.begin(), m_list.end(), [&](const RDelayCmdData& d) { return sameCommand(d, data); });
    if (it == m_list.end())
        return false;
    forget(*it);
    m_list.erase(it);
    if (m_list.empty())
        m_tick.setEnabled(false);
    return true;
}

void TDelayCmdThread::forget(const RDelayCmdData& data) {
    const auto [from, to] = m_keys.equal_range(keyOf(data));
    for (auto it = from; it != to; ++it)
        if (it->second == data.order) {
            m_keys.erase(it);
            return;
        }
}

// The due commands (and those whose target is gone) leave the list before any runs, so commands
// may queue others, which wait for a later pass. The tick stays on while commands wait.
void TDelayCmdThread::tick() {
    const std::int64_t now = m_clock.milliseconds();
    if (now < m_earliest && !m_list.empty())
        return;
    std::vector<RDelayCmdData> due;
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    auto kept = m_list.begin();
    for (RDelayCmdData& data : m_list) {
        const bool gone = !data.ciAlive.isAlive();
        if (gone || data.tmout <= now) {
            forget(data);
            if (!gone)
                due.push_back(std::move(data));
        } else {
            earliest = std::min(earliest, data.tmout);
            if (&*kept != &data)
                *kept = std::move(data);
            ++kept;
        }
    }
    m_list.erase(kept, m_list.end());
    m_earliest = earliest;
    for (auto it = due.rbegin(); it != due.rend(); ++it)
        runCommand(*it);
    if (m_list.empty())
        m_tick.setEnabled(false);
}

void TDelayCmdThread::runCommand(RDelayCmdData& data) {
    if (!data.ciAlive.isAlive()) // freed by a command that ran before it
        return;
    data.ci->DoCmd(senderGone(data) ? nullptr : data.sender, data.cmd, data.pms);
}

} // namespace KTimer
