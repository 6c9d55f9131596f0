#include "scene/runtime/KAni.h"
#include "scene/runtime/KEffects.h"

#include "shared/KRtti.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Control.h"

#include "tests/kit/gfx/PixelPicture.h"
#include "tests/kit/ui/TestHost.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>

namespace {

using kit::RectF;
using KAni::TFadeSlideTransitionEffect;
using KEffects::TScaleDirection;
using KEffects::TScaleEffect;

constexpr kit::AlphaColor kRed = 0xFFFF0000;
constexpr kit::AlphaColor kBlue = 0xFF0000FF;

// w x h pixels, the left half red and the right half blue.
kit::Bitmap halves(int w, int h) {
    kit::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setStraightPixel(x, y, x < w / 2 ? kRed : kBlue);
    return b;
}

std::string alpha(const kit::Bitmap& b) {
    return kit::Picture(b);
}
std::string red(const kit::Bitmap& b) {
    return kit::Picture(b, 16);
}

// Progress 50 moves the picture half a width or height in Direction at half opacity.
TEST(FadeSlideTest, HalfwayByDirection) {
    struct Row {
        std::string direction;
        float progress;
        std::string alpha;
        std::string red;
    };
    const Row rows[] = {
        {"left", 50, "  55\n  55\n  55\n  55\n", "  55\n  55\n  55\n  55\n"},
        {"Right", 50, "55  \n55  \n55  \n55  \n", "    \n    \n    \n    \n"},
        {"top", 50, "5555\n5555\n    \n    \n", "55  \n55  \n    \n    \n"},
        {"bottom", 50, "    \n    \n5555\n5555\n", "    \n    \n55  \n55  \n"},
        {"sideways", 50, "5555\n5555\n5555\n5555\n", "55  \n55  \n55  \n55  \n"}, // fades in place
        {"left", 0, "####\n####\n####\n####\n", "##  \n##  \n##  \n##  \n"},
        {"left", 100, "    \n    \n    \n    \n", "    \n    \n    \n    \n"},
    };
    for (const Row& row : rows) {
        TFadeSlideTransitionEffect effect;
        effect.setDirection(row.direction);
        effect.setProgress(row.progress);
        kit::Bitmap picture = halves(4, 4);
        effect.process(picture, {0, 0, 4, 4});
        EXPECT_EQ(alpha(picture), row.alpha) << row.direction << " " << row.progress;
        EXPECT_EQ(red(picture), row.red) << row.direction << " " << row.progress;
    }
}

TEST(FadeSlideTest, SetByNameWithProgressClamped) {
    TFadeSlideTransitionEffect effect;
    EXPECT_EQ(effect.direction(), "right");
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "Progress", std::string("150")));
    EXPECT_FLOAT_EQ(effect.progress(), 100);
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "progress", -3.0));
    EXPECT_FLOAT_EQ(effect.progress(), 0);
    effect.setProgress(40);
    effect.setProgress(std::nanf("")); // no number: ignored
    EXPECT_FLOAT_EQ(effect.progress(), 40);
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "Direction", std::string("left")));
    EXPECT_EQ(effect.direction(), "left");
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "SlideSpacePercent", 0.25));
    EXPECT_FLOAT_EQ(effect.slideSpacePercent(), 0.25f);
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "Enabled", std::string("false")));
    EXPECT_FALSE(effect.isEnabled());
}

// Above 100 the effect reserves the extra room on the sides Direction names; up to 100 it keeps to
// the control.
TEST(ScaleEffectTest, ReservedRoomByDirection) {
    struct Row {
        TScaleDirection direction;
        float size;
        RectF reserved;
    };
    const Row rows[] = {
        {TScaleDirection::center, 150, {-25, -10, 125, 50}}, {TScaleDirection::top, 150, {-25, -20, 125, 40}},
        {TScaleDirection::bottom, 150, {-25, 0, 125, 60}},   {TScaleDirection::left, 150, {-50, -10, 100, 50}},
        {TScaleDirection::right, 150, {0, -10, 150, 50}},    {TScaleDirection::center, 100, {0, 0, 100, 40}},
        {TScaleDirection::left, 50, {0, 0, 100, 40}},
    };
    for (const Row& row : rows) {
        TScaleEffect effect;
        effect.setDirection(row.direction);
        effect.setSize(row.size);
        EXPECT_EQ(effect.reservedRect({0, 0, 100, 40}), row.reserved)
            << static_cast<int>(row.direction) << " " << row.size;
    }
}

// Below 100 the whole picture shrinks to Size percent, anchored by Direction: centre splits the
// room left over, the other directions leave it on their side. The picture sits where the
// control's content lies in the bitmap.
TEST(ScaleEffectTest, ShrinkingKeepsTheWholePicture) {
    struct Row {
        TScaleDirection direction;
        float size;
        RectF content;
        std::string red;
    };
    const std::string centre = "        \n        \n  ##    \n  ##    \n  ##    \n  ##    \n        \n        \n";
    const Row rows[] = {
        {TScaleDirection::center, 50, {0, 0, 8, 8}, centre},
        {TScaleDirection::top, 50, {0, 0, 8, 8},
         "        \n        \n        \n        \n  ##    \n  ##    \n  ##    \n  ##    \n"},
        {TScaleDirection::bottom, 50, {0, 0, 8, 8},
         "  ##    \n  ##    \n  ##    \n  ##    \n        \n        \n        \n        \n"},
        {TScaleDirection::left, 50, {0, 0, 8, 8},
         "        \n        \n    ##  \n    ##  \n    ##  \n    ##  \n        \n        \n"},
        {TScaleDirection::right, 50, {0, 0, 8, 8},
         "        \n        \n##      \n##      \n##      \n##      \n        \n        \n"},
        {TScaleDirection::center, 75, {0, 0, 8, 8},
         "        \n ###    \n ###    \n ###    \n ###    \n ###    \n ###    \n        \n"},
    };
    for (const Row& row : rows) {
        TScaleEffect effect;
        effect.setDirection(row.direction);
        effect.setSize(row.size);
        kit::Bitmap picture = halves(8, 8);
        effect.process(picture, row.content);
        EXPECT_EQ(red(picture), row.red) << static_cast<int>(row.direction) << " " << row.size;
    }
}

// A size that is no number, as a broken animation or command may give, leaves the size as it was:
// an endless one would reserve an endless area for the control to paint into.
TEST(ScaleEffectTest, SizesThatAreNoNumberAreIgnored) {
    TScaleEffect effect;
    effect.setSize(150);
    for (const double size : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_TRUE(KRtti::KSetPropValue(&effect, "Size", size));
        EXPECT_FLOAT_EQ(effect.size(), 150) << size;
        EXPECT_EQ(effect.reservedRect({0, 0, 100, 40}), (RectF{-25, -10, 125, 50})) << size;
    }
}

TEST(ScaleEffectTest, Size100LeavesThePictureAlone) {
    TScaleEffect effect;
    kit::Bitmap picture = halves(4, 4);
    effect.process(picture, {0, 0, 4, 4});
    EXPECT_EQ(picture, halves(4, 4));
}

// Four coloured quadrants.
class Quadrants final : public kit::Control {
protected:
    void paint(kit::Canvas& canvas) override {
        const float w = width() / 2;
        const float h = height() / 2;
        const kit::AlphaColor colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (int i = 0; i < 4; ++i) {
            kit::Brush brush;
            brush.color = colors[i];
            const float x = (i % 2) * w;
            const float y = static_cast<float>(i / 2) * h;
            canvas.fillRect(kit::RoundRect(RectF{x, y, x + w, y + h}), brush, paintOpacity());
        }
    }
};

// Size 200 about the centre: the control paints over twice its size, centred on itself.
TEST(ScaleEffectTest, DoubledAboutTheCentreOnAControl) {
    kit::Control root;
    root.setBounds(0, 0, 16, 16);
    auto& quads = root.add(std::make_unique<Quadrants>());
    quads.setBounds(6, 6, 4, 4);
    auto& effect = quads.addEffect(std::make_unique<TScaleEffect>());
    EXPECT_EQ(effect.control(), &quads);
    EXPECT_TRUE(KRtti::KSetPropValue(&effect, "Size", std::string("200")));
    kit::Bitmap target(16, 16);
    kit::FakeTextMetrics metrics;
    kit::RasterCanvas canvas(target, metrics);
    root.paintTree(canvas);
    EXPECT_EQ(target.straightPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(target.straightPixel(10, 5), 0xFF00FF00u);
    EXPECT_EQ(target.straightPixel(5, 10), 0xFF0000FFu);
    EXPECT_EQ(target.straightPixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(target.straightPixel(3, 8), 0u);
    EXPECT_EQ(target.straightPixel(12, 8), 0u);
}

// Size 1e6 on a 100 x 100 control would magnify it over a million dips across: too large a picture
// to make, so the control is left out and what lies around it is drawn as ever.
TEST(ScaleEffectTest, AHugeSizeLeavesTheControlOut) {
    kit::Control root;
    root.setBounds(0, 0, 16, 16);
    auto& quads = root.add(std::make_unique<Quadrants>());
    quads.setBounds(0, 0, 8, 8);
    auto& scaled = root.add(std::make_unique<Quadrants>());
    scaled.setBounds(4, 4, 100, 100);
    scaled.addEffect(std::make_unique<TScaleEffect>()).setSize(1e6f);
    kit::Bitmap target(16, 16);
    kit::FakeTextMetrics metrics;
    kit::RasterCanvas canvas(target, metrics);
    root.paintTree(canvas);
    EXPECT_EQ(target.straightPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(target.straightPixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(target.straightPixel(12, 12), 0u);
}

// A change repaints the area the effect covered and the area it covers now.
TEST(ScaleEffectTest, ChangesRepaintOldAndNewArea) {
    kit::test::TestHost host;
    kit::Control root;
    root.setHost(&host);
    root.setBounds(0, 0, 100, 100);
    auto& child = root.add(std::make_unique<kit::Control>());
    child.setBounds(40, 40, 20, 20);
    auto& effect = child.addEffect(std::make_unique<TScaleEffect>());
    effect.setSize(200);
    host.invalidated.clear();
    effect.setSize(100);
    EXPECT_EQ(host.invalidated, (std::vector<RectF>{{30, 30, 70, 70}, {40, 40, 60, 60}}));
    host.invalidated.clear();
    effect.setSize(100);
    effect.setEnabled(true);
    EXPECT_TRUE(host.invalidated.empty());
}

TEST(EffectRegistryTest, EffectsAndTransitionsByName) {
    KEffects::EffectRegistry effects;
    KEffects::registerEffects(effects);
    KAni::TransitionRegistry transitions;
    KAni::registerTransitions(transitions);
    auto scale = effects.create("scaleEffect");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->classInfo().name, "TScaleEffect");
    auto slide = transitions.create("FadeSlide");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->classInfo().name, "TFadeSlideTransitionEffect");
    EXPECT_EQ(effects.create("FadeSlide"), nullptr);
    EXPECT_EQ(transitions.create("Fade"), nullptr);
    EXPECT_TRUE(KRtti::KSetPropValue(scale.get(), "Direction", std::string("2")));
    EXPECT_EQ(static_cast<TScaleEffect&>(*scale).direction(), TScaleDirection::bottom);
}

} // namespace
