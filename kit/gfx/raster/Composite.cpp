#include "kit/gfx/raster/Composite.h"

#include "kit/gfx/raster/PixelMath.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace kit::raster {

namespace {

// Four pixels' 0..256 factors, each spread over that pixel's four 16-bit channel lanes.
struct Factors {
    __m128i low;  // pixels 0 and 1
    __m128i high; // pixels 2 and 3
};

__m128i load4(const PremulColor* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void store4(PremulColor* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

std::uint32_t load4Coverage(const std::uint8_t* c) {
    std::uint32_t v;
    std::memcpy(&v, c, sizeof v);
    return v;
}

// Four coverage bytes as 32-bit lanes.
__m128i widenCoverage(std::uint32_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero), zero);
}

Factors spread(__m128i factors32) {
    const __m128i pairs = _mm_or_si128(factors32, _mm_slli_epi32(factors32, 16));
    return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}

Factors uniform(std::uint32_t f) {
    const __m128i lanes = _mm_set1_epi16(static_cast<short>(f));
    return {lanes, lanes};
}

// 0..255 in 32-bit lanes to 0..256 factors, as factor() does.
__m128i factor4(__m128i a) {
    return _mm_add_epi32(a, _mm_srli_epi32(a, 7));
}

// Every channel times its pixel's factor / 256, as scale() does.
__m128i scale4(__m128i pixels, const Factors& f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), f.low), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), f.high), 8);
    return _mm_packus_epi16(low, high);
}

// Premultiplied channels never sum past 255 here, so bytes add without carries, as over() does.
__m128i over4(__m128i src, __m128i dst) {
    const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(256), factor4(_mm_srli_epi32(src, 24)));
    return _mm_add_epi8(src, scale4(dst, spread(keep)));
}

bool allOpaque(__m128i pixels) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi32(-1))) & 0x8888) == 0x8888;
}

bool allZero(__m128i pixels) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(pixels, _mm_setzero_si128())) == 0xFFFF;
}

} // namespace

void FillRow(PremulColor* dst, int length, PremulColor color) {
    if (color >> 24 == 255) {
        std::fill_n(dst, length, color);
        return;
    }
    if (color == 0)
        return;
    const std::uint32_t keep = 256 - factor(color >> 24);
    const __m128i source = _mm_set1_epi32(static_cast<int>(color));
    const Factors f = uniform(keep);
    int i = 0;
    for (; i + 4 <= length; i += 4)
        store4(dst + i, _mm_add_epi8(source, scale4(load4(dst + i), f)));
    for (; i < length; ++i)
        dst[i] = color + scale(dst[i], keep);
}

void FillRowWithCoverage(PremulColor* dst, int length, PremulColor color, const std::uint8_t* coverage) {
    const bool opaque = color >> 24 == 255;
    const __m128i source = _mm_set1_epi32(static_cast<int>(color));
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t covered = load4Coverage(coverage + i);
        if (covered == 0)
            continue;
        if (covered == 0xFFFFFFFFu && opaque) {
            store4(dst + i, source);
            continue;
        }
        const __m128i faded = scale4(source, spread(factor4(widenCoverage(covered))));
        store4(dst + i, over4(faded, load4(dst + i)));
    }
    for (; i < length; ++i)
        if (coverage[i])
            dst[i] = over(scale(color, factor(coverage[i])), dst[i]);
}

void BlendRow(PremulColor* dst, const PremulColor* src, int length, std::uint32_t opacity) {
    if (opacity == 0)
        return;
    int i = 0;
    if (opacity == 256) {
        for (; i + 4 <= length; i += 4) {
            const __m128i s = load4(src + i);
            if (allOpaque(s))
                store4(dst + i, s);
            else if (!allZero(s))
                store4(dst + i, over4(s, load4(dst + i)));
        }
    } else {
        const Factors f = uniform(opacity);
        for (; i + 4 <= length; i += 4) {
            const __m128i s = load4(src + i);
            if (!allZero(s))
                store4(dst + i, over4(scale4(s, f), load4(dst + i)));
        }
    }
    for (; i < length; ++i)
        if (src[i])
            dst[i] = over(scale(src[i], opacity), dst[i]);
}

void BlendRowWithCoverage(PremulColor* dst, const PremulColor* src, int length, const std::uint8_t* coverage,
                          std::uint32_t opacity) {
    // Factors and the opacity stay below 2^15, so a signed 16-bit multiply-add makes the 32-bit
    // product of each lane's low half.
    const __m128i opacityLanes = _mm_set1_epi32(static_cast<int>(opacity));
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t covered = load4Coverage(coverage + i);
        if (covered == 0)
            continue;
        const __m128i f = _mm_srli_epi32(_mm_madd_epi16(factor4(widenCoverage(covered)), opacityLanes), 8);
        store4(dst + i, over4(scale4(load4(src + i), spread(f)), load4(dst + i)));
    }
    for (; i < length; ++i)
        dst[i] = over(scale(src[i], (factor(coverage[i]) * opacity) >> 8), dst[i]);
}

} // namespace kit::raster
