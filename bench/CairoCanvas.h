// The benchmarks' shapes drawn by cairo into the kit's bitmap.
#pragma once

#include "bench/PathCanvas.h"

#include "kit/gfx/Bitmap.h"

#include <cairo.h>

namespace bench {

class CairoCanvas final : public PathCanvas {
public:
    // target and metrics are not owned and must outlive this.
    CairoCanvas(kit::Bitmap& target, const kit::TextMetrics& metrics);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    // Hands what cairo drew to the bitmap's reader.
    void flush() { cairo_surface_flush(m_target); }

protected:
    void fill(const kit::Path& path, const kit::Matrix& m, const kit::Rect& clip,
              kit::PremulColor color) override;
    void stroke(const kit::Path& path, const kit::Stroke& stroke, const kit::Matrix& m, const kit::Rect& clip,
                kit::PremulColor color) override;

private:
    void prepare(const kit::Path& path, const kit::Matrix& m, const kit::Rect& clip, kit::PremulColor color);

    cairo_surface_t* m_target;
    cairo_t* m_cr;
};

} // namespace bench
