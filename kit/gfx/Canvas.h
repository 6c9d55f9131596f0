// Where controls paint: shapes, pictures and text in local coordinates under an affine matrix and
// a clip, each with its own opacity. One real implementation (RasterCanvas) and a recording one.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Matrix.h"
#include "kit/base/Projection.h"
#include "kit/base/ValueSets.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Brush.h"
#include "kit/gfx/Path.h"
#include "kit/gfx/Text.h"
#include "kit/gfx/TextMetrics.h"

#include <string_view>

namespace kit {

// The shape of a rounded rectangle's chosen corners: a quarter ellipse bulging outwards, a
// straight cut, a quarter ellipse cut inwards, or an inward square notch.
enum class CornerType { Round, Bevel, InnerRound, InnerLine };

// A rectangle with the corners of a radius; radii 0 (or no corners) give a plain rectangle.
struct RoundRect {
    RoundRect(const RectF& r, float xRadius = 0, float yRadius = 0, Corners corners = kAllCorners,
              CornerType cornerType = CornerType::Round)
        : rect(r), xRadius(xRadius), yRadius(yRadius), corners(corners), cornerType(cornerType) {}

    RectF rect;
    float xRadius;
    float yRadius;
    Corners corners;
    CornerType cornerType;
    friend bool operator==(const RoundRect&, const RoundRect&) = default;
};

// Smooth is bilinear; Nearest is the "high speed" choice (nearest neighbour).
enum class Sampling { Smooth, Nearest };

// Opacities run 0..1 and multiply the brush's own alpha. Angles are in degrees, 0 at three
// o'clock, positive clockwise. Gradient and bitmap brushes span the bounds of the local shape.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Matrix and clip; restoreState without a matching save does nothing.
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    // Absolute: replaces the matrix from local coordinates to the canvas's device pixels.
    virtual void setMatrix(const Matrix& m) = 0;
    virtual Matrix matrix() const = 0;
    // r is in local coordinates under the current matrix; the clip only ever shrinks.
    virtual void intersectClipRect(const RectF& r) = 0;

    virtual void fillRect(const RoundRect& r, const Brush& brush, float opacity) = 0;
    // The stroke is centred on the edge; sides not chosen are left out, and a corner is drawn
    // only between two chosen sides.
    virtual void drawRect(const RoundRect& r, const Stroke& stroke, float opacity, Sides sides = kAllSides) = 0;
    virtual void fillEllipse(const RectF& bounds, const Brush& brush, float opacity) = 0;
    virtual void drawEllipse(const RectF& bounds, const Stroke& stroke, float opacity) = 0;
    virtual void drawArc(PointF centre, PointF radii, float startDegrees, float sweepDegrees,
                         const Stroke& stroke, float opacity) = 0;
    // The wedge from the centre between the two angles, turning clockwise from start to end.
    virtual void fillPie(PointF centre, PointF radii, float startDegrees, float endDegrees,
                         const Brush& brush, float opacity) = 0;
    virtual void drawLine(PointF from, PointF to, const Stroke& stroke, float opacity) = 0;
    virtual void fillPath(const Path& path, const Brush& brush, float opacity) = 0;
    virtual void drawPath(const Path& path, const Stroke& stroke, float opacity) = 0;

    // source is in the bitmap's pixels, destination in local coordinates; either may reach
    // outside (the source is clipped to the bitmap, scaling the destination with it).
    virtual void drawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& destination,
                            float opacity, Sampling sampling = Sampling::Smooth) = 0;
    // As drawBitmap, with the destination carried by projection (local to local, before the
    // matrix): a picture turned in 3D and seen in perspective. Only what lies in front of the eye
    // (w > 0) is drawn; an affine projection draws what drawBitmap would.
    virtual void drawBitmapProjected(const Bitmap& bitmap, const RectF& source, const RectF& destination,
                                     const Projection& projection, float opacity,
                                     Sampling sampling = Sampling::Smooth) = 0;

    // Laid out by TextLayout in r: alignment, wrapping, trimming with "…", prefix handling.
    virtual void fillText(const RectF& r, std::string_view text, const TextSettings& settings, float opacity) = 0;
    virtual const TextMetrics& textMetrics() const = 0;
    SizeF measureText(std::string_view text, const TextSettings& settings, float maxWidth) const {
        return MeasureText(textMetrics(), text, settings, maxWidth);
    }

    // Set by the paint traversal while it draws into an offscreen bitmap (effects, snapshots).
    bool isPaintingOffscreen() const { return m_paintingOffscreen; }
    void setPaintingOffscreen(bool offscreen) { m_paintingOffscreen = offscreen; }

private:
    bool m_paintingOffscreen = false;
};

// Saves the canvas's state and restores it when it goes out of scope.
class CanvasStateSaver {
public:
    explicit CanvasStateSaver(Canvas& canvas) : m_canvas(canvas) { m_canvas.saveState(); }
    ~CanvasStateSaver() { m_canvas.restoreState(); }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    Canvas& m_canvas;
};

} // namespace kit
