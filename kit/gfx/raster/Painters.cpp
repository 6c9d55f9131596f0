#include "kit/gfx/raster/Painters.h"

#include "kit/gfx/raster/Composite.h"
#include "kit/gfx/raster/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace kit::raster {

namespace {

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

} // namespace

PremulColor Fade(PremulColor c, float opacity) { return scale(c, opacityFactor(opacity)); }

void MaskSink::span(int y, int x, int length, std::uint8_t alpha) {
    std::uint8_t* row = m_mask.alpha.data() + static_cast<std::size_t>(y - m_mask.area.top) * static_cast<std::size_t>(m_mask.area.width());
    std::fill_n(row + (x - m_mask.area.left), length, alpha);
}

void MaskSink::coverageSpan(int y, int x, int length, const std::uint8_t* coverage) {
    std::uint8_t* row = m_mask.alpha.data() + static_cast<std::size_t>(y - m_mask.area.top) *
                                                  static_cast<std::size_t>(m_mask.area.width());
    std::copy_n(coverage, length, row + (x - m_mask.area.left));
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
    if (coverage)
        FillRowWithCoverage(dst, length, m_color, coverage);
    else
        FillRow(dst, length, scale(m_color, factor(alpha)));
}

ShaderPainter::ShaderPainter(Bitmap& target, const ClipMask* mask, float opacity)
    : Painter(target, mask), m_opacity(opacityFactor(opacity)) {}

void ShaderPainter::paint(PremulColor* dst, int x, int y, int length, std::uint8_t alpha, const std::uint8_t* coverage) {
    const std::optional<PremulColor> color = coverage ? std::nullopt : rowColor(y);
    if (color) {
        FillRow(dst, length, scale(*color, (factor(alpha) * m_opacity) >> 8));
        return;
    }
    m_source.resize(static_cast<std::size_t>(length));
    shade(x, y, length, m_source.data());
    if (coverage)
        BlendRowWithCoverage(dst, m_source.data(), length, coverage, m_opacity);
    else
        BlendRow(dst, m_source.data(), length, (factor(alpha) * m_opacity) >> 8);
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

PremulColor GradientPainter::colorAt(float t) const {
    return m_table[static_cast<std::size_t>(std::clamp(t * 255 + 0.5f, 0.0f, 255.0f))];
}

std::optional<PremulColor> GradientPainter::rowColor(int y) const {
    if (m_radial || m_toUnit.m11 != 0) // not a gradient across the rows
        return std::nullopt;
    return colorAt(m_toUnit.map({0.5f, static_cast<float>(y) + 0.5f}).x);
}

void GradientPainter::shade(int x, int y, int length, PremulColor* out) {
    if (const std::optional<PremulColor> color = rowColor(y)) {
        std::fill_n(out, length, *color);
        return;
    }
    PointF p = m_toUnit.map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    for (int i = 0; i < length; ++i, p.x += m_toUnit.m11, p.y += m_toUnit.m12)
        out[i] = colorAt(m_radial ? std::sqrt(p.x * p.x + p.y * p.y) : p.x);
}

BitmapPainter::BitmapPainter(Bitmap& target, const ClipMask* mask, float opacity, const Bitmap& bitmap,
                             const Rect& source, const Matrix& deviceToSource, Sampling sampling, BitmapWrap wrap)
    : ShaderPainter(target, mask, opacity), m_bitmap(bitmap), m_source(source), m_toSource(deviceToSource),
      m_sampling(sampling), m_wrap(wrap) {}

void BitmapPainter::shade(int x, int y, int length, PremulColor* out) {
    const PointF p = m_toSource.map({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e12, 1e12) * 65536)); };
    const SourceWalk walk{fixed(p.x), fixed(p.y), fixed(m_toSource.m11), fixed(m_toSource.m12)};
    SampleRow(m_bitmap, m_source, walk, m_sampling, m_wrap, length, out);
}

namespace {

constexpr int kProjectedStep = 16; // pixels between exact source positions

std::int64_t toFixed16(double v) {
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e12, 1e12) * 65536));
}

} // namespace

ProjectedBitmapPainter::ProjectedBitmapPainter(Bitmap& target, const ClipMask* mask, float opacity,
                                               const Bitmap& bitmap, const Rect& source,
                                               const Projection& deviceToSource, Sampling sampling)
    : ShaderPainter(target, mask, opacity), m_bitmap(bitmap), m_source(source), m_toSource(deviceToSource),
      m_sampling(sampling) {}

// Pixels at an edge of the drawn shape may have their centre just past the eye's horizon: their
// w is held a hair above 0, so they read an edge pixel rather than dividing by nothing.
PointF ProjectedBitmapPainter::sourceAt(float x, float y) const {
    const HomogeneousPoint h = m_toSource.mapHomogeneous({x, y});
    const float w = std::max(h.w, 1e-6f);
    return {h.x / w, h.y / w};
}

void ProjectedBitmapPainter::shade(int x, int y, int length, PremulColor* out) {
    const float cy = static_cast<float>(y) + 0.5f;
    for (int done = 0; done < length;) {
        const int n = std::min(kProjectedStep, length - done);
        const float first = static_cast<float>(x + done) + 0.5f;
        const PointF a = sourceAt(first, cy);
        const PointF b = n > 1 ? sourceAt(first + static_cast<float>(n - 1), cy) : a;
        const double steps = n > 1 ? n - 1 : 1;
        const SourceWalk walk{toFixed16(a.x), toFixed16(a.y), toFixed16((b.x - a.x) / steps),
                              toFixed16((b.y - a.y) / steps)};
        SampleRow(m_bitmap, m_source, walk, m_sampling, BitmapWrap::Clamp, n, out + done);
        done += n;
    }
}

} // namespace kit::raster
