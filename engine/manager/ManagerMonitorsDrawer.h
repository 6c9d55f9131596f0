// The monitors drawer over the manager's tabs: one card per monitor (or one for all in the clone
// and stretch layouts), choosing the monitor that apply actions target, and the multi-monitor
// layout choice.
#pragma once

namespace kit {
class ComboBox;
class Control;
class Drawer;
class Label;
class ListBox;
class SpeedButton;
} // namespace kit

namespace Lumivo {

class ManagerForm;
class ManagerHost;

class ManagerMonitorsDrawer {
public:
    // The drawer takes the form's whole client area; the tabs go into content().
    ManagerMonitorsDrawer(ManagerForm& owner, ManagerHost& host);
    ManagerMonitorsDrawer(const ManagerMonitorsDrawer&) = delete;
    ManagerMonitorsDrawer& operator=(const ManagerMonitorsDrawer&) = delete;

    kit::Control& content();
    // The panel's controls: its title and close button, the strip of monitors, the layout choice.
    void build();
    void RefreshLang();

    void show();
    void openIfSeveralMonitors();
    // The Installed tab's monitor button shows with several monitors only.
    void showMonitorButton();
    void UpdatelistMonitor();

    int curMonitorIndex = 0; // the monitor that apply actions target

private:
    void addMonitorCard(int monitor, bool numbered);
    void updateMonitorFrames();
    void monitorClicked(int index);
    void clearMonitor(int monitor);
    void layoutChanged();

    ManagerForm& m_owner;
    ManagerHost& m_host;
    // Controls: not owned, in the form's tree.
    kit::Drawer* m_mvMonitors = nullptr;
    kit::Label* m_lbSelMonitor = nullptr;
    kit::ListBox* m_lboxMonitors = nullptr;
    kit::Label* m_lbLayout = nullptr;
    kit::ComboBox* m_combLayout = nullptr;
    kit::SpeedButton* m_btHideMvMonitor = nullptr;
};

} // namespace Lumivo
