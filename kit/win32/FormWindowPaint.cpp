// The form window's painting: the form draws its invalid area into the back buffer with the
// raster canvas; the buffer goes to the screen by BitBlt, or whole through UpdateLayeredWindow.
#include "kit/win32/FormWindow.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Form.h"
#include "kit/win32/FormWindowFactory.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kit::win32 {

// Asks a layered window to paint once, however often its form invalidates before it does.
UINT FormWindow::paintLayeredMessage() {
    static const UINT message = RegisterWindowMessageW(L"LumivoKitPaintLayered");
    return message;
}

void FormWindow::resizeBuffer(int width, int height) {
    if (m_surface && m_surface->width() == width && m_surface->height() == height)
        return;
    m_canvas.reset();
    m_buffer = Bitmap();
    m_surface.reset();
    if (width <= 0 || height <= 0)
        return;
    auto surface = std::make_unique<Win::DibSurface>(width, height);
    if (!surface->valid()) {
        KDebug::klog("form window: no back buffer of " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    m_surface = std::move(surface);
    const std::span<PremulColor> pixels(m_surface->pixels(), static_cast<std::size_t>(width) * height);
    m_buffer = Bitmap(width, height, pixels);
    m_canvas = std::make_unique<RasterCanvas>(m_buffer, m_factory.textMetrics(), m_factory.glyphs());
}

// Client pixels covering the form rectangle, inside the buffer.
RECT FormWindow::pixelRect(const RectF& formRect) const {
    const float scale = m_form.scale();
    const auto clampTo = [](float v, int limit) { return std::clamp(static_cast<int>(v), 0, limit); };
    return {clampTo(std::floor(formRect.left * scale), m_buffer.width()),
            clampTo(std::floor(formRect.top * scale), m_buffer.height()),
            clampTo(std::ceil(formRect.right * scale), m_buffer.width()),
            clampTo(std::ceil(formRect.bottom * scale), m_buffer.height())};
}

// A form with a see-through fill (a layered one's is none) would blend over its last frame:
// its invalid pixels start transparent.
void FormWindow::paintBuffer() {
    const RectF dirty = m_form.invalidRect();
    if (!m_canvas || !(dirty.left < dirty.right && dirty.top < dirty.bottom))
        return;
    if (AlphaOf(m_form.fill()) != 0xFF) {
        const RECT r = pixelRect(dirty);
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(m_buffer.row(y).begin() + r.left, r.right - r.left, PremulColor{0});
    }
    m_form.paint(*m_canvas);
}

void FormWindow::requestPaint() {
    attach();
    if (!m_hwnd)
        return;
    if (m_kind == FormKind::Layered) {
        if (!m_layeredPaintPosted)
            m_layeredPaintPosted = PostMessageW(m_hwnd, paintLayeredMessage(), 0, 0) != 0;
        return;
    }
    const RECT r = pixelRect(m_form.invalidRect());
    InvalidateRect(m_hwnd, &r, FALSE);
}

// The system's update region and the form's invalid area are painted together: the form may
// have grown its area since it asked.
void FormWindow::paintMessage() {
    if (m_kind == FormKind::Layered) {
        ValidateRect(m_hwnd, nullptr);
        return;
    }
    const RECT dirty = pixelRect(m_form.invalidRect());
    InvalidateRect(m_hwnd, &dirty, FALSE);
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(m_hwnd, &ps);
    if (!dc)
        return;
    paintBuffer();
    if (m_surface) {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_surface->dc(), r.left, r.top, SRCCOPY);
    }
    EndPaint(m_hwnd, &ps);
}

void FormWindow::presentLayered() {
    m_layeredPaintPosted = false;
    paintBuffer();
    if (!m_surface)
        return;
    POINT source{0, 0};
    SIZE size{m_surface->width(), m_surface->height()};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!UpdateLayeredWindow(m_hwnd, nullptr, nullptr, &size, m_surface->dc(), &source, 0, &blend, ULW_ALPHA))
        KDebug::klog("form window: UpdateLayeredWindow failed: " + Win::lastErrorText());
}

void FormWindow::paintNow() {
    attach();
    if (m_kind == FormKind::Layered) {
        presentLayered();
        return;
    }
    const RECT r = pixelRect(m_form.invalidRect());
    paintBuffer();
    if (!m_surface || !IsWindowVisible(m_hwnd))
        return;
    const HDC dc = GetDC(m_hwnd);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_surface->dc(), r.left, r.top, SRCCOPY);
    ReleaseDC(m_hwnd, dc);
    ValidateRect(m_hwnd, &r);
}

} // namespace kit::win32
