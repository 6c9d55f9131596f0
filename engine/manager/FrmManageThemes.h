// The theme manager: the engine's one window for choosing wallpapers, with the tabs "Installed"
// (local themes and installed Workshop items), "WorkShop" and "Online" (the manager tabs the
// designer's asset picker shows too) and the monitors drawer over them. The form is portable, on
// the kit; what it asks of the engine, the shell, the Steam client and the other windows goes
// through a ManagerHost, which the engine implements on Windows and tests record.
#pragma once

#include "workshop/tabs/ManagerTabsHost.h"

#include "kit/base/Liveness.h"
#include "kit/ui/Dialogs.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumivo {

// What the theme manager adds to what its tabs ask: playing on the monitors and their count.
class ManagerHost : public virtual ManagerTabsHost {
public:
    virtual void SetTheme(const std::string& folder, int monitor) = 0;
    // closed runs on the main thread once the monitor's theme is closed.
    virtual void CloseThemeByMonIndex(int monitor, std::function<void()> closed) = 0;
    virtual void LoadAllMonitorsTheme() = 0;
    virtual int MonitorCount() const = 0;
};

class ManagerForm;

class TFrmManageThemes {
public:
    // Builds the window (class "FMTFrmManageThemes") hidden, its texts translated. Everything
    // passed in outlives the form.
    TFrmManageThemes(kit::FormServices& services, kit::TimerService& timers, ManagerHost& host,
                     kit::Dialogs& dialogs);
    ~TFrmManageThemes();
    TFrmManageThemes(const TFrmManageThemes&) = delete;
    TFrmManageThemes& operator=(const TFrmManageThemes&) = delete;

    kit::Form& form() { return *m_form; }
    kit::AliveToken token() const;

    // Shows the window on that tab: restored, in front; the first show scans the themes.
    void Open(ManagerTab tab);
    // Runs when the window is first shown, after the platform placed it.
    std::function<void(TFrmManageThemes&)> onShown;
    // Runs once the window has closed (posted after the close, so the handler may free the form).
    std::function<void(TFrmManageThemes&)> onClosed;

    // A rescan 200 ms later (refresh items, "ItemPackageInstalled").
    void miRefreshClick();
    // Scans in the background and rebuilds the list once the result is back; a request while a
    // scan runs is remembered and runs after it.
    void InitLocalList();
    // Rebuilds the Installed list from the last scan.
    void Updatelist();
    void UpdatelistMonitor();
    void RefreshLang();
    // A WM_COPYDATA text split into command and parameter.
    void HandleCopyData(std::string_view command, std::string_view param);

    // For tests and the engine: the entries of the last scan, in the list's order.
    const std::vector<ThemeItems::TItemInfo>& items() const;
    int curMonitorIndex() const;

private:
    class Site;

    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Site> m_site;        // the monitors drawer around the tabs
    std::unique_ptr<ManagerForm> m_impl; // the tabs and what they share
};

} // namespace Lumivo
