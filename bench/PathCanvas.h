// A canvas for the drawing benchmarks' peers: each shape becomes the kit's path (the same curves
// the kit's canvas flattens), handed with its solid colour to a peer library to fill or stroke.
// Only solid brushes are drawn; pictures and text are left out (the gauges have none).
#pragma once

#include "kit/gfx/Canvas.h"
#include "kit/gfx/Path.h"

#include <vector>

namespace bench {

class PathCanvas : public kit::Canvas {
public:
    // metrics is not owned and must outlive this.
    PathCanvas(kit::Rect bounds, const kit::TextMetrics& metrics);

    void saveState() override;
    void restoreState() override;
    void setMatrix(const kit::Matrix& m) override { m_state.matrix = m; }
    kit::Matrix matrix() const override { return m_state.matrix; }
    // Clips are kept as device rectangles, as the kit's canvas keeps upright ones.
    void intersectClipRect(const kit::RectF& r) override;

    void fillRect(const kit::RoundRect& r, const kit::Brush& brush, float opacity) override;
    void drawRect(const kit::RoundRect& r, const kit::Stroke& stroke, float opacity,
                  kit::Sides sides) override;
    void fillEllipse(const kit::RectF& bounds, const kit::Brush& brush, float opacity) override;
    void drawEllipse(const kit::RectF& bounds, const kit::Stroke& stroke, float opacity) override;
    void drawArc(kit::PointF centre, kit::PointF radii, float startDegrees, float sweepDegrees,
                 const kit::Stroke& stroke, float opacity) override;
    void fillPie(kit::PointF centre, kit::PointF radii, float startDegrees, float endDegrees,
                 const kit::Brush& brush, float opacity) override;
    void drawLine(kit::PointF from, kit::PointF to, const kit::Stroke& stroke, float opacity) override;
    void fillPath(const kit::Path& path, const kit::Brush& brush, float opacity) override;
    void drawPath(const kit::Path& path, const kit::Stroke& stroke, float opacity) override;

    void drawBitmap(const kit::Bitmap&, const kit::RectF&, const kit::RectF&, float, kit::Sampling) override {
    }
    void drawBitmapProjected(const kit::Bitmap&, const kit::RectF&, const kit::RectF&, const kit::Projection&,
                             float, kit::Sampling) override {}
    void fillText(const kit::RectF&, std::string_view, const kit::TextSettings&, float) override {}
    const kit::TextMetrics& textMetrics() const override { return m_metrics; }

protected:
    // The path is in local coordinates; the matrix maps it to device pixels, the clip is in device
    // pixels and the colour is premultiplied.
    virtual void fill(const kit::Path& path, const kit::Matrix& m, const kit::Rect& clip,
                      kit::PremulColor color) = 0;
    // Widened in local coordinates, as the kit's canvas widens strokes.
    virtual void stroke(const kit::Path& path, const kit::Stroke& stroke, const kit::Matrix& m,
                        const kit::Rect& clip, kit::PremulColor color) = 0;

private:
    struct State {
        kit::Matrix matrix;
        kit::Rect clip;
    };

    void fillSolid(const kit::Path& path, const kit::Brush& brush, float opacity);
    void strokeSolid(const kit::Path& path, const kit::Stroke& stroke, float opacity);

    const kit::TextMetrics& m_metrics;
    State m_state;
    std::vector<State> m_saved;
};

} // namespace bench
