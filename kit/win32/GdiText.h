// Text measured and drawn by GDI: the kit's TextMetrics and GlyphSource on Windows.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "kit/gfx/TextMetrics.h"
#include "kit/win32/GdiFonts.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit::win32 {

// Main thread only (create it there). Sizes in dips are pixels at 96 dpi; a fractional size is
// measured at the nearest whole pixel height and scaled. Glyphs are drawn in grey anti-aliasing
// into a DIB kept between runs, each at the advance measured for it, and their coverage is read
// back from the drawn pixels.
class GdiText final : public TextMetrics, public GlyphSource {
public:
    GdiText();
    ~GdiText() override;
    GdiText(const GdiText&) = delete;
    GdiText& operator=(const GdiText&) = delete;

    FontMetrics fontMetrics(const Font& font) const override;
    void extents(const Font& font, std::string_view text, std::vector<float>& out) const override;
    bool renderRun(const Font& font, float pixelSize, std::string_view text, GlyphMask& out) const override;

    // See GdiFonts: the family that stands in for `family`, and private font files.
    std::string resolvedFamily(std::string_view family) const { return m_fonts.resolvedFamily(family); }
    static bool addPrivateFont(const std::string& path) { return GdiFonts::addPrivateFont(path); }

private:
    struct PlacedRun {
        std::wstring units;
        std::vector<INT> advances; // device pixels, one per UTF-16 unit
        int width = 0;
    };

    PlacedRun placeRun(const Font& font, float pixelsPerDip, std::string_view text) const;
    bool ensureSurface(int width, int height) const;
    // The inked part of the surface's area as coverage, placed relative to the pen.
    bool cutMask(const RECT& area, POINT pen, GlyphMask& out) const;

    // Caches behind the const interface: filled on demand, invisible to callers.
    mutable GdiFonts m_fonts;
    mutable std::unique_ptr<Win::DibSurface> m_surface;
    mutable std::vector<float> m_advances;
};

} // namespace kit::win32
