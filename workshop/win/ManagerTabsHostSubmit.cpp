// The manager tabs' host for the Workshop submission windows: one per request, owned by the
// tabs' window and freed once it closes.
#include "workshop/win/ManagerTabsHostWin.h"
#include "workshop/FrmSubmitWS.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "shared/win/KSystem.h"

#include <algorithm>

namespace Lumivo {

void ManagerTabsHostWin::SubmitToWorkshop(const std::string& folder) {
    openSubmitWindow<TFrmSubmitWS>(folder, {});
}

void ManagerTabsHostWin::placeSubmitWindow(kit::Form& form) {
    kit::win32::attachNativeViews(form); // the memo
    RECT manager{};
    if (m_window && GetWindowRect(m_window, &manager))
        kit::win32::FormWindow::of(form).centreOn({manager.left, manager.top, manager.right, manager.bottom});
}

void ManagerTabsHostWin::showSubmitWindow(kit::Form& form) {
    Win::KSystem::ForceForegroundWindow(kit::win32::FormWindow::of(form).hwnd());
}

// Freed after the handler that told of the closing has returned.
void ManagerTabsHostWin::forgetSubmitWindow(const void* window) {
    m_dispatcher.post(m_life.token(), [this, window] {
        std::erase_if(m_submitWindows, [window](const auto& kept) { return kept.get() == window; });
    });
}

void ManagerTabsHostWin::freeSubmitWindows() {
    m_submitWindows.clear();
}

} // namespace Lumivo
