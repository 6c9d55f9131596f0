/*
 * Random numbers come from one mt19937 under a mutex, seeded from std::random_device on first use.
 * FitRect holds the arithmetic of both fit functions, which differ only in taking the larger or
 * smaller of the two side ratios.
 */
#include "shared/KUtils.h"

#include "kit/base/MonitorLayout.h"
#include "kit/base/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace KUtils {

namespace {

// Seeded once: reseeding from the clock before each draw made draws within one tick equal.
struct RandomSource {
    std::mutex lock;
    std::mt19937 engine{std::random_device{}()};
};

RandomSource& Random() {
    static RandomSource source;
    return source;
}

enum class FitBy { MaxRatio, MinRatio };

float FitRect(kit::Rect& rect, const kit::Rect& frame, FitBy by) {
    // Checked before dividing by the frame's sides.
    if (frame.width() == 0 || frame.height() == 0)
        return 1;
    const double a = static_cast<double>(rect.width()) / frame.width();
    const double b = static_cast<double>(rect.height()) / frame.height();
    // Rect 200x100 in frame 100x100 gives 2 and 1: Max scales by 2 to 100x50, which fits; Min
    // keeps ratio 1 and 200x100, which covers.
    const double ratio = by == FitBy::MaxRatio ? std::max(a, b) : std::min(a, b);
    // A rect without area gives 0, an inverted rect or frame a negative ratio: nothing to scale.
    if (!(ratio > 0))
        return 1;
    const double width = kit::roundHalfEven(rect.width() / ratio);
    const double height = kit::roundHalfEven(rect.height() / ratio);
    constexpr double kLargest = std::numeric_limits<int>::max();
    // A very small ratio can push the scaled size past int; the negated tests also catch NaN, and
    // either case leaves rect alone and answers 1.
    if (!(std::abs(width) <= kLargest) || !(std::abs(height) <= kLargest))
        return 1;
    rect = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    return static_cast<float>(ratio);
}

} // namespace

void SetRandomSeed(std::uint32_t seed) {
    std::lock_guard guard(Random().lock);
    Random().engine.seed(seed);
}

int RandInt(int n) {
    if (n <= 0)
        return 0;
    std::lock_guard guard(Random().lock);
    // The lock is held across the draw, as the engine's state changes with each draw.
    return std::uniform_int_distribution<int>(0, n - 1)(Random().engine);
}

bool RandBool() {
    return RandInt(100) > 50;
}

kit::Point TruncPoint(kit::PointF point) {
    // The casts truncate toward zero: (-1.7, 2.9) becomes (-1, 2).
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

float FitRectByMaxRatio(kit::Rect& rect, const kit::Rect& frame) {
    return FitRect(rect, frame, FitBy::MaxRatio);
}

float FitRectByMinRatio(kit::Rect& rect, const kit::Rect& frame) {
    return FitRect(rect, frame, FitBy::MinRatio);
}

kit::Rect RectCenter(kit::Rect& r, const kit::Rect& bounds) {
    // The centred rect is both written back into r and returned.
    r = MonitorLayout::CenterInWorkArea(bounds, r);
    return r;
}

} // namespace KUtils
