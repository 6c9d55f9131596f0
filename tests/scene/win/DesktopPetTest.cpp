// A desktop pet in the scene host talks to the desktop-pet program (its stand-in, Brenmor): the
// test double-clicks the pet on the screen and reads what the program received.
#include <windows.h>

#include "base/win/GdiplusSession.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"
#include "shared/kStrings.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace scenetest;
using RecorderFixture::Json;

// The pet's frames are 32 x 32 and the skin zooms them by 1.5 (written with a comma).
constexpr int kFrame = 32;
constexpr int kFrames = 4;
constexpr int kPet = 48;
// The pen: a layer of the pet's size that keeps it in place, in which it swims back and forth,
// each step at most its speed (up to 7 pixels) past the pen's edge before it turns.
constexpr int kPenX = 60;
constexpr int kPenY = 30;

bool writeSkin(const std::string& folder) {
    kit::Bitmap strip(kFrame * kFrames, kFrame);
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame * kFrames; ++x)
            strip.setStraightPixel(x, y, kit::MakeColor(200, 60 * (x / kFrame), 40));
    const kit::EncodedImage png = kit::win32::GdiplusCodec().encode(strip, kit::ImageFormat::Png, 100);
    return png.bytes &&
           FileIO::WriteBytesAtomic(
               folder + "\\right.png",
               std::string_view(reinterpret_cast<const char*>(png.bytes->data()), png.bytes->size())) &&
           FileIO::WriteBytesAtomic(folder + "\\skin.ini",
                                    "[skin]\r\nFrameCount=4\r\ninterval=100\r\nzoom=1,5\r\nmoveStyle=1\r\n");
}

// The pet's skin is named in its settings and lies in the scene's "Skins" folder.
std::string petScene(const std::string& skinName, const std::string& onDblClicked) {
    const Json sprite = {{"type", "Sprite"}, {"name", "t_cat"}, {"KeepInRange", true}, {"onDblClicked", onDblClicked}};
    const Json pen = {{"type", "Layer"},
                      {"name", "pen"},
                      {"x", kPenX},
                      {"y", kPenY},
                      {"Width", kPet},
                      {"Height", kPet},
                      {"children", {sprite}}};
    return Json{{"width", 200},
                {"height", 120},
                {"background", "0,0,0,255"},
                {"settings", {{"t_cat", {{"folder", skinName}}}}},
                {"children", {pen}}}
        .dump();
}

// Two quick presses of the left button at the screen point.
void doubleClickAt(POINT p) {
    SetCursorPos(p.x, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    INPUT inputs[4] = {};
    const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                            MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = flags[i];
    }
    SendInput(4, inputs, sizeof(INPUT));
}

// Brenmor running, the scene host showing a pet named t_cat that does onDblClicked, and the pet
// double-clicked once the scene shows.
class DesktopPetTest : public ::testing::Test {
protected:
    void doubleClickPet(const std::string& onDblClicked) {
        const std::string brenmorExe =
            folder.placeBuilt("fixtures\\brenmor\\Brenmor.exe", "Brenmor\\Brenmor.exe");
        ASSERT_FALSE(brenmorExe.empty());
        brenmor = std::make_unique<RecorderFixture::RecorderProcess>(brenmorExe);
        ASSERT_EQ(brenmor->waitForCount("window", 2).size(), 2u) << "Brenmor made no windows";
        EXPECT_TRUE(brenmor->events("conflict").empty());

        const std::string skin = folder / "Skins/cat";
        FileIO::CreateDirectoryTree(skin);
        {
            const Win::GdiplusSession gdiplus;
            ASSERT_TRUE(writeSkin(skin));
        }
        const std::string scene = folder / "pet.json";
        ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, petScene("cat", onDblClicked)));
        host = startHost(quotedArg(scene), folder / "output.txt");
        ASSERT_TRUE(host);
        hostWindow = waitForWindow(host->id);
        ASSERT_TRUE(hostWindow) << FileIO::ReadBytes(folder / "output.txt").value_or("");
        SetForegroundWindow(hostWindow);
        POINT middle{kPenX + kPet / 2, kPenY + kPet / 2};
        ClientToScreen(hostWindow, &middle);
        doubleClickAt(middle);
    }

    // Closing the scene's window ends the host; one that never showed its window is ended.
    void TearDown() override {
        if (host && hostWindow) {
            PostMessageW(hostWindow, WM_CLOSE, 0, 0);
            EXPECT_EQ(waitForExit(*host), std::optional<DWORD>(0));
        } else if (host) {
            TerminateProcess(host->process.get(), 1);
            WaitForSingleObject(host->process.get(), 5000);
        }
    }

    // The first WM_COPYDATA Brenmor received with this command, within 10 s.
    std::optional<Json> received(const std::string& cmd) const {
        return folder.waitFor(
            [&cmd](const Json& e) { return e.value("ev", "") == "copydata" && e.value("cmd", "") == cmd; });
    }

    RecorderFixture::RecorderFolder folder;
    std::unique_ptr<RecorderFixture::RecorderProcess> brenmor;
    std::optional<HostRun> host;
    HWND hostWindow = nullptr;
};

TEST_F(DesktopPetTest, ADoubleClickAsksThePetProgramForTheSkinOptions) {
    doubleClickPet("Config");
    const std::optional<Json> options = received("skinoption");
    ASSERT_TRUE(options) << "no skinoption reached Brenmor; the host said: "
                         << FileIO::ReadBytes(folder / "output.txt").value_or("");
    EXPECT_EQ(options->value("to", ""), "TfrmBRMMain");
    EXPECT_EQ(options->value("text", ""), "skinoption:cat");
}

// The pet asks for its leaving animation with its bounds in the pen, fades out, and says goodbye
// under its short name at least 100 ms later.
TEST_F(DesktopPetTest, ClosingThePetPlaysItsLeavingAnimationAndSaysGoodbye) {
    doubleClickPet("Close Sprite");
    const std::optional<Json> leave = received("play_remove_ani");
    const std::optional<Json> goodbye = received("close");
    ASSERT_TRUE(leave && goodbye) << FileIO::ReadBytes(folder / "output.txt").value_or("");
    EXPECT_EQ(leave->value("to", ""), "FMTFrmBRM");
    EXPECT_EQ(goodbye->value("to", ""), "FMTFrmBRM");
    EXPECT_EQ(goodbye->value("text", ""), "close:cat");
    EXPECT_GE(goodbye->value("t", 0) - leave->value("t", 0), 100);

    const kit::RectF bounds = kStrings::kstrtoRectF(leave->value("param", ""));
    EXPECT_EQ(bounds.width(), kPet) << leave->value("param", "");
    EXPECT_EQ(bounds.height(), kPet) << leave->value("param", "");
    EXPECT_GE(bounds.left, -7) << leave->value("param", "");
    EXPECT_LE(bounds.left, 7) << leave->value("param", "");
}

} // namespace
