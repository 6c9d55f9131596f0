// The benchmark's list frame painted with AGG (Anti-Grain Geometry), as a reference for the kit's
// canvas: the same gradient, cards, bilinear pictures and glyph masks at the same places.
#pragma once

#include "bench/ListFrame.h"

#include <memory>

namespace bench {

class AggListFrame {
public:
    // target, pictures and metrics are not owned and must outlive this.
    AggListFrame(kit::Bitmap& target, const std::vector<kit::Bitmap>& pictures,
                 const kit::TextMetrics& metrics);
    ~AggListFrame();

    void paint();

private:
    struct Engine;

    void paintBackground();
    void paintCard(int i);
    void paintPicture(int i, kit::PointF origin);
    void paintLabel(int i, kit::PointF origin);

    std::unique_ptr<Engine> m_engine;
    const std::vector<kit::Bitmap>& m_pictures;
    const kit::TextMetrics& m_metrics;
    BoxGlyphs m_glyphs;
    kit::GlyphMask m_mask;
};

} // namespace bench
