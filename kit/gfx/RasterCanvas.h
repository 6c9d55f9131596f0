// The canvas that draws: an anti-aliasing software rasterizer into a premultiplied bitmap.
#pragma once

#include "kit/gfx/Canvas.h"

#include <memory>
#include <vector>

namespace kit {

struct TextLine;

namespace raster {
struct ClipMask;
struct RasterScratch;
} // namespace raster

// Drawing calls read only m_state; saveState and restoreState push and pop whole copies of it on
// m_saved.
class RasterCanvas final : public Canvas {
public:
    // target, metrics and glyphs are not owned and must outlive the canvas; without a glyph
    // source text is laid out but draws nothing. Geometry is in the target's pixels until a
    // matrix says otherwise.
    RasterCanvas(Bitmap& target, const TextMetrics& metrics, const GlyphSource* glyphs = nullptr);
    ~RasterCanvas() override;

    void saveState() override;
    void restoreState() override;
    // Replaces the matrix rather than composing with it; the clip is already in device pixels, so
    // earlier clips stay where they were.
    void setMatrix(const Matrix& m) override { m_state.matrix = m; }
    Matrix matrix() const override { return m_state.matrix; }
    // Only narrows the clip; restoreState is the only way to widen it again.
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
    // Copied whole on each save, which stays cheap because the mask is shared.
    struct State {
        Matrix matrix;
        // An empty rectangle here makes every drawing call return early.
        Rect clip; // device pixels
        // Never changed once set; clipping builds a new mask, so saved states keep theirs.
        std::shared_ptr<const raster::ClipMask> mask; // coverage inside clip, when not a plain rectangle
    };

    void fillShape(const Path& path, const Brush& brush, float opacity, const RectF& brushBounds);
    void strokeShape(const Path& path, const Stroke& stroke, float opacity);
    void paintPolygons(const Brush& brush, float opacity, const RectF& brushBounds);
    bool copyPixels(const Bitmap& bitmap, const RectF& source, const RectF& destination, float opacity);
    void drawTextLine(const TextLine& line, const TextSettings& settings, const FontMetrics& fm, float opacity);
    void drawGlyphs(std::string_view text, const Font& font, PointF pen, std::uint32_t premulColor);
    // True once clipping has left no pixel, which lets each drawing call skip its work.
    bool isClippedAway() const { return m_state.clip.width() <= 0 || m_state.clip.height() <= 0; }

    Bitmap& m_target;
    const TextMetrics& m_metrics;
    const GlyphSource* m_glyphs;
    State m_state;
    std::vector<State> m_saved;
    // Held by pointer so the buffer types stay private to the implementation file.
    std::unique_ptr<raster::RasterScratch> m_scratch;
};

} // namespace kit
