// A 32-bit picture, top row first, selected into a memory DC: drawn on with GDI through dc(), read
// and written directly through pixels() (0x00RRGGBB), filled from the screen, saved as PNG.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"

#include <cstdint>
#include <string>

namespace Win {

class DibSurface {
public:
    // Check valid(): an empty size or a failed allocation leaves no picture.
    DibSurface(int width, int height);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    bool valid() const { return m_pixels != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    HDC dc() const { return m_dc.get(); }
    // Call GdiFlush() (or a method below) between GDI drawing and direct pixel access.
    std::uint32_t* pixels() const { return m_pixels; }
    std::uint32_t& pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    // Copies the screen from that screen point on; false when the screen could not be read.
    bool captureScreen(int left, int top);
    // Replaces the file whole; false when it could not be encoded or written. GDI+ must be started.
    bool savePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    UniqueGdiObject m_bitmap;
    std::uint32_t* m_pixels = nullptr; // owned by m_bitmap
    UniqueMemoryDc m_dc;
    HGDIOBJ m_previous = nullptr; // what m_dc held before m_bitmap
};

} // namespace Win
