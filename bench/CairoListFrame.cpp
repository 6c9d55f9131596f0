#include "bench/CairoListFrame.h"

#include "kit/gfx/TextLayout.h"

#include <cmath>
#include <cstring>

namespace bench {

using namespace kit;

namespace {

// Our premultiplied 0xAARRGGBB words are cairo's ARGB32 layout; rows have no padding.
cairo_surface_t* WrapBitmap(const Bitmap& b) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<PremulColor*>(b.pixels().data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, b.width(), b.height(),
                                               b.width() * 4);
}

void SetColor(cairo_t* cr, AlphaColor c) {
    cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0, AlphaOf(c) / 255.0);
}

void RoundedRectangle(cairo_t* cr, double left, double top, double right, double bottom, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - r, top + r, r, -M_PI / 2, 0);
    cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
    cairo_arc(cr, left + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, left + r, top + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

} // namespace

CairoListFrame::CairoListFrame(Bitmap& target, const std::vector<Bitmap>& pictures,
                               const TextMetrics& metrics)
    : m_target(WrapBitmap(target)), m_cr(cairo_create(m_target)), m_metrics(metrics) {
    for (const Bitmap& picture : pictures)
        m_pictures.push_back(WrapBitmap(picture));
}

CairoListFrame::~CairoListFrame() {
    for (cairo_surface_t* picture : m_pictures)
        cairo_surface_destroy(picture);
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_target);
}

void CairoListFrame::paint() {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kFrameHeight);
    const auto stop = [&](double offset, AlphaColor c) {
        cairo_pattern_add_color_stop_rgba(gradient, offset, RedOf(c) / 255.0, GreenOf(c) / 255.0,
                                          BlueOf(c) / 255.0, AlphaOf(c) / 255.0);
    };
    stop(0, kGradientTop);
    stop(1, kGradientBottom);
    cairo_set_source(m_cr, gradient);
    cairo_rectangle(m_cr, 0, 0, kFrameWidth, kFrameHeight);
    cairo_fill(m_cr);
    cairo_pattern_destroy(gradient);
    for (int i = 0; i < kCards; ++i)
        paintCard(i);
    cairo_surface_flush(m_target);
}

void CairoListFrame::paintCard(int i) {
    const PointF origin = CardOrigin(i);
    cairo_save(m_cr);
    cairo_translate(m_cr, origin.x, origin.y);
    cairo_rectangle(m_cr, 0, 0, kCardWidth, kCardHeight);
    cairo_clip(m_cr);

    RoundedRectangle(m_cr, 0.5, 0.5, kCardWidth - 0.5, kCardHeight - 0.5, kCardRadius);
    SetColor(m_cr, kCardColor);
    cairo_fill_preserve(m_cr);
    SetColor(m_cr, kBorderColor);
    cairo_set_line_width(m_cr, 1);
    cairo_stroke(m_cr);

    cairo_surface_t* picture = m_pictures[static_cast<std::size_t>(i) % m_pictures.size()];
    const double sx = kPictureBox.width() / cairo_image_surface_get_width(picture);
    const double sy = kPictureBox.height() / cairo_image_surface_get_height(picture);
    cairo_save(m_cr);
    cairo_translate(m_cr, kPictureBox.left, kPictureBox.top);
    cairo_scale(m_cr, sx, sy);
    cairo_set_source_surface(m_cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(m_cr, 0, 0, cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_fill(m_cr);
    cairo_restore(m_cr);

    paintLabel(i);
    cairo_restore(m_cr);
}

// Glyph masks at whole device pixels, as the kit's canvas places upright text.
void CairoListFrame::paintLabel(int i) {
    const TextSettings settings = LabelSettings();
    const TextLayout layout = LayoutText(m_metrics, CardLabel(i), settings, kLabelBox);
    const PointF origin = CardOrigin(i);
    SetColor(m_cr, settings.fontColor);
    for (const TextLine& line : layout.lines) {
        if (!m_glyphs.renderRun(settings.font, settings.font.size, line.text, m_mask))
            continue;
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, m_mask.width);
        m_maskRows.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(m_mask.height));
        for (int y = 0; y < m_mask.height; ++y)
            std::memcpy(m_maskRows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                        m_mask.coverage.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(m_mask.width),
                        static_cast<std::size_t>(m_mask.width));
        cairo_surface_t* mask = cairo_image_surface_create_for_data(m_maskRows.data(), CAIRO_FORMAT_A8,
                                                                    m_mask.width, m_mask.height, stride);
        const double x = std::lround(origin.x + line.origin.x) + m_mask.left;
        const double y = std::lround(origin.y + line.origin.y + layout.fontMetrics.ascent) + m_mask.top;
        cairo_mask_surface(m_cr, mask, x - origin.x, y - origin.y);
        cairo_surface_destroy(mask);
    }
}

} // namespace bench
