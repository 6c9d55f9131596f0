// The manager tabs' host for the Workshop submission windows: one per request, owned by the
// manager's window and freed once it closes.
#include "workshop/win/ManagerTabsHostWin.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "shared/win/KSystem.h"

#include <algorithm>

namespace Lumivo {

void ManagerTabsHostWin::SubmitToWorkshop(const std::string& folder) {
    auto made = std::make_unique<TFrmSubmitWS>(m_forms, m_submitHost, m_dialogs);
    TFrmSubmitWS& submit = *made;
    m_submitWindows.push_back(std::move(made));
    submit.folderPath = folder;
    submit.HostHD = reinterpret_cast<kit::NativeHandle>(m_window);
    submit.onClosed = [this](TFrmSubmitWS& closed) {
        // Freed after the handler that told of the closing has returned.
        m_dispatcher.post(m_life.token(), [this, gone = &closed] {
            std::erase_if(m_submitWindows, [gone](const auto& window) { return window.get() == gone; });
        });
    };
    kit::win32::attachNativeViews(submit.form()); // the memo
    auto& native = kit::win32::FormWindow::of(submit.form());
    RECT manager{};
    if (m_window && GetWindowRect(m_window, &manager))
        native.centreOn({manager.left, manager.top, manager.right, manager.bottom});
    submit.Show();
    Win::KSystem::ForceForegroundWindow(native.hwnd());
}

void ManagerTabsHostWin::freeSubmitWindows() {
    m_submitWindows.clear();
}

} // namespace Lumivo
