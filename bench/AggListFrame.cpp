/*
 * Paints a benchmark list frame with AGG directly into a bitmap: a vertical gradient background,
 * then kCards rounded cards, each with a border, a scaled picture and a text label. The Engine
 * wraps the target as premultiplied BGRA and keeps a rasterizer, two kinds of scanline and a span
 * allocator that every step reuses. paintCard clips the renderer to its card and resets the
 * clipping when done, so later cards start unclipped.
 */
#include "bench/AggListFrame.h"

#include "kit/gfx/TextLayout.h"

#include <agg_conv_stroke.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_p.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <cmath>

namespace bench {

using namespace kit;

namespace {

using PixelFormat = agg::pixfmt_bgra32_pre; // our premultiplied 0xAARRGGBB words, byte by byte
using Renderer = agg::renderer_base<PixelFormat>;

agg::rendering_buffer wrap(const Bitmap& b) {
    // const_cast lets source pictures share the same wrapper; they are only read through it.
    auto* data = reinterpret_cast<agg::int8u*>(const_cast<PremulColor*>(b.pixels().data()));
    return {data, static_cast<unsigned>(b.width()), static_cast<unsigned>(b.height()), b.width() * 4};
}

agg::rgba8 premultiplied(AlphaColor c) {
    // AlphaColor is given with straight alpha; premultiply scales the colour channels by alpha to
    // match the premultiplied target.
    return agg::rgba8(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)).premultiply();
}

void addRectangle(agg::rasterizer_scanline_aa<>& ras, double left, double top, double right, double bottom) {
    ras.move_to_d(left, top);
    ras.line_to_d(right, top);
    ras.line_to_d(right, bottom);
    ras.line_to_d(left, bottom);
    ras.close_polygon();
}

} // namespace

struct AggListFrame::Engine {
    explicit Engine(Bitmap& target) : buffer(wrap(target)), pixels(buffer), renderer(pixels) {}

    agg::rendering_buffer buffer;
    PixelFormat pixels;
    Renderer renderer;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_p8 solidScanline;
    agg::scanline_u8 shadedScanline;
    agg::span_allocator<agg::rgba8> spans;
};

AggListFrame::AggListFrame(Bitmap& target, const std::vector<Bitmap>& pictures, const TextMetrics& metrics)
    : m_engine(std::make_unique<Engine>(target)), m_pictures(pictures), m_metrics(metrics) {}

AggListFrame::~AggListFrame() = default;

void AggListFrame::paint() {
    // true makes the clip box the whole buffer.
    m_engine->renderer.reset_clipping(true);
    paintBackground();
    for (int i = 0; i < kCards; ++i)
        paintCard(i);
}

void AggListFrame::paintBackground() {
    Engine& e = *m_engine;
    agg::pod_auto_array<agg::rgba8, 256> colors;
    const agg::rgba8 top = premultiplied(kGradientTop), bottom = premultiplied(kGradientBottom);
    // A 256-entry ramp: entry 0 is the top colour, entry 255 the bottom, and entry 128 about
    // halfway between them.
    for (unsigned i = 0; i < 256; ++i)
        colors[i] = top.gradient(bottom, i / 255.0);
    agg::trans_affine identity;
    agg::span_interpolator_linear<> interpolator(identity);
    agg::gradient_y direction;
    // gradient_y over 0..kFrameHeight maps each pixel's y to an entry, so row 0 gets the top
    // colour and row kFrameHeight the bottom.
    agg::span_gradient<agg::rgba8, agg::span_interpolator_linear<>, agg::gradient_y, decltype(colors)>
        gradient(interpolator, direction, colors, 0, kFrameHeight);
    e.rasterizer.reset();
    addRectangle(e.rasterizer, 0, 0, kFrameWidth, kFrameHeight);
    agg::render_scanlines_aa(e.rasterizer, e.shadedScanline, e.renderer, e.spans, gradient);
}

void AggListFrame::paintCard(int i) {
    Engine& e = *m_engine;
    const PointF origin = CardOrigin(i);
    // Inclusive box of the card's pixels, with origins truncated to whole pixels.
    e.renderer.clip_box(static_cast<int>(origin.x), static_cast<int>(origin.y),
                        static_cast<int>(origin.x + kCardWidth) - 1,
                        static_cast<int>(origin.y + kCardHeight) - 1);
    // Inset by half a pixel so the centre line of the one-pixel border falls on pixel centres and
    // the stroke stays inside the card's clip.
    agg::rounded_rect card(origin.x + 0.5, origin.y + 0.5, origin.x + kCardWidth - 0.5,
                           origin.y + kCardHeight - 0.5, kCardRadius);
    // Shrinks the radius when it exceeds what the sides allow.
    card.normalize_radius();
    e.rasterizer.reset();
    e.rasterizer.add_path(card);
    agg::render_scanlines_aa_solid(e.rasterizer, e.solidScanline, e.renderer, premultiplied(kCardColor));
    agg::conv_stroke<agg::rounded_rect> border(card);
    border.width(1);
    e.rasterizer.reset();
    e.rasterizer.add_path(border);
    agg::render_scanlines_aa_solid(e.rasterizer, e.solidScanline, e.renderer, premultiplied(kBorderColor));
    paintPicture(i, origin);
    paintLabel(i, origin);
    e.renderer.reset_clipping(true);
}

// Bilinear, with the picture's edge pixels continued outward as cairo's pad does.
void AggListFrame::paintPicture(int i, PointF origin) {
    Engine& e = *m_engine;
    // Pictures are reused in turn; with 3 pictures, card 4 shows picture 1.
    const Bitmap& picture = m_pictures[static_cast<std::size_t>(i) % m_pictures.size()];
    agg::rendering_buffer source = wrap(picture);
    PixelFormat sourcePixels(source);
    agg::image_accessor_clone<PixelFormat> accessor(sourcePixels);
    const double left = origin.x + kPictureBox.left, top = origin.y + kPictureBox.top;
    // Maps the picture onto kPictureBox at the card's origin; once inverted, it takes each
    // destination pixel back to a source position for the filter.
    agg::trans_affine toSource = agg::trans_affine_scaling(kPictureBox.width() / picture.width(),
                                                           kPictureBox.height() / picture.height()) *
                                 agg::trans_affine_translation(left, top);
    toSource.invert();
    agg::span_interpolator_linear<> interpolator(toSource);
    agg::span_image_filter_rgba_bilinear<agg::image_accessor_clone<PixelFormat>,
                                         agg::span_interpolator_linear<>>
        filter(accessor, interpolator);
    e.rasterizer.reset();
    addRectangle(e.rasterizer, left, top, left + kPictureBox.width(), top + kPictureBox.height());
    agg::render_scanlines_aa(e.rasterizer, e.shadedScanline, e.renderer, e.spans, filter);
}

// Glyph masks at whole device pixels, as the kit's canvas places upright text.
void AggListFrame::paintLabel(int i, PointF origin) {
    const TextSettings settings = LabelSettings();
    const TextLayout layout = LayoutText(m_metrics, CardLabel(i), settings, kLabelBox);
    const agg::rgba8 color = premultiplied(settings.fontColor);
    for (const TextLine& line : layout.lines) {
        // A line whose glyphs fail to render is skipped.
        if (!m_glyphs.renderRun(settings.font, settings.font.size, line.text, m_mask))
            continue;
        // The pen position is rounded to whole pixels before the mask's own offset is added; the
        // baseline sits one ascent below the line's top.
        const auto x = static_cast<int>(std::lround(origin.x + line.origin.x) + m_mask.left);
        const auto y =
            static_cast<int>(std::lround(origin.y + line.origin.y + layout.fontMetrics.ascent) + m_mask.top);
        // Each mask row blends the label colour with that row's coverage bytes, m_mask.width of
        // them per row.
        for (int row = 0; row < m_mask.height; ++row)
            m_engine->renderer.blend_solid_hspan(x, y + row, m_mask.width, color,
                                                 m_mask.coverage.data() +
                                                     static_cast<std::size_t>(row) *
                                                         static_cast<std::size_t>(m_mask.width));
    }
}

} // namespace bench
