// The benchmark's list frame painted with cairo, as a reference for the kit's canvas: the same
// gradient, cards, bilinear pictures and glyph masks at the same places.
#pragma once

#include "bench/ListFrame.h"

#include <cairo.h>

namespace bench {

class CairoListFrame {
public:
    // target, pictures and metrics are not owned and must outlive this.
    CairoListFrame(kit::Bitmap& target, const std::vector<kit::Bitmap>& pictures,
                   const kit::TextMetrics& metrics);
    ~CairoListFrame();
    CairoListFrame(const CairoListFrame&) = delete;
    CairoListFrame& operator=(const CairoListFrame&) = delete;

    void paint();

private:
    void paintCard(int i);
    void paintLabel(int i);

    cairo_surface_t* m_target;
    cairo_t* m_cr;
    std::vector<cairo_surface_t*> m_pictures;
    const kit::TextMetrics& m_metrics;
    BoxGlyphs m_glyphs;
    kit::GlyphMask m_mask;
    std::vector<unsigned char> m_maskRows; // m_mask at cairo's row stride
};

} // namespace bench
