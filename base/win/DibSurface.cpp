// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "base/win/DibSurface.h"

#include "base/win/GdiplusPictures.h"

namespace Win {

DibSurface::DibSurface(int width, int height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0)
        return;
    // 32 bits per pixel with BI_RGB gives one uint32 per pixel and rows with no padding, which
    // pixel() and savePng's stride of width * 4 rely on.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_dc.reset(CreateCompatibleDC(nullptr));
    // m_pixels is set only when all three steps succeeded, so valid() also means the bitmap is
    // selected into m_dc.
    if (m_bitmap && m_dc && bits) {
        m_pixels = static_cast<std::uint32_t*>(bits);
        m_previous = SelectObject(m_dc.get(), m_bitmap.get());
    }
}

DibSurface::~DibSurface() {
    // Restores the DC's original bitmap before the members release the DC and the bitmap.
    if (m_previous)
        SelectObject(m_dc.get(), m_previous);
}

bool DibSurface::captureScreen(int left, int top) {
    if (!valid())
        return false;
    const HDC screen = GetDC(nullptr);
    const bool copied = screen && BitBlt(m_dc.get(), 0, 0, m_width, m_height, screen, left, top, SRCCOPY);
    if (screen)
        ReleaseDC(nullptr, screen);
    // Finishes the batched GDI copy so the caller may read pixels() at once.
    GdiFlush();
    return copied;
}

bool DibSurface::savePng(const std::string& path) const {
    if (!valid())
        return false;
    GdiFlush();
    // A GDI+ bitmap over the DIB's own rows, with a stride of width * 4 and the top byte of each
    // word ignored.
    Gdiplus::Bitmap picture(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                            reinterpret_cast<BYTE*>(m_pixels));
    return picture.GetLastStatus() == Gdiplus::Ok && GdiplusPictures::Save(picture, path);
}

} // namespace Win
