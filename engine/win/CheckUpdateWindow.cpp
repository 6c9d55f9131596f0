#include "engine/win/CheckUpdateWindow.h"

#include "engine/win/FrmLMVMain.h"

#include "kit/time/Dispatcher.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"

namespace Lumivo {

CheckUpdateWindow::CheckUpdateWindow(const KitServices& kit, HWND engineWindow)
    : m_forms(kit.forms), m_timers(kit.timers), m_host(engineWindow) {}

CheckUpdateWindow::~CheckUpdateWindow() {
    m_alive.end();
    m_window.reset();
}

// The site is taken when the window is made: a language chosen since picks the other region.
void CheckUpdateWindow::check(bool silent, const std::string& site) {
    if (!m_window)
        make(site);
    m_window->CheckUpdate(silent);
    if (!silent) {
        kit::win32::FormWindow::of(m_window->form()).restore();
        m_window->Show();
    }
}

void CheckUpdateWindow::make(const std::string& site) {
    m_window = std::make_unique<TFrmCheckUpdateFmx>(m_forms, m_timers, m_host, site);
    auto& native = kit::win32::FormWindow::of(m_window->form());
    kit::win32::attachNativeViews(m_window->form()); // the change log's memo
    native.centreOnScreen();
    m_host.setWindow(native.hwnd());
    // Freed once closed, so the next check makes it afresh; a check in between keeps it.
    m_window->onClosed = [this] {
        m_forms.dispatcher.post(m_alive.token(), [this] {
            if (m_window && !m_window->form().isVisible()) {
                m_host.setWindow(nullptr);
                m_window.reset();
            }
        });
    };
}

} // namespace Lumivo
