// The desktop elements together (fixtures/scenehost/desktop/desktop.json, shown from its copy beside
// the program, since the dock writes its icon file back): a pager of icons, a file list over the
// program files, a dock and two desktop icons. Its picture is kept in test-output/scene-desktop.png
// for people to look at.
#include <windows.h>

#include "shared/FileIO.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenetest;

TEST(DesktopSceneTest, APagerAFileListADockAndDesktopIconsShowTogether) {
    const std::string scene = fullPath(L"fixtures\\scenehost\\desktop\\desktop.json");
    ASSERT_TRUE(FileIO::FileExists(scene)) << scene;
    TempFolder folder;
    const ShownScene shown = showScene(scene, L"scene-desktop.png", folder / "output.txt");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const kit::Bitmap& picture = *shown.picture;
    ASSERT_EQ(picture.width(), 1040);
    ASSERT_EQ(picture.height(), 540);

    // The pager's first icon, Notes, an orange square on its first page.
    const kit::AlphaColor notes = picture.straightPixel(40 + 34 + 6, 76 + 8 + 36);
    EXPECT_GT(kit::RedOf(notes), 200);
    EXPECT_LT(kit::BlueOf(notes), 120);
    // The file list's panel holds the program files' folders with the shell's icons.
    const kit::AlphaColor panel = picture.straightPixel(1010, 370);
    EXPECT_GT(pixelsOtherThan(picture, {648, 64, 1018, 370}, panel), 4000);
    // The dock's bar with its five icons, and the two desktop icons beside it.
    const kit::AlphaColor bar = picture.straightPixel(140, 424);
    EXPECT_GT(pixelsOtherThan(picture, {150, 430, 490, 494}, bar), 5 * 400);
    const kit::AlphaColor background = kit::MakeColor(18, 22, 34);
    EXPECT_GT(pixelsOtherThan(picture, {690, 380, 1010, 540}, background), 2 * 1000);
}
