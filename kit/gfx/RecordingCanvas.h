// A canvas that draws nothing and keeps every drawing call, for tests of painting code.
#pragma once

#include "kit/gfx/Canvas.h"
#include "kit/gfx/TextLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class DrawOp {
    FillRect, DrawRect, FillEllipse, DrawEllipse, DrawArc, FillPie, DrawLine, FillPath, DrawPath, DrawBitmap, DrawBitmapProjected,
    FillText
};

// One call: the state in effect, then the arguments of its operation (fields another operation
// does not use keep their defaults).
struct DrawCall {
    DrawOp op = DrawOp::FillRect;
    Matrix matrix;
    // Device bounds of the clip in effect (exact for clips under axis-aligned matrices), or none.
    std::optional<RectF> clip;
    float opacity = 1;
    bool offscreen = false;

    RectF rect;               // rectangle, ellipse bounds, bitmap destination, text box
    float xRadius = 0;
    float yRadius = 0;
    Corners corners;
    CornerType cornerType = CornerType::Round;
    Sides sides;
    PointF point1;            // arc and pie centre, line start
    PointF point2;            // arc and pie radii, line end
    float angle1 = 0;         // start angle
    float angle2 = 0;         // arc sweep, pie end angle
    Brush brush;
    Stroke stroke;
    Path path;
    const Bitmap* bitmap = nullptr; // identity only: not owned, may be gone
    SizeF bitmapSize;
    RectF source;
    Sampling sampling = Sampling::Smooth;
    Projection projection;    // of a projected bitmap
    std::string text;
    TextSettings textSettings;
    TextLayout layout;        // the laid-out text, as a rasterizer would draw it
};

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(const TextMetrics& metrics) : m_metrics(metrics) {}

    const std::vector<DrawCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int stateDepth() const { return static_cast<int>(m_saved.size()); }

    void saveState() override;
    void restoreState() override;
    void setMatrix(const Matrix& m) override { m_state.matrix = m; }
    Matrix matrix() const override { return m_state.matrix; }
    void intersectClipRect(const RectF& r) override;

    void fillRect(const RoundRect& r, const Brush& brush, float opacity) override;
    void drawRect(const RoundRect& r, const Stroke& stroke, float opacity, Sides sides = kAllSides) override;
    void fillEllipse(const RectF& bounds, const Brush& brush, float opacity) override;
    void drawEllipse(const RectF& bounds, const Stroke& stroke, float opacity) override;
    void drawArc(PointF centre, PointF radii, float startDegrees, float sweepDegrees, const Stroke& stroke,
                 float opacity) override;
    void fillPie(PointF centre, PointF radii, float startDegrees, float endDegrees, const Brush& brush,
                 float opacity) override;
    void drawLine(PointF from, PointF to, const Stroke& stroke, float opacity) override;
    void fillPath(const Path& path, const Brush& brush, float opacity) override;
    void drawPath(const Path& path, const Stroke& stroke, float opacity) override;
    void drawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& destination, float opacity,
                    Sampling sampling = Sampling::Smooth) override;
    void drawBitmapProjected(const Bitmap& bitmap, const RectF& source, const RectF& destination,
                             const Projection& projection, float opacity,
                             Sampling sampling = Sampling::Smooth) override;
    void fillText(const RectF& r, std::string_view text, const TextSettings& settings, float opacity) override;
    const TextMetrics& textMetrics() const override { return m_metrics; }

private:
    struct State {
        Matrix matrix;
        std::optional<RectF> clip;
    };

    DrawCall& record(DrawOp op, float opacity);
    DrawCall& recordRect(DrawOp op, const RoundRect& r, float opacity);
    DrawCall& recordArc(DrawOp op, PointF centre, PointF radii, float angle1, float angle2, float opacity);

    const TextMetrics& m_metrics;
    State m_state;
    std::vector<State> m_saved;
    std::vector<DrawCall> m_calls;
};

} // namespace kit
