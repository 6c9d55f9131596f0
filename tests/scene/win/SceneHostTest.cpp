// The scene host program, started as people start it: it shows a scene file on a window of the
// scene's size, saves its picture (kept in test-output/scene-host.png for people to look at), and
// refuses a bad scene file with its reason and no picture.
#include <windows.h>

#include "kit/win32/GdiplusCodec.h"
#include "base/win/GdiplusSession.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "shared/FileIO.h"
#include "tests/scene/elements/GifPictures.h"
#include "tests/scene/elements/GifWriter.h"
#include "tests/scene/host/PictureScene.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace scenetest;

// A scene of a given size and background; no element types are needed for it.
std::string sceneText(int width, int height, const std::string& background) {
    return R"({"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "background": ")" + background + R"("})";
}

// A picture for the scene's image elements: red on the left half, blue on the right.
bool writeTwoColourPicture(const std::string& path) {
    kit::Bitmap picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setStraightPixel(x, y, x < 32 ? kit::MakeColor(220, 40, 40) : kit::MakeColor(40, 80, 220));
    const kit::EncodedImage png = kit::win32::GdiplusCodec().encode(picture, kit::ImageFormat::Png, 100);
    return png.bytes && FileIO::WriteBytesAtomic(path, std::string_view(reinterpret_cast<const char*>(png.bytes->data()),
                                                                        png.bytes->size()));
}

// The picture the program saved; nothing when there is none or it does not decode.


TEST(SceneHostTest, TheSceneIsShownAndItsPictureSaved) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "pictures");
    const Win::GdiplusSession gdiplus;
    ASSERT_TRUE(writeTwoColourPicture(folder / "pictures/two.png"));
    const std::string scene = folder / "scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, kPictureScene));
    const ShownScene shown = showScene(scene, L"scene-host.png", folder / "output.txt");
    ASSERT_TRUE(shown.picture) << shown.failure;
    const kit::Bitmap& picture = *shown.picture;
    ASSERT_EQ(picture.width(), 800);
    ASSERT_EQ(picture.height(), 360);
    const kit::AlphaColor background = kit::MakeColor(24, 28, 40);
    EXPECT_EQ(picture.straightPixel(4, 4), background);
    EXPECT_EQ(picture.straightPixel(795, 220), background);
    // The picture stretched over the first image, found through the scene's folder.
    EXPECT_EQ(picture.straightPixel(24 + 48, 120), kit::MakeColor(220, 40, 40));
    EXPECT_EQ(picture.straightPixel(24 + 144, 120), kit::MakeColor(40, 80, 220));
    // The title's glyphs.
    EXPECT_GT(pixelsOtherThan(picture, {240, 24, 616, 88}, background), 200);
    // The tiles at half opacity, and the button on them at their opacity: its blue half over a
    // red tile is bluer than the tile alone just above the button.
    const kit::AlphaColor tile = picture.straightPixel(24 + 328, 240 + 8);
    EXPECT_NE(tile, background);
    EXPECT_NE(tile, kit::MakeColor(220, 40, 40));
    EXPECT_GT(kit::BlueOf(picture.straightPixel(24 + 328, 240 + 48)), kit::BlueOf(tile) + 40);
    // The bar filled to 70 %; the ring's arc from twelve o'clock; the pie's slice.
    EXPECT_EQ(picture.straightPixel(240 + 100, 178), kit::MakeColor(90, 200, 120));
    EXPECT_EQ(picture.straightPixel(240 + 220, 178), kit::MakeColor(60, 66, 84));
    EXPECT_EQ(picture.straightPixel(512 + 48, 136 + 4), kit::MakeColor(240, 180, 60));
    EXPECT_EQ(picture.straightPixel(512 + 36, 136 + 4), kit::MakeColor(60, 66, 84));
    EXPECT_GT(pixelsOtherThan(picture, {620, 136, 704, 220}, background), 3000);
    // The turned picture: its far (left) edge shorter than the layer, so the layer's top left
    // corner stays empty while its middle shows the picture.
    EXPECT_EQ(picture.straightPixel(640 + 2, 236 + 2), background);
    EXPECT_NE(picture.straightPixel(640 + 68, 236 + 52), background);
}

// The same scene exported as a web page, which stays in test-output/scene-web/ beside the scene's
// picture (the browser's picture of it is the native test's scene-web.png): every element in the
// page, nested as in the scene, and the picture copied beside the page.
TEST(SceneHostTest, TheSceneIsExportedAsAWebPage) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "pictures");
    const Win::GdiplusSession gdiplus;
    ASSERT_TRUE(writeTwoColourPicture(folder / "pictures/two.png"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", kPictureScene));
    std::filesystem::create_directories("test-output");
    const std::string page = fullPath(L"test-output\\scene-web");
    TempFolder::RemoveTree(std::filesystem::path(Win::toWide(page)));

    const std::optional<DWORD> exitCode =
        runHost(quotedArg(folder / "scene.json") + " /export " + quotedArg(page), folder / "output.txt");
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_EQ(exitCode, std::optional<DWORD>(0)) << output;
    EXPECT_NE(output.find("page " + page), std::string::npos) << output;
    EXPECT_EQ(output.find("picture "), std::string::npos) << output;

    const std::string html = FileIO::ReadBytes(page + "\\index.html").value_or("");
    const std::string css = FileIO::ReadBytes(page + "\\scene.css").value_or("");
    const auto at = [&html](const std::string& name) { return html.find("id=\"" + name + "\""); };
    for (const char* name : {"picture", "title", "subtitle", "bar", "ring", "pie", "tiles", "button", "turned",
                             "turnedPicture"}) {
        EXPECT_NE(at(name), std::string::npos) << name << " is not in the page:\n" << html;
        EXPECT_NE(css.find(std::string("#") + name + " {"), std::string::npos) << name << " has no style";
    }
    // The button inside the tiles: nothing closes the tiles' box before it.
    EXPECT_EQ(html.substr(at("tiles"), at("button") - at("tiles")).find("</div>"), std::string::npos) << html;
    EXPECT_NE(html.find(">Scene host</div>"), std::string::npos) << html;
    EXPECT_NE(css.find("url(\"pictures_two.png\")"), std::string::npos) << css;
    EXPECT_EQ(FileIO::ReadBytes(page + "\\pictures_two.png"), FileIO::ReadBytes(folder / "pictures/two.png"));
}

// An image's URL picture is fetched from the web and in the saved picture; one longer than a
// picture may be is refused, and the picture is saved as soon as both have ended.
TEST(SceneHostTest, AnImagesUrlPictureIsDownloadedWithinItsLimits) {
    ASSERT_TRUE(FakeServices::Reset());
    // The stand-in's picture is 4 x 4 pixels of one colour; the long one announces 40 MB.
    ASSERT_TRUE(FakeServices::AddRule("service", "/static/long.png", {{{"body", "x"}, {"size", 40 << 20}}}));
    TempFolder folder;
    const auto image = [](const char* name, int x, const char* path) {
        return FakeServices::Json{{"type", "Image"},
                                  {"name", name},
                                  {"x", x},
                                  {"Width", 64},
                                  {"Height", 64},
                                  {"WrapMode", 3},
                                  {"URL", FakeServices::Url("service", path)}};
    };
    const FakeServices::Json scene = {
        {"width", 160},
        {"height", 64},
        {"background", "0,0,0,255"},
        {"children", {image("remote", 0, "/static/pic.png"), image("long", 96, "/static/long.png")}}};
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", scene.dump()));
    const std::string picturePath = folder / "picture.png";

    const auto started = std::chrono::steady_clock::now();
    const std::optional<DWORD> exitCode =
        runHost(quotedArg(folder / "scene.json") + " /save " + quotedArg(picturePath), folder / "output.txt");
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_EQ(exitCode, std::optional<DWORD>(0)) << output;
    EXPECT_EQ(output.find("no picture for"), std::string::npos) << output;
    EXPECT_LT(took, std::chrono::seconds(10)) << "the picture waited for the longest wait";
    EXPECT_EQ(FakeServices::Requests("/static/pic.png").size(), 1u);
    EXPECT_EQ(FakeServices::Requests("/static/long.png").size(), 1u);

    const std::optional<kit::Bitmap> picture = savedPicture(picturePath);
    ASSERT_TRUE(picture) << output;
    EXPECT_EQ(picture->straightPixel(32, 32), kit::MakeColor(40, 120, 200));
    EXPECT_EQ(picture->straightPixel(96 + 32, 32), kit::MakeColor(0, 0, 0));
}

// A shortcut publishes its labels as it starts, target or none: the picture does not wait for it.
TEST(SceneHostTest, AShortcutWithoutATargetDoesNotHoldThePictureBack) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", R"({"width": 200, "height": 40, "children": [
        {"type": "Text", "name": "caption", "Width": 200, "Height": 40, "Text": "${launcher.Title}"},
        {"type": "Shortcut", "name": "launcher", "Title": "Notes"}]})"));

    const auto started = std::chrono::steady_clock::now();
    const std::optional<DWORD> exitCode =
        runHost(quotedArg(folder / "scene.json") + " /save " + quotedArg(folder / "picture.png"),
                folder / "output.txt");
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_EQ(exitCode, std::optional<DWORD>(0)) << output;
    EXPECT_EQ(output.find("no labels from"), std::string::npos) << output;
    EXPECT_NE(output.find("bound caption.Text = Notes"), std::string::npos) << output;
    EXPECT_LT(took, std::chrono::seconds(10)) << "the picture waited for the longest wait";
}

TEST(SceneHostTest, TheWindowTakesTheScenesSizeAndClosingItEndsTheProgram) {
    TempFolder folder;
    const std::string scene = folder / "small scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, sceneText(320, 200, "0,0,0,255")));
    std::optional<HostRun> run = startHost(quotedArg(scene), folder / "output.txt");
    ASSERT_TRUE(run);
    const HWND window = waitForWindow(run->id);
    ASSERT_TRUE(window) << "no scene window showed";
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 200);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    EXPECT_EQ(Win::fromWide(caption), "Scene host - small scene.json");

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*run), std::optional<DWORD>(0));
}

// A file named as a picture that is none shows nothing, is not read whole, and the output says why.
TEST(SceneHostTest, AnImageWhosePictureFileIsRefusedShowsNothingAndSaysWhy) {
    TempFolder folder;
    const std::string notAPicture = folder / "large.png";
    {
        std::ofstream out(std::filesystem::path(notAPicture), std::ios::binary);
        out << "no picture here";
    }
    std::filesystem::resize_file(std::filesystem::path(notAPicture), std::uintmax_t{1536} << 20);
    const std::string scene = folder / "scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, R"({"width": 100, "height": 100, "children": [
        { "type": "Image", "name": "photo", "Width": 100, "Height": 100, "Src": "large.png" }]})"));

    const std::optional<DWORD> exitCode =
        runHost(quotedArg(scene) + " /save " + quotedArg(folder / "picture.png"), folder / "output.txt");
    ASSERT_TRUE(exitCode);
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    EXPECT_EQ(*exitCode, 0u) << output;
    EXPECT_NE(output.find("the image photo shows no picture: "), std::string::npos) << output;
    EXPECT_NE(output.find("large.png: a file of 1610612736 bytes is larger than a picture file may be"),
              std::string::npos)
        << output;
    EXPECT_TRUE(FileIO::FileExists(folder / "picture.png"));
}

// A GIF refused for its size shows nothing and the output says why, as for a picture; a GIF that
// reads shows without a word.
TEST(SceneHostTest, AGifWhoseFileIsRefusedShowsNothingAndSaysWhy) {
    using namespace giftest;
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "huge.gif",
                                         GifWriter(9000, 9000, kColours).image(Letters(0, 0, "R")).trailer().bytes()));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "small.gif",
                                         GifWriter(2, 1, kColours).image(Letters(0, 0, "RG")).trailer().bytes()));
    const std::string scene = folder / "scene.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, R"({"width": 100, "height": 100, "children": [
        { "type": "GIF", "name": "huge", "Width": 50, "Height": 50, "Src": "huge.gif" },
        { "type": "GIF", "name": "small", "Width": 50, "Height": 50, "Src": "small.gif", "IsPlay": true }]})"));

    const std::optional<DWORD> exitCode =
        runHost(quotedArg(scene) + " /save " + quotedArg(folder / "picture.png"), folder / "output.txt");
    ASSERT_TRUE(exitCode);
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    EXPECT_EQ(*exitCode, 0u) << output;
    EXPECT_NE(output.find("the image huge shows no picture: "), std::string::npos) << output;
    EXPECT_NE(output.find("huge.gif: a GIF screen of 9000 x 9000 pixels is more than the 33177600 decoded at most"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("the image small"), std::string::npos) << output;
    EXPECT_TRUE(FileIO::FileExists(folder / "picture.png"));
}

TEST(SceneHostTest, ABadSceneFileIsRefusedWithItsReasonAndNoPicture) {
    TempFolder folder;
    const std::string picturePath = folder / "picture.png";
    const struct {
        std::string file;
        std::string text; // empty: the file is not there
        std::string reason;
    } cases[] = {
        {"broken.json", R"({"width": 100, "height": )", "is not JSON"},
        {"nested.json", R"({"width": 100, "height": 100, "children": [{"type": "Layer", "children": {}}]})",
         "\"children\" is not a list"},
        {"missing.json", "", "does not exist"},
        {"large.json", sceneText(16384, 16384, "0,0,0,255"), "more than the 33177600 a picture may have"},
    };
    for (const auto& c : cases) {
        const std::string scene = folder / c.file;
        if (!c.text.empty()) {
            ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, c.text));
        }
        const std::string outputFile = folder / (c.file + ".out");
        const std::optional<DWORD> exitCode =
            runHost(quotedArg(scene) + " /save " + quotedArg(picturePath), outputFile);
        ASSERT_TRUE(exitCode) << c.file;
        EXPECT_EQ(*exitCode, 1u) << c.file;
        const std::string output = FileIO::ReadBytes(outputFile).value_or("");
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.file << ": " << output;
        EXPECT_NE(output.find(c.file), std::string::npos) << "the message names the file: " << output;
        EXPECT_FALSE(FileIO::FileExists(picturePath)) << c.file;
    }
    EXPECT_EQ(runHost("", folder / "usage1.out"), std::optional<DWORD>(2));
    EXPECT_EQ(runHost(quotedArg(folder / "a.json") + " /save", folder / "usage2.out"), std::optional<DWORD>(2));
}

} // namespace
