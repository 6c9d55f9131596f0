#include "kit/widgets/ColorPanel.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/widgets/Hsv.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using kit::AlphaColor;
using kit::ColorPanel;
using kit::MakeColor;

TEST(HsvTest, ColoursGoToHsvAndBack) {
    struct Case {
        AlphaColor color;
        float hue, saturation, value;
    };
    const Case cases[] = {
        {MakeColor(255, 0, 0), 0, 1, 1},
        {MakeColor(0, 255, 0), 120, 1, 1},
        {MakeColor(0, 0, 255), 240, 1, 1},
        {MakeColor(255, 0, 255), 300, 1, 1},
        {MakeColor(128, 128, 128), 0, 0, 128 / 255.0f},
        {MakeColor(0, 0, 0), 0, 0, 0},
        {MakeColor(255, 128, 0, 64), 30.117647f, 1, 1},
    };
    for (const Case& c : cases) {
        const kit::Hsva hsva = kit::toHsva(c.color);
        EXPECT_NEAR(hsva.hue, c.hue, 1e-3) << std::hex << c.color;
        EXPECT_NEAR(hsva.saturation, c.saturation, 1e-4) << std::hex << c.color;
        EXPECT_NEAR(hsva.value, c.value, 1e-4) << std::hex << c.color;
        EXPECT_EQ(kit::fromHsva(hsva), c.color);
    }
    EXPECT_EQ(kit::fromHsva({360, 1, 1, 1}), MakeColor(255, 0, 0)); // round to red again
}

// A panel of 120 x 120 at (0, 0): the square is 100 x 100, the hue strip x 104..120 beside it,
// the alpha strip y 104..120 beneath it.
class ColorPanelTest : public testing::Test, public uitest::FormFixture {
public:
    ColorPanelTest() {
        panel.setBounds({0, 0, 120, 120});
        panel.onChange = [this](ColorPanel& p) { colors.push_back(p.color()); };
    }

    ColorPanel& panel = form.root().add(std::make_unique<ColorPanel>());
    std::vector<AlphaColor> colors;
};

TEST_F(ColorPanelTest, DragsInEachAreaPickHueSaturationValueAndAlpha) {
    EXPECT_EQ(panel.quadRect(), (kit::RectF{0, 0, 100, 100}));
    EXPECT_EQ(panel.hueRect(), (kit::RectF{104, 0, 120, 100}));
    EXPECT_EQ(panel.alphaRect(), (kit::RectF{0, 104, 100, 120}));

    window.press({110, 50}); // hue 180: cyan, but white has no saturation yet
    window.move({110, 200}); // held to the strip's bottom: 360, red again
    window.move({110, 100.0f / 3});
    window.release({110, 100.0f / 3});
    EXPECT_NEAR(panel.hsva().hue, 120, 1e-3);
    EXPECT_EQ(panel.color(), MakeColor(255, 255, 255));

    window.press({50, 50});  // half saturation, half value
    window.move({200, -50}); // held to the square's top right: saturation 1, value 1
    window.release({200, -50});
    EXPECT_EQ(panel.color(), MakeColor(0, 255, 0));

    window.press({50, 110});
    window.release({50, 110});
    EXPECT_EQ(panel.color(), MakeColor(0, 255, 0, 128));
    EXPECT_EQ(colors, (std::vector<AlphaColor>{MakeColor(64, 128, 64), MakeColor(0, 255, 0),
                                               MakeColor(0, 255, 0, 128)}));
}

TEST_F(ColorPanelTest, SettingAColourKeepsTheHueOfGreysAndAlphaNeedsUseAlpha) {
    panel.setColor(MakeColor(0, 0, 255), kit::Notify::No);
    EXPECT_NEAR(panel.hsva().hue, 240, 1e-3);
    panel.setColor(MakeColor(0, 0, 0)); // black fixes neither hue nor saturation
    EXPECT_NEAR(panel.hsva().hue, 240, 1e-3);
    EXPECT_EQ(panel.hsva().saturation, 1);
    window.click({50, 0}); // value back to 1 at half saturation: the blue comes back
    EXPECT_EQ(panel.color(), MakeColor(128, 128, 255));

    panel.setColor(MakeColor(10, 20, 30, 40));
    panel.setUseAlpha(false);
    EXPECT_EQ(panel.color(), MakeColor(10, 20, 30));
    EXPECT_EQ(panel.alphaRect(), kit::RectF{});
    EXPECT_EQ(panel.quadRect().bottom, 120);
    panel.setColor(MakeColor(10, 20, 30, 40));
    EXPECT_EQ(panel.color(), MakeColor(10, 20, 30));
    EXPECT_EQ(colors.size(), 4u);
}

} // namespace
