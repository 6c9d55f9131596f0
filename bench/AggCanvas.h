// The benchmarks' shapes drawn by AGG (Anti-Grain Geometry): its curve flattening, stroker,
// rasterizer and scanline renderer into the kit's bitmap.
#pragma once

#include "bench/PathCanvas.h"

#include "kit/gfx/Bitmap.h"

#include <memory>

namespace bench {

class AggCanvas final : public PathCanvas {
public:
    // target and metrics are not owned and must outlive this.
    AggCanvas(kit::Bitmap& target, const kit::TextMetrics& metrics);
    ~AggCanvas() override;

protected:
    void fill(const kit::Path& path, const kit::Matrix& m, const kit::Rect& clip,
              kit::PremulColor color) override;
    void stroke(const kit::Path& path, const kit::Stroke& stroke, const kit::Matrix& m, const kit::Rect& clip,
                kit::PremulColor color) override;

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace bench
