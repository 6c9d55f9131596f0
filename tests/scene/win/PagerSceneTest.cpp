// The desktop's pager scene (fixtures/scenehost/desktop/pager.json) in the scene host program:
// its icons on the first page, the second page clipped away, and its picture kept in
// test-output/scene-pager.png for people to look at.
#include <windows.h>

#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

using namespace scenetest;

TEST(PagerSceneTest, TheFirstPageOfIconsIsShownAndTheRestClipped) {
    TempFolder folder;
    const std::string scene = std::string("Z:") + LUMIVO_SCENEHOST_SCENES + "/desktop/pager.json";
    const ShownScene shown = showScene(scene, L"scene-pager.png", folder / "output.txt");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const kit::Bitmap& picture = *shown.picture;
    ASSERT_EQ(picture.width(), 640);
    ASSERT_EQ(picture.height(), 400);
    // The pager stands at (40, 76); the Notes icon's orange square at (34, 8) on the first page,
    // the Clock icon's blue one a row below.
    const kit::AlphaColor notes = picture.straightPixel(40 + 34 + 6, 76 + 8 + 36);
    EXPECT_GT(kit::RedOf(notes), 200);
    EXPECT_LT(kit::BlueOf(notes), 120);
    const kit::AlphaColor clock = picture.straightPixel(40 + 34 + 6, 76 + 132 + 36);
    EXPECT_GT(kit::BlueOf(clock), 180);
    EXPECT_LT(kit::RedOf(clock), 140);
    // The second page's first icon would start at x = 634 unclipped: the scene's background
    // shows there.
    EXPECT_EQ(picture.straightPixel(637, 76 + 8 + 36), kit::MakeColor(18, 22, 34));
}
