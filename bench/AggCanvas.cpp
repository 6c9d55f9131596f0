/*
 * Draws PathCanvas's fills and strokes with AGG straight into the target bitmap's pixel words. The
 * Engine wraps those words as a premultiplied BGRA buffer and keeps the rasterizer, scanline and
 * path storage for reuse across calls. Each call converts the kit path, flattens, transforms and,
 * for strokes, widens it, then clips and renders one solid colour.
 */
#include "bench/AggCanvas.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <cmath>

namespace bench {

using namespace kit;

// Our premultiplied 0xAARRGGBB words are, byte by byte, AGG's premultiplied BGRA.
struct AggCanvas::Engine {
    // A stride of width * 4 bytes treats the pixels as packed rows of 32-bit words.
    explicit Engine(Bitmap& target)
        : buffer(reinterpret_cast<agg::int8u*>(target.pixels().data()), static_cast<unsigned>(target.width()),
                 static_cast<unsigned>(target.height()), target.width() * 4),
          pixels(buffer), renderer(pixels) {}

    agg::rendering_buffer buffer;
    agg::pixfmt_bgra32_pre pixels;
    agg::renderer_base<agg::pixfmt_bgra32_pre> renderer;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_p8 scanline;
    agg::path_storage path;
};

namespace {

void toAggPath(const Path& path, agg::path_storage& out) {
    out.remove_all();
    const auto& points = path.points();
    // i walks the shared point list: Move and Line use one point, Cubic uses three (two controls,
    // then the end), and Close uses none.
    std::size_t i = 0;
    for (const PathVerb verb : path.verbs()) {
        switch (verb) {
        case PathVerb::Move:
            out.move_to(points[i].x, points[i].y);
            ++i;
            break;
        case PathVerb::Line:
            out.line_to(points[i].x, points[i].y);
            ++i;
            break;
        case PathVerb::Cubic:
            out.curve4(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                       points[i + 2].y);
            i += 3;
            break;
        case PathVerb::Close:
            out.close_polygon();
            break;
        }
    }
}

agg::trans_affine toAggMatrix(const Matrix& m) {
    // AGG's order is sx, shy, shx, sy, tx, ty, so x' = m11*x + m21*y + dx.
    return {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
}

double scaleOf(const Matrix& m) {
    // The longer of the two mapped unit axes; a matrix scaling x by 2 and y by 3 gives 3.
    return std::max(std::hypot(m.m11, m.m12), std::hypot(m.m21, m.m22));
}

agg::rgba8 toAggColor(PremulColor c) {
    // Splits 0xAARRGGBB into red, green, blue and alpha bytes, which stay premultiplied as the
    // pixel format expects.
    return agg::rgba8((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24);
}

agg::line_cap_e toAggCap(StrokeCap cap) {
    // Every cap other than Round maps to butt.
    return cap == StrokeCap::Round ? agg::round_cap : agg::butt_cap;
}

agg::line_join_e toAggJoin(StrokeJoin join) {
    switch (join) {
    case StrokeJoin::Round:
        return agg::round_join;
    case StrokeJoin::Bevel:
        return agg::bevel_join;
    case StrokeJoin::Miter:
        break;
    }
    // Miter, and any value outside the enum, falls through to a miter join.
    return agg::miter_join;
}

} // namespace

AggCanvas::AggCanvas(Bitmap& target, const TextMetrics& metrics)
    : PathCanvas(target.bounds(), metrics), m_engine(std::make_unique<Engine>(target)) {}

AggCanvas::~AggCanvas() = default;

void AggCanvas::fill(const Path& path, const Matrix& m, const Rect& clip, PremulColor color) {
    Engine& e = *m_engine;
    toAggPath(path, e.path);
    agg::trans_affine matrix = toAggMatrix(m);
    agg::conv_transform<agg::path_storage> mapped(e.path, matrix);
    agg::conv_curve<agg::conv_transform<agg::path_storage>> flat(mapped);
    // The renderer's box is inclusive, hence right - 1 and bottom - 1; the rasterizer's box takes
    // the exclusive edges.
    e.renderer.clip_box(clip.left, clip.top, clip.right - 1, clip.bottom - 1);
    // Clears the cells of the previous shape, since the rasterizer lives on in the Engine.
    e.rasterizer.reset();
    e.rasterizer.clip_box(clip.left, clip.top, clip.right, clip.bottom);
    e.rasterizer.add_path(flat);
    agg::render_scanlines_aa_solid(e.rasterizer, e.scanline, e.renderer, toAggColor(color));
}

// Curves are flattened and widened in local coordinates, finely enough for the matrix's scale.
void AggCanvas::stroke(const Path& path, const Stroke& s, const Matrix& m, const Rect& clip,
                       PremulColor color) {
    Engine& e = *m_engine;
    toAggPath(path, e.path);
    const double scale = scaleOf(m);
    // The path is flattened and widened before it is transformed, so the width is in path units;
    // approximation_scale keeps steps fine after magnification, so a scale of 4 makes them four
    // times finer.
    agg::conv_curve<agg::path_storage> flat(e.path);
    flat.approximation_scale(scale);
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> outline(flat);
    outline.width(s.thickness);
    outline.line_cap(toAggCap(s.cap));
    outline.line_join(toAggJoin(s.join));
    outline.approximation_scale(scale);
    agg::trans_affine matrix = toAggMatrix(m);
    agg::conv_transform<agg::conv_stroke<agg::conv_curve<agg::path_storage>>> mapped(outline, matrix);
    e.renderer.clip_box(clip.left, clip.top, clip.right - 1, clip.bottom - 1);
    e.rasterizer.reset();
    e.rasterizer.clip_box(clip.left, clip.top, clip.right, clip.bottom);
    e.rasterizer.add_path(mapped);
    agg::render_scanlines_aa_solid(e.rasterizer, e.scanline, e.renderer, toAggColor(color));
}

} // namespace bench
