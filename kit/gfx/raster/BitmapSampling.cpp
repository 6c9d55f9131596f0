#include "kit/gfx/raster/BitmapSampling.h"

#include <emmintrin.h>

#include <algorithm>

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
std::int64_t centred256ths(std::int64_t p) { return (p - 0x8000 + 0x80) >> 8; }

// The 16-bit lane weights of the upper and the lower row: 256 - fy for one, fy for the other.
__m128i verticalWeights(std::uint32_t fy) {
    return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fy)), _mm_set1_epi16(static_cast<short>(fy)));
}

__m128i pair(PremulColor left, PremulColor right) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)), _mm_cvtsi32_si128(static_cast<int>(right)));
}

__m128i loadPair(const PremulColor* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Bilinear blend of the pixel pairs (x, x + 1) of the upper and the lower row (low 64 bits
// each): across by fx / 256 in both rows at once, then down. Each step rounds down as lerp()
// does, so the result equals lerp(lerp(a, b, fx), lerp(c, d, fx), fy).
PremulColor bilinear(__m128i upper, __m128i lower, std::uint32_t fx, __m128i vertical) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i columns = _mm_unpacklo_epi32(upper, lower); // (x, up) (x, low) (x+1, up) (x+1, low)
    const __m128i left = _mm_unpacklo_epi8(columns, zero), right = _mm_unpackhi_epi8(columns, zero);
    const __m128i across = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - fx))),
                                                        _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(fx)))),
                                          8);
    const __m128i weighted = _mm_mullo_epi16(across, vertical);
    const __m128i down = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    return static_cast<PremulColor>(_mm_cvtsi128_si32(_mm_packus_epi16(down, zero)));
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
            out[i] = bilinear(loadPair(upper), loadPair(upper + stride), fx, verticalWeights(fy));
            continue;
        }
        out[i] = bilinear(pair(fetch<W>(b, r, x, y), fetch<W>(b, r, x + 1, y)),
                          pair(fetch<W>(b, r, x, y + 1), fetch<W>(b, r, x + 1, y + 1)), fx, verticalWeights(fy));
    }
}

// The common case of pictures: upright (the source rows are the same along the run), clamped
// to the source and smoothed. Two source rows are read directly; clamping only near the edges.
void sampleUpright(const Bitmap& b, const Rect& r, SourceWalk w, int length, PremulColor* out) {
    const std::int64_t sv = centred256ths(w.v);
    const __m128i vertical = verticalWeights(static_cast<std::uint32_t>(sv & 0xFF));
    const auto y0 = static_cast<int>(std::clamp<std::int64_t>(sv >> 8, r.top, r.bottom - 1));
    const auto y1 = static_cast<int>(std::clamp<std::int64_t>((sv >> 8) + 1, r.top, r.bottom - 1));
    const PremulColor* upper = b.row(y0).data();
    const PremulColor* lower = b.row(y1).data();
    for (int i = 0; i < length; ++i, w.u += w.du) {
        const std::int64_t su = centred256ths(w.u);
        const std::int64_t x = su >> 8;
        const auto fx = static_cast<std::uint32_t>(su & 0xFF);
        if (x >= r.left && x + 1 < r.right) {
            out[i] = bilinear(loadPair(upper + x), loadPair(lower + x), fx, vertical);
            continue;
        }
        const auto x0 = static_cast<int>(std::clamp<std::int64_t>(x, r.left, r.right - 1));
        const auto x1 = static_cast<int>(std::clamp<std::int64_t>(x + 1, r.left, r.right - 1));
        out[i] = bilinear(pair(upper[x0], upper[x1]), pair(lower[x0], lower[x1]), fx, vertical);
    }
}

template <BitmapWrap W>
void sample(const Bitmap& b, const Rect& r, const SourceWalk& w, Sampling sampling, int length, PremulColor* out) {
    if (sampling == Sampling::Nearest)
        sampleNearest<W>(b, r, w, length, out);
    else
        sampleSmooth<W>(b, r, w, length, out);
}

} // namespace

void SampleRow(const Bitmap& bitmap, const Rect& source, const SourceWalk& walk, Sampling sampling, BitmapWrap wrap,
               int length, PremulColor* out) {
    if (walk.dv == 0 && sampling == Sampling::Smooth && wrap == BitmapWrap::Clamp)
        return sampleUpright(bitmap, source, walk, length, out);
    switch (wrap) {
    case BitmapWrap::Clamp:
        return sample<BitmapWrap::Clamp>(bitmap, source, walk, sampling, length, out);
    case BitmapWrap::Repeat:
        return sample<BitmapWrap::Repeat>(bitmap, source, walk, sampling, length, out);
    case BitmapWrap::Transparent:
        return sample<BitmapWrap::Transparent>(bitmap, source, walk, sampling, length, out);
    }
}

} // namespace kit::raster
