#include "kit/gfx/raster/Composite.h"

#include "kit/gfx/raster/PixelMath.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace kit;
using namespace kit::raster;

namespace {

// Valid premultiplied pixels, many of them opaque or transparent as in real pictures, so that
// the four-pixel shortcuts are taken as well as skipped.
std::vector<PremulColor> RandomPixels(std::mt19937& rng, int count) {
    std::vector<PremulColor> out;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t kind = rng() % 4;
        const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        const auto channel = [&] { return a == 0 ? 0 : rng() % (a + 1); };
        out.push_back(a << 24 | channel() << 16 | channel() << 8 | channel());
    }
    return out;
}

// Coverage in runs of nothing, full and partial, as the rasterizer and glyphs give it.
std::vector<std::uint8_t> RandomCoverage(std::mt19937& rng, int count) {
    std::vector<std::uint8_t> out;
    while (static_cast<int>(out.size()) < count) {
        const std::uint32_t kind = rng() % 3;
        const auto value = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
        out.insert(out.end(), 1 + rng() % 6, value);
    }
    out.resize(static_cast<std::size_t>(count));
    return out;
}

// Runs a row kernel and its per-pixel definition over rows of every length up to a few blocks
// of four, at an offset so that nothing relies on alignment, and compares every pixel.
void ExpectKernelMatches(
    const std::function<void(PremulColor*, const PremulColor*, const std::uint8_t*, int)>& kernel,
    const std::function<PremulColor(PremulColor, PremulColor, std::uint8_t)>& perPixel) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round)
        for (int length = 0; length <= 13; ++length) {
            const std::vector<PremulColor> src = RandomPixels(rng, length + 1);
            const std::vector<std::uint8_t> coverage = RandomCoverage(rng, length + 1);
            std::vector<PremulColor> dst = RandomPixels(rng, length + 2);
            std::vector<PremulColor> expected = dst;
            for (int i = 0; i < length; ++i)
                expected[static_cast<std::size_t>(i) + 1] =
                    perPixel(src[static_cast<std::size_t>(i) + 1], dst[static_cast<std::size_t>(i) + 1],
                             coverage[static_cast<std::size_t>(i) + 1]);
            kernel(dst.data() + 1, src.data() + 1, coverage.data() + 1, length);
            ASSERT_EQ(dst, expected) << "length " << length << ", round " << round;
        }
}

} // namespace

TEST(Composite, SolidRowsMatchThePerPixelArithmetic) {
    for (const PremulColor color : {0xFF336699u, 0xF0F0F0F0u, 0x80402010u, 0x01010101u, 0u}) {
        SCOPED_TRACE(color);
        ExpectKernelMatches([&](PremulColor* dst, const PremulColor*, const std::uint8_t*,
                                int length) { FillRow(dst, length, color); },
                            [&](PremulColor, PremulColor dst, std::uint8_t) { return over(color, dst); });
        ExpectKernelMatches([&](PremulColor* dst, const PremulColor*, const std::uint8_t* coverage,
                                int length) { FillRowWithCoverage(dst, length, color, coverage); },
                            [&](PremulColor, PremulColor dst, std::uint8_t c) {
                                return c ? over(scale(color, factor(c)), dst) : dst;
                            });
    }
}

TEST(Composite, SourceRowsMatchThePerPixelArithmeticAtEveryOpacity) {
    for (const std::uint32_t opacity : {0u, 1u, 77u, 128u, 255u, 256u}) {
        SCOPED_TRACE(opacity);
        ExpectKernelMatches(
            [&](PremulColor* dst, const PremulColor* src, const std::uint8_t*, int length) {
                BlendRow(dst, src, length, opacity);
            },
            [&](PremulColor src, PremulColor dst, std::uint8_t) { return over(scale(src, opacity), dst); });
        ExpectKernelMatches([&](PremulColor* dst, const PremulColor* src, const std::uint8_t* coverage,
                                int length) { BlendRowWithCoverage(dst, src, length, coverage, opacity); },
                            [&](PremulColor src, PremulColor dst, std::uint8_t c) {
                                return over(scale(src, (factor(c) * opacity) >> 8), dst);
                            });
    }
}
