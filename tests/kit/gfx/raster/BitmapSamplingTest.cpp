#include "kit/gfx/raster/BitmapSampling.h"

#include "kit/gfx/raster/PixelMath.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace kit;
using namespace kit::raster;

namespace {

Bitmap RandomPicture(int width, int height) {
    std::mt19937 rng(11);
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setStraightPixel(x, y, rng() | (rng() % 3 == 0 ? 0xFF000000u : 0u));
    return b;
}

std::int64_t Modulo(std::int64_t i, std::int64_t n) {
    return ((i % n) + n) % n;
}

// One destination pixel the slow way: the neighbours of the position under the wrap, blended
// across and then down in steps of 1/256 pixel measured from the pixel centres.
PremulColor Expected(const Bitmap& b, const Rect& r, BitmapWrap wrap, Sampling sampling, std::int64_t u,
                     std::int64_t v) {
    const auto at = [&](std::int64_t x, std::int64_t y) -> PremulColor {
        switch (wrap) {
        case BitmapWrap::Clamp:
            return b.premulPixel(static_cast<int>(std::clamp<std::int64_t>(x, r.left, r.right - 1)),
                                 static_cast<int>(std::clamp<std::int64_t>(y, r.top, r.bottom - 1)));
        case BitmapWrap::Repeat:
            return b.premulPixel(static_cast<int>(r.left + Modulo(x - r.left, r.width())),
                                 static_cast<int>(r.top + Modulo(y - r.top, r.height())));
        case BitmapWrap::Transparent:
            return x < r.left || x >= r.right || y < r.top || y >= r.bottom
                       ? 0
                       : b.premulPixel(static_cast<int>(x), static_cast<int>(y));
        }
        return 0;
    };
    if (sampling == Sampling::Nearest)
        return at(u >> 16, v >> 16);
    const std::int64_t su = (u - 0x8000 + 0x80) >> 8, sv = (v - 0x8000 + 0x80) >> 8;
    const std::int64_t x = su >> 8, y = sv >> 8;
    const auto fx = static_cast<std::uint32_t>(su & 0xFF), fy = static_cast<std::uint32_t>(sv & 0xFF);
    return lerp(lerp(at(x, y), at(x + 1, y), fx), lerp(at(x, y + 1), at(x + 1, y + 1), fx), fy);
}

struct WalkCase {
    const char* name;
    SourceWalk walk;
};

// 16.16 fixed point.
constexpr std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(v * 65536);
}

} // namespace

// Every walk starts or ends beyond the readable part, so that runs cross its edges: upright
// ones are read two pixels at a time inside it and clamped beside it.
TEST(BitmapSampling, RowsMatchTheSlowReadingUnderEveryWrap) {
    const Bitmap picture = RandomPicture(16, 10);
    const Rect source{2, 1, 14, 9}; // the part that may be read, inside the bitmap
    const WalkCase walks[] = {
        {"shrinking by two", {Fixed(-3), Fixed(4.25), Fixed(2), 0}},
        {"growing", {Fixed(-1.7), Fixed(0.6), Fixed(0.375), 0}},
        {"on pixel centres", {Fixed(0.5), Fixed(5.5), Fixed(1), 0}},
        {"mirrored", {Fixed(17.2), Fixed(8.9), -Fixed(0.7), 0}},
        {"turned", {Fixed(1.1), Fixed(-0.8), Fixed(0.7071), Fixed(0.4)}},
        {"shrinking past a tile a step", {Fixed(3.3), Fixed(2.6), Fixed(13.4), Fixed(-11.2)}},
        {"turned upwards", {Fixed(15.3), Fixed(9.6), -Fixed(0.45), -Fixed(0.3)}},
    };
    for (const WalkCase& c : walks)
        for (const BitmapWrap wrap : {BitmapWrap::Clamp, BitmapWrap::Repeat, BitmapWrap::Transparent})
            for (const Sampling sampling : {Sampling::Smooth, Sampling::Nearest})
                for (const int length : {1, 2, 3, 8, 41}) {
                    std::vector<PremulColor> row(static_cast<std::size_t>(length));
                    SampleRow(picture, source, c.walk, sampling, wrap, length, row.data());
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ(row[static_cast<std::size_t>(i)],
                                  Expected(picture, source, wrap, sampling, c.walk.u + i * c.walk.du,
                                           c.walk.v + i * c.walk.dv))
                            << c.name << ", wrap " << static_cast<int>(wrap) << ", sampling "
                            << static_cast<int>(sampling) << ", length " << length << ", pixel " << i;
                }
}
