#include "kit/gfx/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

std::uint32_t mulDiv255(std::uint32_t v, std::uint32_t a) {
    const std::uint32_t t = v * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Averages every source pixel that the destination pixel covers (box filter); used when shrinking.
PremulColor averageArea(const Bitmap& src, double x0, double y0, double x1, double y1) {
    double sum[4] = {0, 0, 0, 0};
    double total = 0;
    for (int y = static_cast<int>(y0); y < std::min(src.height(), static_cast<int>(std::ceil(y1))); ++y) {
        const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(x0); x < std::min(src.width(), static_cast<int>(std::ceil(x1))); ++x) {
            const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
            const PremulColor c = src.premulPixel(x, y);
            for (int ch = 0; ch < 4; ++ch)
                sum[ch] += w * ((c >> (ch * 8)) & 0xFF);
            total += w;
        }
    }
    PremulColor out = 0;
    for (int ch = 0; ch < 4; ++ch)
        out |= static_cast<PremulColor>(std::lround(total > 0 ? sum[ch] / total : 0)) << (ch * 8);
    return out;
}

PremulColor bilinear(const Bitmap& src, double x, double y) {
    x = std::clamp(x, 0.0, src.width() - 1.0);
    y = std::clamp(y, 0.0, src.height() - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
    const double fx = x - x0, fy = y - y0;
    PremulColor out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const auto at = [&](int px, int py) { return (src.premulPixel(px, py) >> (ch * 8)) & 0xFF; };
        const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
        const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        out |= static_cast<PremulColor>(std::lround(top * (1 - fy) + bottom * fy)) << (ch * 8);
    }
    return out;
}

} // namespace

PremulColor Premultiply(AlphaColor c) {
    const std::uint32_t a = AlphaOf(c);
    if (a == 255)
        return c;
    return a << 24 | mulDiv255(RedOf(c), a) << 16 | mulDiv255(GreenOf(c), a) << 8 | mulDiv255(BlueOf(c), a);
}

AlphaColor Unpremultiply(PremulColor c) {
    const std::uint32_t a = c >> 24;
    if (a == 255 || a == 0)
        return a == 0 ? 0 : c;
    const auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
    return a << 24 | un((c >> 16) & 0xFF) << 16 | un((c >> 8) & 0xFF) << 8 | un(c & 0xFF);
}

Bitmap::Bitmap(int width, int height) { setSize(width, height); }

Bitmap::Bitmap(int width, int height, std::span<PremulColor> external)
    : m_width(std::max(0, width)), m_height(std::max(0, height)) {
    if (m_width == 0 || m_height == 0)
        m_width = m_height = 0;
    m_pixels = external.first(static_cast<std::size_t>(m_width) * m_height);
}

Bitmap::Bitmap(const Bitmap& other)
    : m_width(other.m_width), m_height(other.m_height), m_bitmapScale(other.m_bitmapScale),
      m_owned(other.m_pixels.begin(), other.m_pixels.end()), m_pixels(m_owned) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other)
        *this = Bitmap(other);
    return *this;
}

// A moved vector keeps its buffer, so the span stays valid in either case.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_bitmapScale(other.m_bitmapScale), m_owned(std::move(other.m_owned)), m_pixels(std::exchange(other.m_pixels, {})) {
    other.m_owned.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_bitmapScale = other.m_bitmapScale;
    m_owned = std::move(other.m_owned);
    other.m_owned.clear();
    m_pixels = std::exchange(other.m_pixels, {});
    return *this;
}

bool operator==(const Bitmap& a, const Bitmap& b) {
    return a.m_width == b.m_width && a.m_height == b.m_height && a.m_bitmapScale == b.m_bitmapScale &&
           std::equal(a.m_pixels.begin(), a.m_pixels.end(), b.m_pixels.begin(), b.m_pixels.end());
}

void Bitmap::setSize(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    if (m_width == 0 || m_height == 0)
        m_width = m_height = 0;
    m_owned.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    m_pixels = m_owned;
}

void Bitmap::clear(AlphaColor straight) { std::fill(m_pixels.begin(), m_pixels.end(), Premultiply(straight)); }

std::span<PremulColor> Bitmap::row(int y) { return {m_pixels.data() + index(0, y), static_cast<std::size_t>(m_width)}; }

std::span<const PremulColor> Bitmap::row(int y) const {
    return {m_pixels.data() + index(0, y), static_cast<std::size_t>(m_width)};
}

Bitmap Bitmap::copy(const Rect& r) const {
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, m_width), bottom = std::min(r.bottom, m_height);
    Bitmap out(right - left, bottom - top);
    out.m_bitmapScale = m_bitmapScale;
    for (int y = 0; y < out.m_height; ++y) {
        const auto src = row(top + y).subspan(static_cast<std::size_t>(left), static_cast<std::size_t>(out.m_width));
        std::copy(src.begin(), src.end(), out.row(y).begin());
    }
    return out;
}

void Bitmap::flipHorizontally() {
    for (int y = 0; y < m_height; ++y) {
        const auto r = row(y);
        std::reverse(r.begin(), r.end());
    }
}

Bitmap Bitmap::scaled(int width, int height) const {
    Bitmap out(width, height);
    out.m_bitmapScale = m_bitmapScale;
    if (isEmpty() || out.isEmpty())
        return out;
    const double sx = static_cast<double>(m_width) / out.m_width;
    const double sy = static_cast<double>(m_height) / out.m_height;
    for (int y = 0; y < out.m_height; ++y) {
        for (int x = 0; x < out.m_width; ++x) {
            // Each axis shrinks by averaging or grows by interpolating between pixel centres.
            out.setPremulPixel(x, y,
                               sx > 1 || sy > 1
                                   ? averageArea(*this, x * sx, y * sy, (x + 1) * sx, (y + 1) * sy)
                                   : bilinear(*this, (x + 0.5) * sx - 0.5, (y + 0.5) * sy - 0.5));
        }
    }
    return out;
}

} // namespace kit
