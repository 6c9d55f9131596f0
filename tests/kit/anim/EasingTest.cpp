#include "kit/anim/Easing.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using I = kit::Interpolation;
using T = kit::AnimationType;

struct Curve {
    I interpolation;
    T type;
    std::array<double, 5> at; // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out separately from the textbook formulas, each type written out (not derived by
// symmetry); the both-ways Elastic and Back take their own period and overshoot.
constexpr Curve kCurves[] = {
        {I::Linear, T::In, {0, 0.25, 0.5, 0.75, 1}},
        {I::Linear, T::Out, {0, 0.25, 0.5, 0.75, 1}},
        {I::Linear, T::InOut, {0, 0.25, 0.5, 0.75, 1}},
        {I::Quadratic, T::In, {0, 0.0625, 0.25, 0.5625, 1}},
        {I::Quadratic, T::Out, {0, 0.4375, 0.75, 0.9375, 1}},
        {I::Quadratic, T::InOut, {0, 0.125, 0.5, 0.875, 1}},
        {I::Cubic, T::In, {0, 0.015625, 0.125, 0.421875, 1}},
        {I::Cubic, T::Out, {0, 0.578125, 0.875, 0.984375, 1}},
        {I::Cubic, T::InOut, {0, 0.0625, 0.5, 0.9375, 1}},
        {I::Quartic, T::In, {0, 0.00390625, 0.0625, 0.31640625, 1}},
        {I::Quartic, T::Out, {0, 0.68359375, 0.9375, 0.99609375, 1}},
        {I::Quartic, T::InOut, {0, 0.03125, 0.5, 0.96875, 1}},
        {I::Quintic, T::In, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
        {I::Quintic, T::Out, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
        {I::Quintic, T::InOut, {0, 0.015625, 0.5, 0.984375, 1}},
        {I::Sinusoidal, T::In, {0, 0.0761204674887, 0.292893218813, 0.617316567635, 1}},
        {I::Sinusoidal, T::Out, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
        {I::Sinusoidal, T::InOut, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
        {I::Exponential, T::In, {0, 0.00552427172802, 0.03125, 0.176776695297, 1}},
        {I::Exponential, T::Out, {0, 0.823223304703, 0.96875, 0.994475728272, 1}},
        {I::Exponential, T::InOut, {0, 0.015625, 0.5, 0.984375, 1}},
        {I::Circular, T::In, {0, 0.0317541634481, 0.133974596216, 0.338562172234, 1}},
        {I::Circular, T::Out, {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
        {I::Circular, T::InOut, {0, 0.0669872981078, 0.5, 0.933012701892, 1}},
        {I::Elastic, T::In, {0, -0.00552427172802, -0.015625, 0.0883883476483, 1}},
        {I::Elastic, T::Out, {0, 0.911611652352, 1.015625, 1.00552427173, 1}},
        {I::Elastic, T::InOut, {0, 0.0119694444237, 0.5, 0.988030555576, 1}},
        {I::Back, T::In, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
        {I::Back, T::Out, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
        {I::Back, T::InOut, {0, -0.09968184375, 0.5, 1.09968184375, 1}},
        {I::Bounce, T::In, {0, 0.02734375, 0.234375, 0.52734375, 1}},
        {I::Bounce, T::Out, {0, 0.47265625, 0.765625, 0.97265625, 1}},
        {I::Bounce, T::InOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
};

TEST(EasingTest, EveryCurveAtQuarterTimes) {
    for (const Curve& c : kCurves)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(kit::ease(c.interpolation, c.type, i * 0.25), c.at[i], 1e-9)
                << "interpolation " << int(c.interpolation) << " type " << int(c.type) << " t " << i * 0.25;
}

// The quarter times miss Bounce's later hops and the peaks of the overshoots.
TEST(EasingTest, BounceHopsAndOvershootPeaks) {
    struct Point {
        I interpolation;
        T type;
        double t;
        double value;
    };
    constexpr Point kPoints[] = {
        {I::Bounce, T::Out, 0.2, 0.3025},         // first fall
        {I::Bounce, T::Out, 0.6, 0.7725},         // second hop
        {I::Bounce, T::Out, 0.8, 0.94},           // third hop
        {I::Bounce, T::Out, 0.95, 0.98453125},    // last hop
        {I::Bounce, T::In, 0.05, 0.01546875},     // the mirror of the last hop
        {I::Back, T::In, 0.1, -0.01431422},       // dips below 0 first
        {I::Back, T::Out, 0.9, 1.01431422},       // and above 1 before the end
        {I::Elastic, T::Out, 0.15, 1.35355339},   // first swing past the end
        {I::Exponential, T::Out, 0.1, 0.5},
    };
    for (const Point& p : kPoints)
        EXPECT_NEAR(kit::ease(p.interpolation, p.type, p.t), p.value, 1e-4)
            << "interpolation " << int(p.interpolation) << " type " << int(p.type) << " t " << p.t;
}

TEST(EasingTest, OrdinalsAreThoseScenesStore) {
    EXPECT_EQ(static_cast<int>(T::InOut), 2);
    EXPECT_EQ(static_cast<int>(I::Exponential), 6);
    EXPECT_EQ(static_cast<int>(I::Bounce), 10);
}

} // namespace
