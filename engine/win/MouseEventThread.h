// Forwards the mouse activity on the desktop to every playing renderer: a thread polls the
// cursor and the buttons every 10 ms and posts (never sends) mouse messages to the renderer
// windows. It touches no window of the engine; a double click that should show or hide the
// desktop icons is posted to the main window as a message instead.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/DesktopMouse.h"

#include <atomic>
#include <functional>
#include <thread>

namespace Lumivo {

class TMouseEventThread {
public:
    // rendererWindow(monitor): the renderer playing on a monitor, or null; called from the thread.
    // The main window is posted toggleIconsMessage for a double click that shows or hides the
    // icons, and findDesktopMessage (at most once a second) while the icon area it was given is
    // gone, as after a restart of the shell; it answers with setIconArea.
    TMouseEventThread(std::function<HWND(int)> rendererWindow, HWND mainWindow, UINT toggleIconsMessage,
                      UINT findDesktopMessage, bool doubleClickTogglesIcons);
    // Stops and joins the thread.
    ~TMouseEventThread();
    TMouseEventThread(const TMouseEventThread&) = delete;
    TMouseEventThread& operator=(const TMouseEventThread&) = delete;

    // The desktop's icon list and its view, as the main thread last found them.
    void setIconArea(HWND list, HWND view);
    void setDoubleClickTogglesIcons(bool on) { m_togglesIcons = on; }

private:
    void run(std::stop_token stop);
    DesktopMouse::Sample sample() const;
    void post(const DesktopMouse::Post& message) const;
    void askForIconAreaWhenGone(std::int64_t nowMs);

    std::function<HWND(int)> m_rendererWindow;
    HWND m_mainWindow;
    UINT m_toggleIconsMessage;
    UINT m_findDesktopMessage;
    std::int64_t m_lastAskedMs = 0;
    std::atomic<bool> m_togglesIcons;
    std::atomic<HWND> m_iconList{nullptr};
    std::atomic<HWND> m_iconView{nullptr};
    std::jthread m_thread; // last: starts once everything above is set
};

} // namespace Lumivo
