#include "engine/manager/win/ManagerWindow.h"

#include "engine/win/FrmLMVMain.h"
#include "shared/win/CopyData.h"
#include "shared/win/KMonitor.h"
#include "shared/win/KSystem.h"

#include "kit/base/MonitorLayout.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"

#include <utility>

namespace Lumivo {

ManagerWindow::ManagerWindow(const KitServices& kit, ManagerHostWin::Engine engine)
    : m_host(std::make_unique<ManagerHostWin>(std::move(engine), kit.forms, kit.dialogs)),
      m_manager(std::make_unique<TFrmManageThemes>(kit.forms, kit.timers, *m_host, kit.dialogs)) {
    auto& window = kit::win32::FormWindow::of(m_manager->form());
    m_host->setWindow(window.hwnd());
    // Placed before it first shows, so it does not jump there; later the user's place is kept. On
    // a screen smaller than its design it is cut to the work area, so that it covers no task bar.
    const auto monitors = Win::KMonitor::ListMonitors();
    RECT designed{};
    if (!monitors.empty() && GetWindowRect(window.hwnd(), &designed))
        window.setBounds(MonitorLayout::FitInWorkArea(
            monitors.front().workArea, {designed.left, designed.top, designed.right, designed.bottom}));
    // The edits and the gallery's browser are the platform's windows.
    kit::win32::attachNativeViews(m_manager->form());
    m_manager->onShown = [this](TFrmManageThemes&) { shown(); };
    m_manager->onClosed = [this](TFrmManageThemes&) {
        m_host->windowClosed();
        if (onClosed)
            onClosed();
    };
}

ManagerWindow::~ManagerWindow() {
    // A scan still running finishes while the manager it reports to is there.
    m_host->endBackgroundWork();
    m_host->freeSubmitWindows();
}

void ManagerWindow::open(ManagerTab tab) {
    auto& window = kit::win32::FormWindow::of(m_manager->form());
    window.restore();
    m_manager->Open(tab);
    window.bringToFront();
    Win::KSystem::ForceForegroundWindow(window.hwnd());
}

void ManagerWindow::hide() {
    m_manager->form().hide();
}

void ManagerWindow::shown() {
    auto& window = kit::win32::FormWindow::of(m_manager->form());
    // Every command sent to the window goes to the manager, and then on to the window.
    window.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_COPYDATA)
            if (const auto command = Win::CopyData::ReadCopyData(lParam))
                m_manager->HandleCopyData(command->word, command->param);
        return false;
    };
    m_host->RestartWorkshopHelper();
}

} // namespace Lumivo
