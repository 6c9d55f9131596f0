// The update check window as the engine keeps it: made when a check needs it, freed once closed,
// and shown by the tray's "Check Update" at once, by a silent check only for a new version.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/win/CheckUpdateHostWin.h"
#include "engine/FrmCheckUpdateFmx.h"
#include "kit/base/Liveness.h"

#include <memory>
#include <string>

namespace Lumivo {

struct KitServices;

class CheckUpdateWindow {
public:
    // Main thread; the services outlive this object.
    CheckUpdateWindow(const KitServices& kit, HWND engineWindow);
    // The window first, then the host, which waits for a request in flight.
    ~CheckUpdateWindow();
    CheckUpdateWindow(const CheckUpdateWindow&) = delete;
    CheckUpdateWindow& operator=(const CheckUpdateWindow&) = delete;

    // Starts a check of the regional update site unless one runs, with the window made when there
    // is none; not silent, the window shows at once.
    void check(bool silent, const std::string& site);
    // Ends the check's transfers at once, for the exit: the check fails, and its worker is free
    // to be joined.
    void stopTransfers() { m_host.stopTransfers(); }
    // The window while it exists.
    TFrmCheckUpdateFmx* window() const { return m_window.get(); }

private:
    void make(const std::string& site);

    kit::FormServices& m_forms; // not owned
    kit::TimerService& m_timers; // not owned
    CheckUpdateHostWin m_host; // outlives the window, so that its worker ends last
    std::unique_ptr<TFrmCheckUpdateFmx> m_window;
    kit::Liveness m_alive; // the posted freeing of a closed window does nothing once this is gone
};

} // namespace Lumivo
