// The scene host shows spectrum visualizers fed a known tone through the process's loopback
// capture (Win::KBass), one on a source of the scene and one on the shared source: the tone's band
// stands at the height its level gives and the others rest at their minimum. The picture stays in
// test-output/scene-visualizer.png for people to look at.
#include <windows.h>

#include "kit/win32/GdiplusCodec.h"
#include "base/win/GdiplusSession.h"
#include "base/win/WideText.h"
#include "shared/FileIO.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace scenetest;

// Two rows of 10 bars, 40 apart and 20 thick, 100 high; each bar stands on y = row + 90 (half its
// thickness above the row's bottom), its middle at x = 40 i + 10.
constexpr const char* kScene = R"({
  "width": 400, "height": 250, "background": "0,0,0,255",
  "children": [
    { "type": "Visualizer", "name": "own",
      "Width": 400, "Height": 100, "ItemCount": 10, "LineSize": 20, "DataSource": "sound" },
    { "type": "Visualizer", "name": "shared",
      "y": 120, "Width": 400, "Height": 100, "ItemCount": 10, "LineSize": 20 },
    { "type": "Text", "name": "level",
      "y": 224, "Width": 400, "Height": 24, "Text": "${sound.Percent6}",
                      "Color": "255,255,255,255" },
    { "type": "VisualizerData", "name": "sound" }
  ]
})";

const kit::AlphaColor kBar = kit::MakeColor(138, 218, 255);

// 1500 Hz at 48000 Hz is bin 64 of the 2048-point spectrum: the Hann window gives 0.1 there and
// 0.05 on either side, all in band 6 of 10 (bins 48 .. 101). Its level at the scale of 100.
int toneLevel() {
    const double sum = 0.1 + 0.05 + 0.05;
    return static_cast<int>(std::trunc(std::sqrt(sum / std::log10(101 - 47 + 10.0)) * 1.7 * 100 - 4));
}

// The height of the bar standing on baseY at x: how far up its colour reaches.
int barHeight(const kit::Bitmap& picture, int x, int baseY) {
    int top = baseY;
    while (top > 0 && picture.straightPixel(x, top - 1) == kBar)
        --top;
    return baseY - top;
}

// What the program printed for the bound property: the rest of its "bound" line.
std::string boundValue(const std::string& output, const std::string& property) {
    const std::string prefix = "bound " + property + " = ";
    const std::size_t at = output.find(prefix);
    if (at == std::string::npos)
        return "(not printed)";
    const std::size_t start = at + prefix.size();
    return output.substr(start, output.find_first_of("\r\n", start) - start);
}

} // namespace

TEST(VisualizerPictureTest, BarsOfAKnownToneStandAtItsBandsLevel) {
    TempFolder folder;
    const Win::GdiplusSession gdiplus;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", kScene));
    const ShownScene shown = showScene(folder / "scene.json", L"scene-visualizer.png", folder / "output.txt", "/tone 1500");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const int level = toneLevel();
    ASSERT_EQ(level, 52);
    EXPECT_EQ(boundValue(shown.output, "level.Text"), std::to_string(level)) << shown.output;

    const kit::Bitmap& picture = *shown.picture;
    for (const int row : {0, 120}) {
        const int baseY = row + 90;
        EXPECT_NEAR(barHeight(picture, 6 * 40 + 10, baseY), level, 1) << "the tone's band, row " << row;
        for (const int band : {0, 3, 5, 7, 9})
            EXPECT_EQ(barHeight(picture, band * 40 + 10, baseY), 1) << "band " << band << ", row " << row;
        EXPECT_EQ(picture.straightPixel(6 * 40 + 10, baseY - level - 3), kit::MakeColor(0, 0, 0));
    }
}

TEST(VisualizerPictureTest, AToneThatIsNoFrequencyIsRefused) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", kScene));
    for (const char* tones : {"0", "24000", "1500,", "abc", "1500;300"}) {
        const std::optional<DWORD> exitCode =
            runHost(quotedArg(folder / "scene.json") + " /tone " + tones, folder / "output.txt");
        EXPECT_EQ(exitCode, std::optional<DWORD>(2)) << tones;
    }
}
