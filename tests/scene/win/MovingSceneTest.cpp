// The moving elements' scene (fixtures/scenehost/moving/moving.json) in the scene host program:
// a GIF of partial frames, a frame strip, two pets swimming in a pond beside a bubble rising on
// its swimming layer, and the spectrum of a known tone. Its picture is kept in
// test-output/scene-moving.png for people to look at.
#include <windows.h>

#include "shared/FileIO.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace scenetest;

int pixelsWhere(const kit::Bitmap& picture, kit::RectF r, const std::function<bool(kit::AlphaColor)>& is) {
    int count = 0;
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
            count += is(picture.straightPixel(x, y));
    return count;
}

bool closeTo(kit::AlphaColor c, int r, int g, int b) {
    return std::abs(kit::RedOf(c) - r) <= 12 && std::abs(kit::GreenOf(c) - g) <= 12 && std::abs(kit::BlueOf(c) - b) <= 12;
}

bool fishOrange(kit::AlphaColor c) {
    return kit::RedOf(c) > 170 && kit::GreenOf(c) > 70 && kit::GreenOf(c) < 170 && kit::BlueOf(c) < 90;
}

bool ballGreen(kit::AlphaColor c) {
    return kit::GreenOf(c) > 150 && kit::RedOf(c) < 130 && kit::BlueOf(c) < 150;
}

// The tallest run of bar pixels in any column of the rectangle.
int tallestBar(const kit::Bitmap& picture, kit::RectF r) {
    int tallest = 0;
    for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x) {
        int run = 0;
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y) {
            run = closeTo(picture.straightPixel(x, y), 120, 200, 255) ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    return tallest;
}

} // namespace

TEST(MovingSceneTest, EachMovingElementShowsInTheSceneHost) {
    TempFolder folder;
    const std::string scene = std::string("Z:") + LUMIVO_SCENEHOST_SCENES + "/moving/moving.json";
    const ShownScene shown = showScene(scene, L"scene-moving.png", folder / "output.txt", "/tone 1500");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const kit::Bitmap& picture = *shown.picture;
    ASSERT_EQ(picture.width(), 800);
    ASSERT_EQ(picture.height(), 400);

    // The GIF's twelve dots, one of them lit: a dot is about 250 pixels.
    const kit::RectF gif{56, 80, 176, 200};
    EXPECT_GT(pixelsWhere(picture, gif, [](kit::AlphaColor c) { return closeTo(c, 60, 70, 100); }), 2000);
    const int lit = pixelsWhere(picture, gif, [](kit::AlphaColor c) { return closeTo(c, 120, 200, 255); });
    EXPECT_GT(lit, 150);
    EXPECT_LT(lit, 350);
    // The strip's frame, drawn twice its size.
    EXPECT_GT(pixelsWhere(picture, {240, 92, 400, 188}, fishOrange), 4000);
    // The 1500 Hz tone's band stands well above the others' minimum.
    EXPECT_GT(tallestBar(picture, {464, 84, 744, 196}), 40);
    // Both pets are in the pond, wherever they have swum to, and the bubble on its layer.
    const kit::RectF pond{32, 264, 768, 384};
    EXPECT_GT(pixelsWhere(picture, pond, fishOrange), 1000);
    EXPECT_GT(pixelsWhere(picture, pond, ballGreen), 250);
    EXPECT_GT(pixelsWhere(picture, pond, [](kit::AlphaColor c) { return kit::BlueOf(c) > 150 && kit::RedOf(c) > 90; }), 200);
}
