#include "kit/gfx/raster/BitmapSampling.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>

namespace kit::raster {

namespace {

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

// A 16.16 position in 1/256 pixels from the pixel centre before it, rounded, so that a
// position a hair short of a centre takes that pixel whole.
std::int64_t centred256ths(std::int64_t p) {
    return (p - 0x8000 + 0x80) >> 8;
}

// Weights of a pixel pair in 16-bit lanes: 256 - f for the first pixel's four channels, f for
// the second's.
struct alignas(16) PairWeights {
    std::uint16_t lanes[8];
};

constexpr std::array<PairWeights, 256> makePairWeights() {
    std::array<PairWeights, 256> table{};
    for (std::uint16_t f = 0; f < 256; ++f)
        for (int lane = 0; lane < 8; ++lane)
            table[f].lanes[lane] = lane < 4 ? static_cast<std::uint16_t>(256 - f) : f;
    return table;
}

constexpr std::array<PairWeights, 256> kPairWeights = makePairWeights();

__m128i pairWeights(std::uint32_t f) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kPairWeights[f].lanes));
}

__m128i pair(PremulColor left, PremulColor right) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)),
                              _mm_cvtsi32_si128(static_cast<int>(right)));
}

__m128i loadPair(const PremulColor* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Bilinear blending rounds down after each step as lerp() does, across first and then down, so
// it equals lerp(lerp(a, b, fx), lerp(c, d, fx), fy).

// The pixel pairs (x, x + 1) of the upper and the lower row (low 64 bits each) blended across
// by the pair weights of fx: the upper and the lower result in 16-bit lanes.
__m128i across(__m128i upper, __m128i lower, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i u = _mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), weights);
    const __m128i l = _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), weights);
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(u, l), _mm_unpackhi_epi64(u, l)), 8);
}

// One result of across() blended down by the pair weights of fy.
PremulColor down(__m128i upperLower, __m128i weights) {
    const __m128i weighted = _mm_mullo_epi16(upperLower, weights);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    return static_cast<PremulColor>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

// Two results of across() blended down at once, with 256 - fy and fy in every lane of the
// upper and the lower weights; stored as two pixels.
void down2(__m128i first, __m128i second, __m128i upperWeights, __m128i lowerWeights, PremulColor* out) {
    const __m128i upper = _mm_mullo_epi16(_mm_unpacklo_epi64(first, second), upperWeights);
    const __m128i lower = _mm_mullo_epi16(_mm_unpackhi_epi64(first, second), lowerWeights);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(upper, lower), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
}

template <BitmapWrap W>
void sampleNearest(const Bitmap& b, const Rect& r, SourceWalk w, int length, PremulColor* out) {
    for (int i = 0; i < length; ++i, w.u += w.du, w.v += w.dv)
        out[i] = fetch<W>(b, r, w.u >> 16, w.v >> 16);
}

// Any direction: each pixel has its own pair of rows. Clamped reads inside the source take
// both pairs straight from memory.
template <BitmapWrap W>
void sampleSmooth(const Bitmap& b, const Rect& r, SourceWalk w, int length, PremulColor* out) {
    const PremulColor* pixels = b.pixels().data();
    const auto stride = static_cast<std::int64_t>(b.width());
    for (int i = 0; i < length; ++i, w.u += w.du, w.v += w.dv) {
        const std::int64_t su = centred256ths(w.u), sv = centred256ths(w.v);
        const std::int64_t x = su >> 8, y = sv >> 8;
        const auto fx = static_cast<std::uint32_t>(su & 0xFF), fy = static_cast<std::uint32_t>(sv & 0xFF);
        if (W == BitmapWrap::Clamp && x >= r.left && x + 1 < r.right && y >= r.top && y + 1 < r.bottom) {
            const PremulColor* upper = pixels + y * stride + x;
            out[i] =
                down(across(loadPair(upper), loadPair(upper + stride), pairWeights(fx)), pairWeights(fy));
            continue;
        }
        out[i] = down(across(pair(fetch<W>(b, r, x, y), fetch<W>(b, r, x + 1, y)),
                             pair(fetch<W>(b, r, x, y + 1), fetch<W>(b, r, x + 1, y + 1)), pairWeights(fx)),
                      pairWeights(fy));
    }
}

// Tiles: the walk is kept inside one tile, so that wrapping a pixel is a comparison rather than
// a division. Positions are measured from the tile's corner, whole tiles away from the walk's,
// which leaves every pixel and weight as they were.
template <Sampling S>
void sampleTile(const Bitmap& b, const Rect& r, const SourceWalk& w, int length, PremulColor* out) {
    const std::int64_t width = static_cast<std::int64_t>(r.width()) << 16;
    const std::int64_t height = static_cast<std::int64_t>(r.height()) << 16;
    const auto within = [](std::int64_t p, std::int64_t size) { return ((p % size) + size) % size; };
    std::int64_t u = within(w.u - (static_cast<std::int64_t>(r.left) << 16), width);
    std::int64_t v = within(w.v - (static_cast<std::int64_t>(r.top) << 16), height);
    const std::int64_t columns = r.width(), rows = r.height(), stride = b.width();
    const PremulColor* corner = b.pixels().data() + r.top * stride + r.left;
    for (int i = 0; i < length; ++i) {
        if constexpr (S == Sampling::Nearest) {
            out[i] = corner[(v >> 16) * stride + (u >> 16)];
        } else {
            // The pixel before a position may be the last of the tile, and the one after it the first.
            const std::int64_t su = centred256ths(u), sv = centred256ths(v);
            const std::int64_t x0 = su < 0 ? columns - 1 : su >> 8, y0 = sv < 0 ? rows - 1 : sv >> 8;
            const std::int64_t x1 = x0 + 1 == columns ? 0 : x0 + 1, y1 = y0 + 1 == rows ? 0 : y0 + 1;
            const PremulColor* upper = corner + y0 * stride;
            const PremulColor* lower = corner + y1 * stride;
            out[i] = down(across(pair(upper[x0], upper[x1]), pair(lower[x0], lower[x1]),
                                 pairWeights(static_cast<std::uint32_t>(su & 0xFF))),
                          pairWeights(static_cast<std::uint32_t>(sv & 0xFF)));
        }
        u += w.du;
        u += u >= width ? -width : u < 0 ? width : 0;
        v += w.dv;
        v += v >= height ? -height : v < 0 ? height : 0;
    }
}

// Steps of a tile or more wrap each pixel by division.
void sampleRepeat(const Bitmap& b, const Rect& r, const SourceWalk& w, Sampling sampling, int length,
                  PremulColor* out) {
    const bool smallSteps = std::abs(w.du) < static_cast<std::int64_t>(r.width()) << 16 &&
                            std::abs(w.dv) < static_cast<std::int64_t>(r.height()) << 16;
    if (sampling == Sampling::Nearest)
        return smallSteps ? sampleTile<Sampling::Nearest>(b, r, w, length, out)
                          : sampleNearest<BitmapWrap::Repeat>(b, r, w, length, out);
    return smallSteps ? sampleTile<Sampling::Smooth>(b, r, w, length, out)
                      : sampleSmooth<BitmapWrap::Repeat>(b, r, w, length, out);
}

// The common case of pictures: upright (the source rows are the same along the run), clamped
// to the source and smoothed. Two source rows are read directly. Positions move one way along the
// run, so the pixels whose column pairs lie inside the source form one stretch: it runs without
// clamping, two pixels at a time, and only the pixels beside it clamp their columns.
void sampleUpright(const Bitmap& b, const Rect& r, SourceWalk w, int length, PremulColor* out) {
    const std::int64_t sv = centred256ths(w.v);
    const auto fy = static_cast<std::uint32_t>(sv & 0xFF);
    const auto y0 = static_cast<int>(std::clamp<std::int64_t>(sv >> 8, r.top, r.bottom - 1));
    const auto y1 = static_cast<int>(std::clamp<std::int64_t>((sv >> 8) + 1, r.top, r.bottom - 1));
    const PremulColor* upper = b.row(y0).data();
    const PremulColor* lower = b.row(y1).data();
    const std::int64_t left = r.left, right = r.right;
    const auto columnAt = [&](int i) { return centred256ths(w.u + i * w.du) >> 8; };
    const auto inside = [&](int i) {
        const std::int64_t x = columnAt(i);
        return x >= left && x + 1 < right;
    };
    const auto clampedAt = [&](int i) {
        const std::int64_t su = centred256ths(w.u + i * w.du);
        const auto x0 = static_cast<int>(std::clamp<std::int64_t>(su >> 8, left, right - 1));
        const auto x1 = static_cast<int>(std::clamp<std::int64_t>((su >> 8) + 1, left, right - 1));
        return down(across(pair(upper[x0], upper[x1]), pair(lower[x0], lower[x1]),
                           pairWeights(static_cast<std::uint32_t>(su & 0xFF))),
                    pairWeights(fy));
    };
    int begin = 0, end = length;
    while (begin < end && !inside(begin))
        ++begin;
    while (end > begin && !inside(end - 1))
        --end;
    for (int i = 0; i < begin; ++i)
        out[i] = clampedAt(i);
    const auto acrossAt = [&](std::int64_t u) {
        const std::int64_t su = centred256ths(u);
        const std::int64_t x = su >> 8;
        return across(loadPair(upper + x), loadPair(lower + x),
                      pairWeights(static_cast<std::uint32_t>(su & 0xFF)));
    };
    const __m128i upperWeights = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i lowerWeights = _mm_set1_epi16(static_cast<short>(fy));
    std::int64_t u = w.u + begin * w.du;
    int i = begin;
    for (; i + 2 <= end; i += 2, u += 2 * w.du)
        down2(acrossAt(u), acrossAt(u + w.du), upperWeights, lowerWeights, out + i);
    for (; i < length; ++i)
        out[i] = clampedAt(i);
}

template <BitmapWrap W>
void sample(const Bitmap& b, const Rect& r, const SourceWalk& w, Sampling sampling, int length,
            PremulColor* out) {
    if (sampling == Sampling::Nearest)
        sampleNearest<W>(b, r, w, length, out);
    else
        sampleSmooth<W>(b, r, w, length, out);
}

} // namespace

void SampleRow(const Bitmap& bitmap, const Rect& source, const SourceWalk& walk, Sampling sampling,
               BitmapWrap wrap, int length, PremulColor* out) {
    if (walk.dv == 0 && sampling == Sampling::Smooth && wrap == BitmapWrap::Clamp)
        return sampleUpright(bitmap, source, walk, length, out);
    switch (wrap) {
    case BitmapWrap::Clamp:
        return sample<BitmapWrap::Clamp>(bitmap, source, walk, sampling, length, out);
    case BitmapWrap::Repeat:
        return sampleRepeat(bitmap, source, walk, sampling, length, out);
    case BitmapWrap::Transparent:
        return sample<BitmapWrap::Transparent>(bitmap, source, walk, sampling, length, out);
    }
}

} // namespace kit::raster
