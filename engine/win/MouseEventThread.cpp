/*
 * Polls the cursor and the mouse buttons on its own thread and feeds each sample to a
 * DesktopMouse::Tracker, whose posts go to every renderer window the callback returns. A sample
 * also records whether the window under the cursor is the icon list or view that setIconArea last
 * gave. The icon area and the toggle flag are atomics because the main thread writes them while
 * this thread reads them.
 */
#include "engine/win/MouseEventThread.h"

#include "shared/uCfg.h"
#include "shared/win/MorvaneUnt.h"

#include <algorithm>
#include <chrono>

namespace Lumivo {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr WPARAM kLeftKeyState = MK_LBUTTON;
constexpr WPARAM kMiddleKeyState = MK_MBUTTON;

// Each coordinate is cut to its low 16 bits, so a negative one, as on a monitor left of the
// primary, survives: x = -5 is packed as 0xFFFB.
LPARAM PointParam(POINT point) {
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

struct Forwarded {
    UINT message;
    WPARAM keyState;
};

// Any kind not named above, MiddleDown included, becomes a middle-button down with the middle key
// state.
Forwarded ForwardedAs(DesktopMouse::Kind kind) {
    using DesktopMouse::Kind;
    switch (kind) {
    case Kind::Move:
        return {WM_MOUSEMOVE, kLeftKeyState};
    case Kind::LeftDown:
        return {WM_LBUTTONDOWN, kLeftKeyState};
    case Kind::LeftUp:
        return {WM_LBUTTONUP, kLeftKeyState};
    case Kind::LeftDoubleClick:
        return {WM_LBUTTONDBLCLK, kLeftKeyState};
    case Kind::MiddleDown:
        break;
    }
    return {WM_MBUTTONDOWN, kMiddleKeyState};
}

// A steady clock, so the once-a-second ask and the tracker's timing do not jump when the system
// clock is set.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TMouseEventThread::TMouseEventThread(std::function<HWND(int)> rendererWindow, HWND mainWindow,
                                     UINT toggleIconsMessage, UINT findDesktopMessage,
                                     bool doubleClickTogglesIcons)
    : m_rendererWindow(std::move(rendererWindow)), m_mainWindow(mainWindow),
      m_toggleIconsMessage(toggleIconsMessage), m_findDesktopMessage(findDesktopMessage),
      m_togglesIcons(doubleClickTogglesIcons),
      m_thread([this](std::stop_token stop) { run(std::move(stop)); }) {}

TMouseEventThread::~TMouseEventThread() {
    // The jthread's destructor, run after this body, joins, so destruction waits for the current
    // round to end.
    m_thread.request_stop();
}

void TMouseEventThread::setIconArea(HWND list, HWND view) {
    m_iconList = list;
    m_iconView = view;
}

DesktopMouse::Sample TMouseEventThread::sample() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND under = WindowFromPoint(cursor);
    DesktopMouse::Sample sample;
    sample.cursor = {cursor.x, cursor.y};
    sample.left = MorvaneUnt::isKeyDown(VK_LBUTTON);
    sample.right = MorvaneUnt::isKeyDown(VK_RBUTTON);
    sample.middle = MorvaneUnt::isKeyDown(VK_MBUTTON);
    // A null window under the cursor never matches, even while the icon area is still unset.
    sample.overIconArea = under && (under == m_iconList.load() || under == m_iconView.load());
    sample.nowMs = NowMs();
    return sample;
}

void TMouseEventThread::post(const DesktopMouse::Post& message) const {
    using DesktopMouse::Kind;
    // A renderer left on a monitor that has gone is not addressed.
    const int monitors = std::min(GetSystemMetrics(SM_CMONITORS), uCfg::kMonitorCount);
    for (int monitor = 0; monitor < monitors; ++monitor) {
        const HWND window = m_rendererWindow(monitor);
        if (!window)
            continue;
        const POINT screen{message.screen.x, message.screen.y};
        POINT client = screen;
        ScreenToClient(window, &client);
        const Forwarded forwarded = ForwardedAs(message.kind);
        // Screen coordinates for a double click: the renderers have always been given them.
        PostMessageW(window, forwarded.message, forwarded.keyState,
                     PointParam(message.kind == Kind::LeftDoubleClick ? screen : client));
    }
}

void TMouseEventThread::askForIconAreaWhenGone(std::int64_t nowMs) {
    constexpr std::int64_t kAskIntervalMs = 1000;
    const HWND list = m_iconList.load();
    // Asks only while the list is unset or destroyed, at most once per 1000 ms: asked at 5000, a
    // check at 5600 returns, one at 6000 asks again.
    if ((list && IsWindow(list)) || nowMs - m_lastAskedMs < kAskIntervalMs)
        return;
    m_lastAskedMs = nowMs;
    PostMessageW(m_mainWindow, m_findDesktopMessage, 0, 0);
}

void TMouseEventThread::run(std::stop_token stop) {
    DesktopMouse::Tracker tracker(static_cast<int>(GetDoubleClickTime()), m_togglesIcons);
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(kPollInterval);
        // Read again each round, so a change from setDoubleClickTogglesIcons holds within one
        // poll.
        tracker.setDoubleClickTogglesIcons(m_togglesIcons);
        const auto current = sample();
        askForIconAreaWhenGone(current.nowMs);
        const auto round = tracker.next(current);
        for (const auto& message : round.posts)
            post(message);
        if (round.toggleIcons)
            PostMessageW(m_mainWindow, m_toggleIconsMessage, 0, 0);
    }
}

} // namespace Lumivo
