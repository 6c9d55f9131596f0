/*
 * Draws every Canvas operation into a premultiplied target bitmap. Each shape becomes device-space
 * polygons in one reused rasterizer, which renders them through a painter chosen by the brush.
 * Fills are flattened straight through the current matrix. Strokes are flattened and widened in
 * local units, and then each outline point is mapped. Bitmaps take a direct row blend when the
 * matrix is a whole-pixel translation; otherwise they are drawn as a textured quad. A projected
 * bitmap is first cut to the part in front of the eye. The clip is a device rectangle with an
 * optional coverage mask, and saveState copies both.
 */
#include "kit/gfx/RasterCanvas.h"

#include "kit/gfx/TextLayout.h"
#include "kit/gfx/raster/Composite.h"
#include "kit/gfx/raster/Painters.h"
#include "kit/gfx/raster/Polyline.h"
#include "kit/gfx/raster/Rasterizer.h"
#include "kit/gfx/raster/Stroker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace kit {

namespace raster {

// Buffers kept from one drawing call to the next, so that drawing allocates nothing once warm.
struct RasterScratch {
    // Each drawing call starts it with begin() on the current clip before adding polygons, so one
    // instance serves fills, strokes, clip masks and bitmaps in turn.
    Rasterizer rasterizer;
    // Flattened polylines of the path being filled or stroked, overwritten by each call.
    std::vector<Polyline> lines;
    // Widened stroke outlines; strokeShape maps their points to device space in place.
    std::vector<Polyline> outlines;
    // Glyph coverage filled by the glyph source for one text run at a time.
    GlyphMask glyphs;
};

} // namespace raster

using namespace raster;

namespace {

// Strokes are flattened in local units, so strokeShape divides this by the matrix scale: at scale
// 4 it becomes 0.025 local units, which is still 0.1 device pixels.
constexpr float kTolerance = 0.1f; // device pixels between a curve and its chords

// Longest of the matrix's two basis rows, so scaling(2, 3) gives 3; it sets stroke tolerance and
// the minimum text-bar thickness.
float matrixScale(const Matrix& m) { return std::max(std::hypot(m.m11, m.m12), std::hypot(m.m21, m.m22)); }

// An empty overlap collapses to zero width or height instead of going negative: {0,0,10,10} with
// {20,0,30,10} gives left 20 and right max(10,20)=20, so width() <= 0 catches it.
Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// A device coordinate as a whole pixel; far-off values are held where they cannot overflow,
// and NaN becomes 0.
int toPixel(float v) { return v >= -1e8f ? (v <= 1e8f ? static_cast<int>(v) : 100'000'000) : v < 0 ? -100'000'000 : 0; }

// Floors the top-left corner and ceils the bottom-right corner, so every partly covered pixel is
// inside: {0.5,1.2,3.1,4} becomes {0,1,4,4}.
Rect roundOut(const RectF& r) {
    return {toPixel(std::floor(r.left)), toPixel(std::floor(r.top)), toPixel(std::ceil(r.right)),
            toPixel(std::ceil(r.bottom))};
}

// Swaps reversed edges so brush bounds never have negative size: {10,0,0,5} becomes {0,0,10,5}.
RectF normalized(const RectF& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// NaN and infinities become 0, which every caller treats as nothing to draw; 1.5 becomes 1.
float usableOpacity(float opacity) { return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0; }

// The mapping from the local rectangle to a bitmap brush's pixels, and how it repeats.
std::pair<Matrix, BitmapWrap> bitmapBrushMapping(const Bitmap& b, BrushWrapMode mode, const RectF& bounds) {
    // The transforms compose left to right, so local points are first moved so the brush bounds'
    // top-left corner is the origin.
    const Matrix toOrigin = Matrix::translation(-bounds.left, -bounds.top);
    // Stretches one copy of the bitmap over the bounds. A 100-pixel-wide bitmap over bounds 50
    // wide scales by 2, so local x 25 reads bitmap x 50. Outside the bounds the edge pixels are
    // clamped.
    if (mode == BrushWrapMode::TileStretch && bounds.width() > 0 && bounds.height() > 0)
        return {toOrigin * Matrix::scaling(static_cast<float>(b.width()) / bounds.width(),
                                           static_cast<float>(b.height()) / bounds.height()),
                BitmapWrap::Clamp};
    // A non-positive bitmapScale counts as 1. TileStretch with zero-size bounds also lands here
    // and gets Transparent, because only Tile repeats.
    const float s = b.bitmapScale() > 0 ? b.bitmapScale() : 1;
    return {toOrigin * Matrix::scaling(s, s),
            mode == BrushWrapMode::Tile ? BitmapWrap::Repeat : BitmapWrap::Transparent};
}

// Of a bitmap drawn from source to destination, only the part of the source inside the bitmap is
// drawn (src), into the matching part of the destination (dst); sx and sy are destination units
// per source pixel.
struct BitmapPart {
    // Source pixels kept, already clipped to the bitmap's extent.
    RectF src;
    // Destination area that src maps onto, keeping the scale of the full source.
    RectF dst;
    // Destination width over the full source width; it is negative when the destination is
    // mirrored.
    float sx = 0;
    float sy = 0;
};

// Nothing when no part of the source lies inside the bitmap. The source has a positive size.
std::optional<BitmapPart> bitmapPart(const Bitmap& bitmap, const RectF& source, const RectF& destination) {
    // Clamps the source to the bitmap. Source {-10,0,50,20} on a 40×40 bitmap gives src
    // {0,0,40,20}.
    const RectF src{std::max(source.left, 0.0f), std::max(source.top, 0.0f),
                    std::min(source.right, static_cast<float>(bitmap.width())),
                    std::min(source.bottom, static_cast<float>(bitmap.height()))};
    if (src.width() <= 0 || src.height() <= 0)
        return std::nullopt;
    // The scale uses the unclipped source, so the kept part stays where it was. With destination
    // {0,0,120,40} and source width 60, sx is 2; dst then runs from 0+10*2=20 to 0+50*2=100.
    const float sx = destination.width() / source.width(), sy = destination.height() / source.height();
    const RectF dst{destination.left + (src.left - source.left) * sx, destination.top + (src.top - source.top) * sy,
                    destination.left + (src.right - source.left) * sx, destination.top + (src.bottom - source.top) * sy};
    return BitmapPart{src, dst, sx, sy};
}

// The polygon's part where w >= minW (in front of the eye, off its horizon), divided through.
// One plane cuts a convex polygon into one convex polygon: four corners give at most five.
std::vector<PointF> frontPart(std::span<const HomogeneousPoint> corners, float minW) {
    // Clips the polygon against the plane w = minW, one edge at a time, so corner order around the
    // quad is preserved.
    std::vector<PointF> out;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const HomogeneousPoint& a = corners[i];
        const HomogeneousPoint& b = corners[(i + 1) % n];
        // A kept corner is divided through by its own w.
        if (a.w >= minW)
            out.push_back({a.x / a.w, a.y / a.w});
        // The edge crosses the plane, and t is where w reaches minW. For a.w=2, b.w=-2 and minW=1,
        // t=(1-2)/(-4)=0.25. That point has w equal to minW, so it is divided by minW.
        if ((a.w >= minW) != (b.w >= minW)) {
            const float t = (minW - a.w) / (b.w - a.w);
            out.push_back({(a.x + t * (b.x - a.x)) / minW, (a.y + t * (b.y - a.y)) / minW});
        }
    }
    return out;
}

} // namespace

// The clip starts as the whole target with no mask; scratch buffers live on the heap so their
// types stay private to this file.
RasterCanvas::RasterCanvas(Bitmap& target, const TextMetrics& metrics, const GlyphSource* glyphs)
    : m_target(target), m_metrics(metrics), m_glyphs(glyphs), m_scratch(std::make_unique<RasterScratch>()) {
    m_state.clip = target.bounds();
}

RasterCanvas::~RasterCanvas() = default;

// Copies the state, so later changes to the matrix or clip leave the saved one intact. The mask is
// shared, not copied, which is harmless because clipping always builds a new mask.
void RasterCanvas::saveState() { m_saved.push_back(m_state); }

// An unbalanced restore is ignored.
void RasterCanvas::restoreState() {
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

void RasterCanvas::intersectClipRect(const RectF& r) {
    const Matrix& m = m_state.matrix;
    if (m.keepsAxes()) {
        // Axis-aligned clips snap to whole pixels: cheap, and what controls' edges expect.
        const RectF d = m.mapBounds(r);
        // A mapped rectangle with a non-finite edge clips everything away.
        const bool usable = std::isfinite(d.left) && std::isfinite(d.top) && std::isfinite(d.right) && std::isfinite(d.bottom);
        // This path narrows only the rectangle; any mask already set stays in force and still
        // applies inside it.
        m_state.clip = intersect(m_state.clip, usable ? Rect{toPixel(std::round(d.left)), toPixel(std::round(d.top)),
                                                             toPixel(std::round(d.right)), toPixel(std::round(d.bottom))}
                                                      : Rect{});
        return;
    }
    // Rotated or skewed clips need per-pixel coverage, kept for the bounding box of the mapped
    // rectangle inside the current clip.
    auto mask = std::make_shared<ClipMask>();
    mask->area = intersect(m_state.clip, roundOut(m.mapBounds(r)));
    // One byte per pixel, row-major, starting at zero coverage.
    mask->alpha.assign(static_cast<std::size_t>(mask->area.width()) * static_cast<std::size_t>(mask->area.height()), 0);
    const PointF corners[] = {m.map({r.left, r.top}), m.map({r.right, r.top}), m.map({r.right, r.bottom}),
                              m.map({r.left, r.bottom})};
    Rasterizer& rasterizer = m_scratch->rasterizer;
    // Restricting the rasterizer to the mask area keeps the render inside the alpha buffer.
    rasterizer.begin(mask->area);
    rasterizer.addPolygon(corners);
    MaskSink sink(*mask);
    rasterizer.render(sink);
    // Nested masks multiply with rounding: 128 and 128 give (16384+127)/255 = 64.
    if (m_state.mask) {
        for (int y = mask->area.top; y < mask->area.bottom; ++y)
            for (int x = mask->area.left; x < mask->area.right; ++x) {
                std::uint8_t& a = mask->alpha[static_cast<std::size_t>(y - mask->area.top) * static_cast<std::size_t>(mask->area.width()) +
                                              static_cast<std::size_t>(x - mask->area.left)];
                a = static_cast<std::uint8_t>((a * m_state.mask->at(x, y) + 127) / 255);
            }
    }
    // The clip rectangle becomes the mask's area, so later axis-aligned clips intersect with it.
    m_state.clip = mask->area;
    m_state.mask = std::move(mask);
}

// Renders the polygons already added to the rasterizer with the brush.
void RasterCanvas::paintPolygons(const Brush& brush, float opacity, const RectF& brushBounds) {
    Rasterizer& rasterizer = m_scratch->rasterizer;
    const ClipMask* mask = m_state.mask.get();
    // Gradient and bitmap painters map each device pixel back to local units; a singular matrix
    // leaves those brushes nothing to draw, while solid colour needs no inverse.
    const std::optional<Matrix> deviceToLocal = m_state.matrix.inverted();
    switch (brush.kind) {
    case BrushKind::Solid: {
        // The colour is premultiplied and then faded by opacity once, for the whole shape.
        SolidPainter painter(m_target, mask, Fade(Premultiply(brush.color), opacity));
        rasterizer.render(painter);
        return;
    }
    case BrushKind::Gradient:
        if (deviceToLocal) {
            GradientPainter painter(m_target, mask, opacity, brush.gradient, *deviceToLocal, brushBounds);
            rasterizer.render(painter);
            return;
        }
        break;
    case BrushKind::Bitmap:
        if (deviceToLocal && brush.bitmap && !brush.bitmap->isEmpty()) {
            // Chains device to local to bitmap pixels, so the brush follows the shape's transform.
            const auto [toBitmap, wrap] = bitmapBrushMapping(*brush.bitmap, brush.wrapMode, brushBounds);
            BitmapPainter painter(m_target, mask, opacity, *brush.bitmap, brush.bitmap->bounds(),
                                  *deviceToLocal * toBitmap, Sampling::Smooth, wrap);
            rasterizer.render(painter);
            return;
        }
        break;
    case BrushKind::None:
    case BrushKind::Resource:
        break;
    }
    rasterizer.begin(m_state.clip); // drop the shape: nothing to draw it with
}

void RasterCanvas::fillShape(const Path& path, const Brush& brush, float opacity, const RectF& brushBounds) {
    opacity = usableOpacity(opacity);
    // Fills with no usable brush return before flattening, so the rasterizer is not touched.
    if (opacity == 0 || isClippedAway() || brush.kind == BrushKind::None || brush.kind == BrushKind::Resource)
        return;
    // Flattening through the matrix puts the polylines in device pixels, matching kTolerance.
    FlattenPath(path, m_state.matrix, kTolerance, m_scratch->lines);
    m_scratch->rasterizer.begin(m_state.clip);
    for (const Polyline& line : m_scratch->lines)
        m_scratch->rasterizer.addPolygon(line.points);
    // Brush bounds are normalized so a rectangle given right to left still spans its gradient or
    // bitmap.
    paintPolygons(brush, opacity, normalized(brushBounds));
}

// Strokes are widened in local coordinates, so a scaled matrix scales their thickness too.
void RasterCanvas::strokeShape(const Path& path, const Stroke& stroke, float opacity) {
    opacity = usableOpacity(opacity);
    const float scale = matrixScale(m_state.matrix);
    // `!(scale > 0)` also rejects NaN. A Resource brush is not screened here; paintPolygons drops
    // it.
    if (opacity == 0 || isClippedAway() || !(scale > 0) || stroke.brush.kind == BrushKind::None)
        return;
    // 0.1 device pixels expressed in local units, since flattening happens before the matrix is
    // applied.
    const float tolerance = kTolerance / scale;
    // Flattened without the matrix, so the stroker widens in local units.
    FlattenPath(path, Matrix{}, tolerance, m_scratch->lines);
    StrokePolylines(m_scratch->lines, stroke, tolerance, m_scratch->outlines);
    m_scratch->rasterizer.begin(m_state.clip);
    // Outline points are mapped into device space in place before being added.
    for (Polyline& outline : m_scratch->outlines) {
        for (PointF& p : outline.points)
            p = m_state.matrix.map(p);
        m_scratch->rasterizer.addPolygon(outline.points);
    }
    // Brush bounds come from the path alone, not widened by the stroke.
    paintPolygons(stroke.brush, opacity, normalized(path.bounds()));
}

void RasterCanvas::fillRect(const RoundRect& r, const Brush& brush, float opacity) {
    // Brush bounds are the plain rectangle, corners included.
    fillShape(raster::RoundRectPath(r), brush, opacity, r.rect);
}

void RasterCanvas::drawRect(const RoundRect& r, const Stroke& stroke, float opacity, Sides sides) {
    strokeShape(raster::RoundRectSidesPath(r, sides), stroke, opacity);
}

void RasterCanvas::fillEllipse(const RectF& bounds, const Brush& brush, float opacity) {
    Path path;
    path.addEllipse(bounds);
    fillShape(path, brush, opacity, bounds);
}

void RasterCanvas::drawEllipse(const RectF& bounds, const Stroke& stroke, float opacity) {
    Path path;
    path.addEllipse(bounds);
    strokeShape(path, stroke, opacity);
}

void RasterCanvas::drawArc(PointF centre, PointF radii, float startDegrees, float sweepDegrees, const Stroke& stroke,
                           float opacity) {
    Path path;
    path.addArc(centre, radii, startDegrees, sweepDegrees);
    strokeShape(path, stroke, opacity);
}

void RasterCanvas::fillPie(PointF centre, PointF radii, float startDegrees, float endDegrees, const Brush& brush,
                           float opacity) {
    // Brush bounds span the whole ellipse, not only the slice, so a gradient lines up with the
    // full circle.
    fillShape(raster::PiePath(centre, radii, startDegrees, endDegrees), brush, opacity,
              {centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y});
}

// An open two-point path; what appears at its ends is up to the stroke.
void RasterCanvas::drawLine(PointF from, PointF to, const Stroke& stroke, float opacity) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    strokeShape(path, stroke, opacity);
}

void RasterCanvas::fillPath(const Path& path, const Brush& brush, float opacity) {
    fillShape(path, brush, opacity, path.bounds());
}

void RasterCanvas::drawPath(const Path& path, const Stroke& stroke, float opacity) { strokeShape(path, stroke, opacity); }

void RasterCanvas::drawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& destination, float opacity,
                              Sampling sampling) {
    opacity = usableOpacity(opacity);
    // A non-positive source size is rejected before bitmapPart divides by it.
    if (bitmap.isEmpty() || opacity == 0 || isClippedAway() || source.width() <= 0 || source.height() <= 0)
        return;
    const std::optional<BitmapPart> part = bitmapPart(bitmap, source, destination);
    if (!part)
        return;
    const auto& [src, dst, sx, sy] = *part;
    // A zero destination size makes sx or sy 0, so nothing is drawn; copyPixels returns true when
    // it has handled the draw itself.
    if (sx == 0 || sy == 0 || copyPixels(bitmap, src, dst, opacity))
        return;
    const std::optional<Matrix> deviceToLocal = m_state.matrix.inverted();
    if (!deviceToLocal)
        return;
    // Device → local → offset inside dst → divided by the scale → source pixels. With dst.left 20,
    // sx 2 and src.left 0, local x 30 reads source x 5.
    const Matrix toSource = *deviceToLocal * Matrix::translation(-dst.left, -dst.top) *
                            Matrix::scaling(1 / sx, 1 / sy) * Matrix::translation(src.left, src.top);
    const Matrix& m = m_state.matrix;
    // Corners go around the destination quad in order, mapped to device pixels.
    const PointF corners[] = {m.map({dst.left, dst.top}), m.map({dst.right, dst.top}), m.map({dst.right, dst.bottom}),
                              m.map({dst.left, dst.bottom})};
    Rasterizer& rasterizer = m_scratch->rasterizer;
    rasterizer.begin(m_state.clip);
    rasterizer.addPolygon(corners);
    // The rounded-out source part bounds sampling and Clamp repeats its edges, so smooth sampling
    // does not pull in pixels outside it.
    BitmapPainter painter(m_target, m_state.mask.get(), opacity, bitmap, roundOut(src), toSource, sampling,
                          BitmapWrap::Clamp);
    rasterizer.render(painter);
}

void RasterCanvas::drawBitmapProjected(const Bitmap& bitmap, const RectF& source, const RectF& destination,
                                       const Projection& projection, float opacity, Sampling sampling) {
    // An affine projection is folded into the matrix ahead of the current one and drawn as a plain
    // bitmap; the saver puts the matrix back afterwards.
    if (projection.isAffine()) {
        CanvasStateSaver saver(*this);
        setMatrix(Matrix{projection.m11, projection.m12, projection.m21, projection.m22, projection.m31,
                         projection.m32} * m_state.matrix);
        drawBitmap(bitmap, source, destination, opacity, sampling);
        return;
    }
    opacity = usableOpacity(opacity);
    // Zero destination sizes are rejected here because sx or sy would be 0 and 1/sx below would
    // divide by zero.
    if (bitmap.isEmpty() || opacity == 0 || isClippedAway() || source.width() <= 0 || source.height() <= 0 ||
        destination.width() == 0 || destination.height() == 0)
        return;
    const std::optional<BitmapPart> part = bitmapPart(bitmap, source, destination);
    if (!part)
        return;
    const auto& [src, dst, sx, sy] = *part;
    // Applies the projection first and the canvas matrix second.
    const Projection toDevice = projection * Projection::affine(m_state.matrix);
    // The painter needs the device-to-destination inverse; a degenerate projection draws nothing.
    const std::optional<Projection> fromDevice = toDevice.inverted();
    if (!fromDevice)
        return;
    const HomogeneousPoint corners[] = {
        toDevice.mapHomogeneous({dst.left, dst.top}), toDevice.mapHomogeneous({dst.right, dst.top}),
        toDevice.mapHomogeneous({dst.right, dst.bottom}), toDevice.mapHomogeneous({dst.left, dst.bottom})};
    // The largest |w| among the corners sets the scale for the near limit.
    float farthest = 0;
    for (const HomogeneousPoint& c : corners)
        farthest = std::max(farthest, std::abs(c.w));
    // All-zero or non-finite w leaves no usable quad.
    if (!(farthest > 0) || !std::isfinite(farthest))
        return;
    // Parts nearer the eye than a thousandth of the farthest corner would fill the screen many
    // times over: they are left out with what lies behind the eye.
    const std::vector<PointF> polygon = frontPart(corners, farthest / 1024);
    Rasterizer& rasterizer = m_scratch->rasterizer;
    rasterizer.begin(m_state.clip);
    rasterizer.addPolygon(polygon);
    // Same destination-to-source chain as drawBitmap, without the local step, since fromDevice
    // already yields destination coordinates.
    const Matrix dstToSource = Matrix::translation(-dst.left, -dst.top) * Matrix::scaling(1 / sx, 1 / sy) *
                               Matrix::translation(src.left, src.top);
    ProjectedBitmapPainter painter(m_target, m_state.mask.get(), opacity, bitmap, roundOut(src),
                                   *fromDevice * Projection::affine(dstToSource), sampling);
    rasterizer.render(painter);
}

// Unscaled whole-pixel copies under a translation need no sampling: rows are blended directly.
bool RasterCanvas::copyPixels(const Bitmap& bitmap, const RectF& src, const RectF& dst, float opacity) {
    const Matrix& m = m_state.matrix;
    // Under a pure translation, dst's top-left corner lands here in device pixels.
    const float left = dst.left + m.dx, top = dst.top + m.dy;
    const auto whole = [](float v) { return std::floor(v) == v; };
    // Falls back unless the scale is 1, there is no rotation or mask, the size is unchanged and
    // every edge is whole. The 1e8 limit keeps the int casts below from overflowing.
    if (m.m11 != 1 || m.m22 != 1 || m.m12 != 0 || m.m21 != 0 || m_state.mask || dst.width() != src.width() ||
        dst.height() != src.height() || !whole(src.left) || !whole(src.top) || !whole(src.right) ||
        !whole(src.bottom) || !whole(left) || !whole(top) || std::abs(left) > 1e8f || std::abs(top) > 1e8f)
        return false;
    // Only the part of the copy inside the clip is blended.
    const Rect target = intersect(m_state.clip, Rect{static_cast<int>(left), static_cast<int>(top),
                                                     static_cast<int>(left + src.width()),
                                                     static_cast<int>(top + src.height())});
    // Device pixel to source pixel: with src.left 5 at device x 20 the offset is -15, so device x
    // 22 reads source x 7.
    const int offsetX = static_cast<int>(src.left) - static_cast<int>(left);
    const int offsetY = static_cast<int>(src.top) - static_cast<int>(top);
    // Opacity scaled to 0–256, so 1 gives 256 and 0.5 gives 128.
    const auto factor = static_cast<std::uint32_t>(std::lround(opacity * 256));
    for (int y = target.top; y < target.bottom; ++y)
        BlendRow(m_target.row(y).data() + target.left, bitmap.row(y + offsetY).data() + target.left + offsetX,
                 target.width(), factor);
    // Reports success even when the clip left no rows, since the draw is complete.
    return true;
}

void RasterCanvas::fillText(const RectF& r, std::string_view text, const TextSettings& settings, float opacity) {
    opacity = usableOpacity(opacity);
    // A transparent font colour draws neither glyphs nor lines.
    if (opacity == 0 || isClippedAway() || AlphaOf(settings.fontColor) == 0)
        return;
    const TextLayout layout = LayoutText(m_metrics, text, settings, r);
    for (const TextLine& line : layout.lines)
        drawTextLine(line, settings, layout.fontMetrics, opacity);
}

// Glyphs, then the lines of underline, strike-out and the "&" mark, all in the font colour.
void RasterCanvas::drawTextLine(const TextLine& line, const TextSettings& settings, const FontMetrics& fm,
                                float opacity) {
    const Font& font = settings.font;
    // Line origins are top edges; the glyph baseline sits one ascent lower.
    const float baseline = line.origin.y + fm.ascent;
    // Without a glyph source the underline and strike-out still draw.
    if (m_glyphs && !line.text.empty())
        drawGlyphs(line.text, font, {line.origin.x, baseline}, Fade(Premultiply(settings.fontColor), opacity));

    const Brush brush{BrushKind::Solid, settings.fontColor, {}, {}, BrushWrapMode::Tile};
    const Matrix& m = m_state.matrix;
    // font.size/14 local units, but never under one device pixel: size 7 at scale 0.5 gives
    // max(0.5, 2) = 2 local units, which is 1 device pixel.
    const float thickness = std::max(font.size / 14, 1 / std::max(matrixScale(m), 1e-3f));
    const auto bar = [&](float x0, float x1, float y) {
        RectF r{x0, y, x1, y + thickness};
        if (m.keepsAxes() && m.m22 != 0) {
            // Upright lines sit on whole pixel rows, as crisp as the glyphs above them.
            const float top = std::round(m.m22 * y + m.dy), rows = std::max(1.0f, std::round(std::abs(m.m22) * thickness));
            r.top = (top - m.dy) / m.m22;
            // copysign keeps the local bottom below the local top even when m22 is negative.
            r.bottom = (top + std::copysign(rows, m.m22) - m.dy) / m.m22;
        }
        // Drawn as a fill, so clip, mask and opacity apply as for any shape.
        fillShape(raster::RoundRectPath(r), brush, opacity, r);
    };
    // Underlines sit 8% of the font size below the baseline; strike-outs sit 30% of the ascent
    // above it.
    const float underlineY = baseline + font.size * 0.08f;
    if (font.style.contains(FontStyle::Underline))
        bar(line.origin.x, line.origin.x + line.width, underlineY);
    if (font.style.contains(FontStyle::StrikeOut))
        bar(line.origin.x, line.origin.x + line.width, baseline - fm.ascent * 0.3f);
    // Marks only the character at this byte index, and only when the line is not already
    // underlined in full.
    if (line.underlined >= 0 && !font.style.contains(FontStyle::Underline)) {
        const std::string_view text = line.text;
        const auto u = static_cast<std::size_t>(line.underlined);
        std::size_t end = u + 1;
        // Skips UTF-8 continuation bytes (10xxxxxx) so the bar covers the whole character: a
        // two-byte "é" at u gives end u+2.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        // The bar's ends are the widths of the text before and through the character.
        const float x0 = line.origin.x + m_metrics.lineWidth(font, text.substr(0, u));
        const float x1 = line.origin.x + m_metrics.lineWidth(font, text.substr(0, end));
        bar(x0, x1, underlineY);
    }
}

// Upright text at an even scale composites the glyph coverage directly at whole pixels; any
// other matrix draws the coverage as a picture through it.
void RasterCanvas::drawGlyphs(std::string_view text, const Font& font, PointF pen, PremulColor color) {
    const Matrix& m = m_state.matrix;
    // Upright means axes kept, a positive x scale and y scale equal within a relative 1e-4.
    const bool upright = m.keepsAxes() && m.m11 > 0 && std::abs(m.m11 - m.m22) < 1e-4f * m.m11;
    // Any other matrix uses the area scale: scaling(2, 8) gives sqrt(16) = 4.
    const float scale = upright ? m.m11 : std::sqrt(std::abs(m.determinant()));
    GlyphMask& mask = m_scratch->glyphs;
    // Glyphs are rendered at device size. A failed run, an empty mask or coverage shorter than
    // width × height draws nothing.
    if (!(scale > 0) || !m_glyphs->renderRun(font, font.size * scale, text, mask) || mask.width <= 0 ||
        mask.height <= 0 || mask.coverage.size() < static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height))
        return;
    if (upright) {
        const PointF device = m.map(pen);
        if (!std::isfinite(device.x) || !std::isfinite(device.y))
            return;
        // Clamping before rounding keeps the long long pixel positions far from overflow.
        const auto px = static_cast<long long>(std::lround(std::clamp(device.x, -1e8f, 1e8f))) + mask.left;
        const auto py = static_cast<long long>(std::lround(std::clamp(device.y, -1e8f, 1e8f))) + mask.top;
        const Rect& clip = m_state.clip;
        SolidPainter painter(m_target, m_state.mask.get(), color);
        // The horizontal span is clipped once; rows are clipped by the loop bounds.
        const long long x0 = std::max<long long>(px, clip.left), x1 = std::min<long long>(px + mask.width, clip.right);
        for (long long y = std::max<long long>(py, clip.top); y < std::min<long long>(py + mask.height, clip.bottom); ++y) {
            // An empty horizontal span means no row can draw.
            if (x1 <= x0)
                break;
            const std::uint8_t* row = mask.coverage.data() + (y - py) * mask.width + (x0 - px);
            painter.coverageSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1 - x0), row);
        }
        return;
    }
    // The coverage becomes a picture in the faded colour, drawn through the matrix at 1/scale so
    // it returns to local size: at scale 2 a 40-pixel-wide mask spans 20 local units.
    Bitmap picture(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            picture.setPremulPixel(x, y, Fade(color, mask.coverage[static_cast<std::size_t>(y * mask.width + x)] / 255.0f));
    const float inv = 1 / scale;
    // Opacity 1, because the colour already carries the opacity.
    drawBitmap(picture, {0, 0, static_cast<float>(mask.width), static_cast<float>(mask.height)},
               {pen.x + mask.left * inv, pen.y + mask.top * inv, pen.x + (mask.left + mask.width) * inv,
                pen.y + (mask.top + mask.height) * inv},
               1);
}

} // namespace kit
