// The mask painter on the real Windows backend, opened as a picture row opens it: a drag on the
// demo theme's background, Apply, and the picture it writes. Its picture stays in test-output/
// as mask-painter.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "base/win/WideText.h"
#include "designer/props/win/PropShellWin.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "shared/PictureFile.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/RecorderFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kWaitMs = 10000;
constexpr int kBarHeight = 36; // the painter's brush bar, dips (96 DPI under Wine here)
constexpr int kPenSize = 100;   // the painter's pen when it opens
constexpr int kPictureWidth = 1920; // the demo background
constexpr int kPictureHeight = 1080;

std::string WriteDemoTheme(const std::string& folder) {
    wchar_t demo[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\demo\\DemoTheme.exe", MAX_PATH, demo, nullptr);
    RecorderFixture::ChildProcess writer(Win::fromWide(demo), "\"" + folder + "\"");
    EXPECT_TRUE(writer.started());
    EXPECT_TRUE(writer.waitExit(kWaitMs)) << "the demo theme writer did not end";
    return folder + "\\background.jpg";
}

// Where a picture pixel is shown in the painter's client area (pixels): fitted below the bar.
struct PictureOnScreen {
    float left = 0;
    float top = 0;
    float scale = 1;

    explicit PictureOnScreen(HWND painter) {
        RECT client{};
        GetClientRect(painter, &client);
        const float width = static_cast<float>(client.right);
        const float height = static_cast<float>(client.bottom - kBarHeight);
        scale = std::min(width / kPictureWidth, height / kPictureHeight);
        left = (width - kPictureWidth * scale) / 2;
        top = kBarHeight + (height - kPictureHeight * scale) / 2;
    }
    LPARAM at(int x, int y) const {
        return MAKELPARAM(static_cast<int>(std::lround(left + (x + 0.5f) * scale)),
                          static_cast<int>(std::lround(top + (y + 0.5f) * scale)));
    }
};

float Distance(int x, int y, int cx, int cy) {
    return std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
}

TEST(MaskPainterWin, ADragOnTheDemoBackgroundAppliedWritesThePaintedArea) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder root;
    const std::string background = WriteDemoTheme(root.path());
    ASSERT_TRUE(FileIO::FileExists(background));

    kit::Form designer{program->services()};
    designer.setBounds({0, 0, 400, 300});
    designer.show();
    Tessary::PropShellWin shell{designer, {program->dialogs(), program->codec(), program->timers()}};
    const Tessary::PainterRequest request{background, root.path() + "\\cut.png", "cut.png"};
    std::optional<Tessary::PainterResult> generated;
    bool closed = false;
    auto painter = shell.ShowMaskPainter(
        request, [&](const Tessary::PainterResult& result) { generated = result; }, [&] { closed = true; });
    ASSERT_TRUE(painter);
    program->dispatcher().waitPumping(300);
    const HWND window = FindWindowW(L"FMTfrmGenImgFromBg", nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(GetWindow(window, GW_OWNER), reinterpret_cast<HWND>(designer.window().handle()));

    // A press at one point and a drag to a second, 300 pixels of the picture to the right.
    const PictureOnScreen shown(window);
    const POINT first{800, 500};
    const POINT second{1100, 500};
    PostMessageW(window, WM_MOUSEMOVE, 0, shown.at(first.x, first.y));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, shown.at(first.x, first.y));
    program->dispatcher().waitPumping(100);
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, shown.at(second.x, second.y));
    program->dispatcher().waitPumping(200);
    PostMessageW(window, WM_LBUTTONUP, 0, shown.at(second.x, second.y));
    program->dispatcher().waitPumping(200);

    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Win::DibSurface shot(client.right, client.bottom);
    ASSERT_TRUE(shot.captureScreen(origin.x, origin.y));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/mask-painter.png"));

    // Apply: the button left of Done at the bar's right end (72 wide, 6 apart).
    const LPARAM apply = MAKELPARAM(client.right - 6 - 72 - 6 - 36, kBarHeight / 2);
    PostMessageW(window, WM_MOUSEMOVE, 0, apply);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, apply);
    PostMessageW(window, WM_LBUTTONUP, 0, apply);
    ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return generated.has_value(); }, kWaitMs))
        << "Apply reported no picture";
    EXPECT_EQ(generated->fullPath, request.saveFile);

    const std::optional<kit::Bitmap> cut = PictureFile::LoadPicture(&program->codec(), request.saveFile);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->width(), kPictureWidth);
    ASSERT_EQ(cut->height(), kPictureHeight);
    // The two brush centres are kept whole; every kept pixel lies within a pen of one of them
    // (two pixels more for where the mouse's whole pixels fall); the reported position is the
    // top-left of the kept ones.
    for (const POINT centre : {first, second})
        EXPECT_GE(cut->premulPixel(centre.x, centre.y) >> 24, 240u) << centre.x;
    int left = kPictureWidth;
    int top = kPictureHeight;
    int strays = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            if ((cut->premulPixel(x, y) >> 24) == 0)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            if (Distance(x, y, first.x, first.y) > kPenSize + 2 && Distance(x, y, second.x, second.y) > kPenSize + 2)
                ++strays;
        }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(generated->posX, left);
    EXPECT_EQ(generated->posY, top);
    EXPECT_NEAR(left, first.x - kPenSize, 3);
    EXPECT_NEAR(top, first.y - kPenSize, 3);

    // Closing reports it once the form is out of its close; destroying the window then is safe.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program->dispatcher().yieldUntil([&] { return closed; }, kWaitMs));
    painter.reset();
    EXPECT_FALSE(IsWindow(window));
}

// The modal painter of the position rows: its result comes back only when it ends with Done.
TEST(MaskPainterWin, TheModalPainterAnswersWithThePictureOfDone) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder root;
    const std::string background = WriteDemoTheme(root.path());
    kit::Form designer{program->services()};
    designer.show();
    Tessary::PropShellWin shell{designer, {program->dialogs(), program->codec(), program->timers()}};
    const Tessary::PainterRequest request{background, root.path() + "\\cut.png", "cut.png"};

    // Run inside the modal loop: a press on the picture, then Done or the window's close.
    const auto user = [&](bool done) {
        program->dispatcher().post([done] {
            const HWND window = FindWindowW(L"FMTfrmGenImgFromBg", nullptr);
            const PictureOnScreen shown(window);
            PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, shown.at(400, 300));
            PostMessageW(window, WM_LBUTTONUP, 0, shown.at(400, 300));
            RECT client{};
            GetClientRect(window, &client);
            const LPARAM doneButton = MAKELPARAM(client.right - 6 - 36, kBarHeight / 2);
            if (done) {
                PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, doneButton);
                PostMessageW(window, WM_LBUTTONUP, 0, doneButton);
            } else {
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
        });
    };
    user(false);
    EXPECT_FALSE(shell.ShowMaskPainterModal(request));
    user(true);
    const std::optional<Tessary::PainterResult> result = shell.ShowMaskPainterModal(request);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fullPath, request.saveFile);
    EXPECT_NEAR(result->posX, 400 - kPenSize, 3);
    EXPECT_NEAR(result->posY, 300 - kPenSize, 3);
    EXPECT_TRUE(FileIO::FileExists(request.saveFile));
}

} // namespace
