#include "bench/CairoCanvas.h"

namespace bench {

using namespace kit;

// Our premultiplied 0xAARRGGBB words are cairo's ARGB32 layout; rows have no padding.
CairoCanvas::CairoCanvas(Bitmap& target, const TextMetrics& metrics)
    : PathCanvas(target.bounds(), metrics),
      m_target(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels().data()),
                                                   CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                                   target.width() * 4)),
      m_cr(cairo_create(m_target)) {}

CairoCanvas::~CairoCanvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_target);
}

// Clip in device pixels, then the path in local coordinates under the matrix; cairo takes
// straight colours.
void CairoCanvas::prepare(const Path& path, const Matrix& m, const Rect& clip, PremulColor color) {
    cairo_reset_clip(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_rectangle(m_cr, clip.left, clip.top, clip.width(), clip.height());
    cairo_clip(m_cr);
    const cairo_matrix_t matrix{m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
    cairo_set_matrix(m_cr, &matrix);
    const AlphaColor c = Unpremultiply(color);
    cairo_set_source_rgba(m_cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, AlphaOf(c) / 255.0);
    cairo_new_path(m_cr);
    const auto& points = path.points();
    std::size_t i = 0;
    for (const PathVerb verb : path.verbs()) {
        switch (verb) {
        case PathVerb::Move:
            cairo_move_to(m_cr, points[i].x, points[i].y);
            ++i;
            break;
        case PathVerb::Line:
            cairo_line_to(m_cr, points[i].x, points[i].y);
            ++i;
            break;
        case PathVerb::Cubic:
            cairo_curve_to(m_cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                           points[i + 2].y);
            i += 3;
            break;
        case PathVerb::Close:
            cairo_close_path(m_cr);
            break;
        }
    }
}

void CairoCanvas::fill(const Path& path, const Matrix& m, const Rect& clip, PremulColor color) {
    prepare(path, m, clip, color);
    cairo_fill(m_cr);
}

void CairoCanvas::stroke(const Path& path, const Stroke& s, const Matrix& m, const Rect& clip,
                         PremulColor color) {
    prepare(path, m, clip, color);
    cairo_set_line_width(m_cr, s.thickness);
    cairo_set_line_cap(m_cr, s.cap == StrokeCap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(m_cr, s.join == StrokeJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                              : s.join == StrokeJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
    cairo_stroke(m_cr);
}

} // namespace bench
