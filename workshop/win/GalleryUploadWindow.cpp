#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "workshop/win/GalleryUploadWindow.h"

#include "shared/win/KSystem.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"

#include <utility>

namespace Lumivo {

GalleryUploadWindow::GalleryUploadWindow(kit::FormServices& forms, std::string galleryUrl, std::string workRoot)
    : m_forms(forms), m_galleryUrl(std::move(galleryUrl)), m_workRoot(std::move(workRoot)) {}

GalleryUploadWindow::~GalleryUploadWindow() {
    // The form first: it clears the run's flag and drops what the worker still reports.
    m_window.reset();
}

TFrmBatchUploadQuorvel& GalleryUploadWindow::window() {
    if (!m_window) {
        m_window = std::make_unique<TFrmBatchUploadQuorvel>(m_forms, m_host, m_galleryUrl, m_workRoot);
        kit::win32::attachNativeViews(m_window->form()); // the rating's spin box
        kit::win32::FormWindow::of(m_window->form()).centreOnScreen();
    }
    return *m_window;
}

void GalleryUploadWindow::show() {
    kit::Form& form = window().form();
    auto& native = kit::win32::FormWindow::of(form);
    native.restore();
    form.show();
    native.bringToFront();
    Win::KSystem::ForceForegroundWindow(native.hwnd());
}

void GalleryUploadWindow::close() {
    if (!m_window)
        return;
    if (m_window->isRunning())
        m_window->btBeginUploadClick(); // cancels
    m_window->form().close();
}

} // namespace Lumivo
