#include "kit/ui/NativeHost.h"

namespace kit {

NativeHost::~NativeHost() {
    m_view.reset();
}

void NativeHost::setHosted(NativeHandle window) {
    if (window == m_hosted)
        return;
    m_hosted = window;
    if (m_view)
        m_view->setHosted(window);
}

// The old view gives its window back as it goes; the new one takes it in where it stands.
void NativeHost::setView(std::unique_ptr<NativeHostView> view) {
    m_view = std::move(view);
    viewReplaced();
    if (!m_view)
        return;
    updatePlacement();
    if (m_hosted)
        m_view->setHosted(m_hosted);
}

} // namespace kit
