#include "kit/gfx/raster/Painters.h"

#include <algorithm>
#include <cmath>

namespace kit::raster {

namespace {

// Alpha 0..255 to a 0..256 factor, so 255 is exact identity.
std::uint32_t factor(std::uint32_t a) { return a + (a >> 7); }

// All four channels times f / 256.
PremulColor scale(PremulColor c, std::uint32_t f) {
    const std::uint32_t rb = (((c & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

PremulColor over(PremulColor src, PremulColor dst) { return src + scale(dst, 256 - factor(src >> 24)); }

PremulColor lerp(PremulColor a, PremulColor b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

std::uint32_t opacityFactor(float opacity) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
}

PremulColor gradientAt(const std::vector<GradientPoint>& points, float t) {
    if (t <= points.front().offset)
        return Premultiply(points.front().color);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const GradientPoint& a = points[i - 1];
        const GradientPoint& b = points[i];
        if (t > b.offset)
            continue;
        const float span = b.offset - a.offset;
        const float f = span > 0 ? (t - a.offset) / span : 1;
        return lerp(Premultiply(a.color), Premultiply(b.color), static_cast<std::uint32_t>(std::lround(f * 256)));
    }
    return Premultiply(points.back().color);
}

int wrapRepeat(std::int64_t i, int lo, int size) {
    const std::int64_t m = (i - lo) % size;
    return lo + static_cast<int>(m < 0 ? m + size : m);
}

// The source pixel at (ix, iy) under the wrap; 0 outside for a transparent wrap.
template <BitmapWrap W> PremulColor fetch(const Bitmap& b, const Rect& r, std::int64_t ix, std::int64_t iy) {
    if constexpr (W == BitmapWrap::Clamp) {
        return b.premulPixel(static_cast<int>(std::clamp<std::int64_t>(ix, r.left, r.right - 1)),
                             static_cast<int>(std::clamp<std::int64_t>(iy, r.top, r.bottom - 1)));
    } else if constexpr (W == BitmapWrap::Repeat) {
        return b.premulPixel(wrapRepeat(ix, r.left, r.width()), wrapRepeat(iy, r.top, r.height()));
    } else {
        if (ix < r.left || ix >= r.right || iy < r.top || iy >= r.bottom)
            return 0;
        return b.premulPixel(static_cast<int>(ix), static_cast<int>(iy));
    }
}

// u and v in 16.16 fixed point source pixels, stepping by du, dv per destination pixel.
template <BitmapWrap W, Sampling S>
void sampleRow(const Bitmap& b, const Rect& r, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
               int length, PremulColor* out) {
    for (int i = 0; i < length; ++i, u += du, v += dv) {
        if constexpr (S == Sampling::Nearest) {
            out[i] = fetch<W>(b, r, u >> 16, v >> 16);
        } else {
            // Between the four nearest pixel centres, at the nearest 1/256 pixel so that a
            // position a hair short of a centre takes that pixel whole.
            const std::int64_t su = (u - 0x8000 + 0x80) >> 8, sv = (v - 0x8000 + 0x80) >> 8;
            const std::int64_t x0 = su >> 8, y0 = sv >> 8;
            const auto fx = static_cast<std::uint32_t>(su & 0xFF), fy = static_cast<std::uint32_t>(sv & 0xFF);
            const PremulColor top = lerp(fetch<W>(b, r, x0, y0), fetch<W>(b, r, x0 + 1, y0), fx);
            const PremulColor bottom = lerp(fetch<W>(b, r, x0, y0 + 1), fetch<W>(b, r, x0 + 1, y0 + 1), fx);
            out[i] = lerp(top, bottom, fy);
        }
    }
}

// The common case of pictures: upright (the source row is the same along the run), clamped to
// the source and smoothed. Two source rows are read directly; clamping only near the edges.
void sampleUprightRow(const Bitmap& b, const Rect& r, std::int64_t u, std::int64_t v, std::int64_t du, int length,
                      PremulColor* out) {
    const std::int64_t sv = (v - 0x8000 + 0x80) >> 8;
    const auto fy = static_cast<std::uint32_t>(sv & 0xFF);
    const auto y0 = static_cast<int>(std::clamp<std::int64_t>(sv >> 8, r.top, r.bottom - 1));
    const auto y1 = static_cast<int>(std::clamp<std::int64_t>((sv >> 8) + 1, r.top, r.bottom - 1));
    const PremulColor* row0 = b.row(y0).data();
    const PremulColor* row1 = b.row(y1).data();
    for (int i = 0; i < length; ++i, u += du) {
        const std::int64_t su = (u - 0x8000 + 0x80) >> 8;
        const std::int64_t x = su >> 8;
        const auto fx = static_cast<std::uint32_t>(su & 0xFF);
        int x0, x1;
        if (x >= r.left && x + 1 < r.right) {
            x0 = static_cast<int>(x);
            x1 = x0 + 1;
        } else {
            x0 = static_cast<int>(std::clamp<std::int64_t>(x, r.left, r.right - 1));
            x1 = static_cast<int>(std::clamp<std::int64_t>(x + 1, r.left, r.right - 1));
        }
        const PremulColor top = lerp(row0[x0], row0[x1], fx);
        out[i] = fy == 0 ? top : lerp(top, lerp(row1[x0], row1[x1], fx), fy);
    }
}

} // namespace

PremulColor Fade(PremulColor c, float opacity) { return scale(c, opacityFactor(opacity)); }

void MaskSink::span(int y, int x, int length, std::uint8_t alpha) {
    std::uint8_t* row = m_mask.alpha.data() + static_cast<std::size_t>(y - m_mask.area.top) * static_cast<std::size_t>(m_mask.area.width());
    std::fill_n(row + (x - m_mask.area.left), length, alpha);
}

void Painter::span(int y, int x, int length, std::uint8_t alpha) {
    PremulColor* dst = m_target.row(y).data() + x;
    if (!m_mask) {
        paint(dst, x, y, length, alpha, nullptr);
        return;
    }
    m_coverage.resize(static_cast<std::size_t>(length));
    const std::uint32_t f = factor(alpha);
    for (int i = 0; i < length; ++i)
        m_coverage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((m_mask->at(x + i, y) * f) >> 8);
    paint(dst, x, y, length, alpha, m_coverage.data());
}

void Painter::coverageSpan(int y, int x, int length, const std::uint8_t* coverage) {
    PremulColor* dst = m_target.row(y).data() + x;
    if (!m_mask) {
        paint(dst, x, y, length, 255, coverage);
        return;
    }
    m_coverage.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        m_coverage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((m_mask->at(x + i, y) * factor(coverage[i])) >> 8);
    paint(dst, x, y, length, 255, m_coverage.data());
}

void SolidPainter::paint(PremulColor* dst, int, int, int length, std::uint8_t alpha, const std::uint8_t* coverage) {
    if (coverage) {
        for (int i = 0; i < length; ++i)
            if (coverage[i])
                dst[i] = over(scale(m_color, factor(coverage[i])), dst[i]);
        return;
    }
    const PremulColor c = scale(m_color, factor(alpha));
    if (c >> 24 == 255) {
        std::fill_n(dst, length, c);
        return;
    }
    const std::uint32_t keep = 256 - factor(c >> 24);
    for (int i = 0; i < length; ++i)
        dst[i] = c + scale(dst[i], keep);
}

ShaderPainter::ShaderPainter(Bitmap& target, const ClipMask* mask, float opacity)
    : Painter(target, mask), m_opacity(opacityFactor(opacity)) {}

void ShaderPainter::paint(PremulColor* dst, int x, int y, int length, std::uint8_t alpha, const std::uint8_t* coverage) {
    m_source.resize(static_cast<std::size_t>(length));
    shade(x, y, length, m_source.data());
    if (coverage) {
        for (int i = 0; i < length; ++i)
            dst[i] = over(scale(m_source[static_cast<std::size_t>(i)], (factor(coverage[i]) * m_opacity) >> 8), dst[i]);
        return;
    }
    BlendRow(dst, m_source.data(), length, (factor(alpha) * m_opacity) >> 8);
}

void BlendRow(PremulColor* dst, const PremulColor* src, int length, std::uint32_t opacity) {
    if (opacity == 256) {
        for (int i = 0; i < length; ++i) {
            const PremulColor s = src[i];
            const std::uint32_t a = s >> 24;
            if (a == 255)
                dst[i] = s;
            else if (s != 0)
                dst[i] = over(s, dst[i]);
        }
        return;
    }
    for (int i = 0; i < length; ++i)
        if (src[i])
            dst[i] = over(scale(src[i], opacity), dst[i]);
}

GradientPainter::GradientPainter(Bitmap& target, const ClipMask* mask, float opacity, const Gradient& gradient,
                                 const Matrix& deviceToLocal, const RectF& bounds)
    : ShaderPainter(target, mask, opacity), m_radial(gradient.style == GradientStyle::Radial) {
    std::vector<GradientPoint> points = gradient.points;
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < m_table.size(); ++i)
        m_table[i] = points.empty() ? 0 : gradientAt(points, static_cast<float>(i) / 255);

    const float w = bounds.width(), h = bounds.height();
    Matrix localToUnit{0, 0, 0, 0, 1, 0}; // a degenerate gradient shows its last colour
    if (m_radial) {
        // Centred in the rectangle: offset 0 at the centre, 1 on the inscribed ellipse.
        if (w != 0 && h != 0)
            localToUnit = Matrix::translation(-(bounds.left + bounds.right) / 2, -(bounds.top + bounds.bottom) / 2) *
                          Matrix::scaling(2 / w, 2 / h);
    } else {
        const PointF s{bounds.left + gradient.startPosition.x * w, bounds.top + gradient.startPosition.y * h};
        const PointF e{bounds.left + gradient.stopPosition.x * w, bounds.top + gradient.stopPosition.y * h};
        const float dx = e.x - s.x, dy = e.y - s.y, len2 = dx * dx + dy * dy;
        if (len2 > 0)
            localToUnit = {dx / len2, 0, dy / len2, 0, -(s.x * dx + s.y * dy) / len2, 0};
    }
    m_toUnit = deviceToLocal * localToUnit;
}

void GradientPainter::shade(int x, int y, int length, PremulColor* out) {
    PointF p = m_toUnit.map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    if (!m_radial && m_toUnit.m11 == 0) { // a gradient across the rows: one colour a row
        std::fill_n(out, length, m_table[static_cast<std::size_t>(std::clamp(p.x * 255 + 0.5f, 0.0f, 255.0f))]);
        return;
    }
    for (int i = 0; i < length; ++i, p.x += m_toUnit.m11, p.y += m_toUnit.m12) {
        const float t = m_radial ? std::sqrt(p.x * p.x + p.y * p.y) : p.x;
        out[i] = m_table[static_cast<std::size_t>(std::clamp(t * 255 + 0.5f, 0.0f, 255.0f))];
    }
}

BitmapPainter::BitmapPainter(Bitmap& target, const ClipMask* mask, float opacity, const Bitmap& bitmap,
                             const Rect& source, const Matrix& deviceToSource, Sampling sampling, BitmapWrap wrap)
    : ShaderPainter(target, mask, opacity), m_bitmap(bitmap), m_source(source), m_toSource(deviceToSource),
      m_sampling(sampling), m_wrap(wrap) {}

void BitmapPainter::shade(int x, int y, int length, PremulColor* out) {
    const PointF p = m_toSource.map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e12, 1e12) * 65536)); };
    const std::int64_t u = fixed(p.x), v = fixed(p.y), du = fixed(m_toSource.m11), dv = fixed(m_toSource.m12);
    const bool nearest = m_sampling == Sampling::Nearest;
    if (dv == 0 && !nearest && m_wrap == BitmapWrap::Clamp)
        return sampleUprightRow(m_bitmap, m_source, u, v, du, length, out);
    switch (m_wrap) {
    case BitmapWrap::Clamp:
        return nearest ? sampleRow<BitmapWrap::Clamp, Sampling::Nearest>(m_bitmap, m_source, u, v, du, dv, length, out)
                       : sampleRow<BitmapWrap::Clamp, Sampling::Smooth>(m_bitmap, m_source, u, v, du, dv, length, out);
    case BitmapWrap::Repeat:
        return nearest ? sampleRow<BitmapWrap::Repeat, Sampling::Nearest>(m_bitmap, m_source, u, v, du, dv, length, out)
                       : sampleRow<BitmapWrap::Repeat, Sampling::Smooth>(m_bitmap, m_source, u, v, du, dv, length, out);
    case BitmapWrap::Transparent:
        return nearest
                   ? sampleRow<BitmapWrap::Transparent, Sampling::Nearest>(m_bitmap, m_source, u, v, du, dv, length, out)
                   : sampleRow<BitmapWrap::Transparent, Sampling::Smooth>(m_bitmap, m_source, u, v, du, dv, length, out);
    }
}

} // namespace kit::raster
