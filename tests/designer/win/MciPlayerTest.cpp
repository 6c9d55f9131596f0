// The video preview's player on the system's MCI. (Wine's MCI here has no video decoders, so only
// what happens to a file that does not play is checked; the session's logic runs on a stand-in.)
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/win/MciPlayer.h"
#include "shared/FileIO.h"
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MciPlayerTest, AFileThatIsNoVideoOpensNothing) {
    const RecorderFixture::RecorderFolder folder;
    const std::string file = folder / "broken.mp4";
    FileIO::WriteBytesAtomic(file, "not a video");
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 320, 180, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window);
    {
        DesignerWin::MciPlayer player(window);
        EXPECT_FALSE(player.open(file));
        EXPECT_FALSE(player.playing());
        EXPECT_EQ(player.videoSize().width, 0);
        player.stop(); // nothing open: nothing to do
        EXPECT_FALSE(player.open(folder / "missing.mp4"));
    }
    DestroyWindow(window);
}

} // namespace
