// The theme manager as the engine holds it from an opening until it closes: centred on
// monitor 0, its edits shown by native windows, and its window hooked up when first shown: taking
// WM_COPYDATA, with the workshop helper started on its handle.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/manager/FrmManageThemes.h"
#include "engine/manager/win/ManagerHostWin.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"

#include <functional>
#include <memory>

namespace Lumivo {

struct KitServices;

class ManagerWindow {
public:
    // Main thread; the services outlive the window.
    ManagerWindow(const KitServices& kit, ManagerHostWin::Engine engine);
    ~ManagerWindow();
    ManagerWindow(const ManagerWindow&) = delete;
    ManagerWindow& operator=(const ManagerWindow&) = delete;

    TFrmManageThemes& manager() { return *m_manager; }

    // Shows the manager on that tab: restored, in front and in the foreground.
    void open(ManagerTab tab);
    void hide();
    // After the window closed; the handler may free this object only later (a post).
    std::function<void()> onClosed;

private:
    void shown();

    std::unique_ptr<ManagerHostWin> m_host; // before the manager, which uses it
    std::unique_ptr<TFrmManageThemes> m_manager;
};

} // namespace Lumivo
