#include "scene/runtime/KTimer.h"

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

// Blank as the system trims: nothing above U+0020.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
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
    for (const auto& [name, value] : d.pms) {
        mix(std::hash<std::string>{}(name));
        mix(std::hash<std::string>{}(value));
    }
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
    if (!target || isBlank(cmd))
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
    data.key = keyOf(data);
    if (findSame(data))
        return false;
    data.order = ++m_lastOrder;
    m_keys.add(data.key, data.order);
    m_due.push_back({data.tmout, data.order});
    std::push_heap(m_due.begin(), m_due.end(), laterDue);
    m_list.push_back(std::move(data));
    ++m_count;
    m_tick.setEnabled(true);
    return true;
}

bool TDelayCmdThread::RemoveDelayCmd(const RDelayCmdData& data) {
    RDelayCmdData probe = data;
    probe.key = keyOf(probe);
    RDelayCmdData* queued = findSame(probe);
    if (!queued)
        return false;
    takeOut(*queued);
    compact();
    if (m_count == 0)
        m_tick.setEnabled(false);
    return true;
}

// The heap's order: earliest due time on top.
bool TDelayCmdThread::laterDue(const DueTime& a, const DueTime& b) {
    return a.tmout > b.tmout || (a.tmout == b.tmout && a.order > b.order);
}

RDelayCmdData* TDelayCmdThread::find(std::uint64_t order) {
    const auto it = std::lower_bound(m_list.begin(), m_list.end(), order,
                                     [](const RDelayCmdData& d, std::uint64_t o) { return d.order < o; });
    return it != m_list.end() && it->order == order && it->ci ? &*it : nullptr;
}

// The first waiting command equal to data, whose key is set.
RDelayCmdData* TDelayCmdThread::findSame(const RDelayCmdData& data) {
    RDelayCmdData* first = nullptr;
    m_keys.forEach(data.key, [&](std::uint64_t order) {
        if (RDelayCmdData* queued = find(order); queued && sameCommand(*queued, data))
            if (!first || queued->order < first->order)
                first = queued;
    });
    return first;
}

// Leaves a blank in its place.
void TDelayCmdThread::takeOut(RDelayCmdData& data) {
    m_keys.remove(data.key, data.order);
    data.ci = nullptr;
    --m_count;
}

void TDelayCmdThread::compact() {
    if (m_count == 0) {
        m_list.clear();
        m_due.clear();
        m_keys.clear();
    } else if (m_list.size() > 64 && m_list.size() - m_count > m_list.size() / 2) {
        std::erase_if(m_list, [](const RDelayCmdData& d) { return d.ci == nullptr; });
    }
}

// The commands due when the pass starts run newest first; each leaves the queue as it runs, so a
// command may queue others (they wait for a later pass) or remove or free those still to run.
// The tick stays on while commands wait.
void TDelayCmdThread::tick() {
    const std::int64_t now = m_clock.milliseconds();
    std::vector<std::uint64_t> due;
    while (!m_due.empty() && m_due.front().tmout <= now) {
        std::pop_heap(m_due.begin(), m_due.end(), laterDue);
        due.push_back(m_due.back().order);
        m_due.pop_back();
    }
    std::sort(due.begin(), due.end(), std::greater<>());
    for (const std::uint64_t order : due) {
        RDelayCmdData* queued = find(order); // found again: running commands move the list
        if (!queued)
            continue; // removed meanwhile
        RDelayCmdData data = std::move(*queued);
        takeOut(*queued);
        if (data.ciAlive.isAlive())
            data.ci->DoCmd(senderGone(data) ? nullptr : data.sender, data.cmd, data.pms);
    }
    compact();
    if (m_count == 0)
        m_tick.setEnabled(false);
}

} // namespace KTimer
