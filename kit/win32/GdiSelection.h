// Selects a GDI object into a DC for one scope and puts the previous one back.
#pragma once

#include <windows.h>

namespace kit::win32 {

// Fonts and bitmaps can only be deleted once no DC holds them, so every selection is undone.
class GdiSelection {
public:
    GdiSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~GdiSelection() {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace kit::win32
