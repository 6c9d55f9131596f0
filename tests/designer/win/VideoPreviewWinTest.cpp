// The designer's video preview form on the system's player. Wine's MCI here has no video
// decoders, so the video never plays: the still is then the player's whole area.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "designer/win/PreviewWindowWin.h"
#include "designer/win/VideoPreviewWin.h"
#include "kit/widgets/Button.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class VideoPreviewWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = kit::win32::Program::create(kit::win32::Ole::Off);
        ASSERT_TRUE(m_program);
        m_owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_owner);
        m_video = m_folder / "sea.mp4";
        ASSERT_TRUE(FileIO::WriteBytesAtomic(m_video, "not a video"));
    }
    void TearDown() override { DestroyWindow(m_owner); }

    std::unique_ptr<kit::win32::Program> m_program;
    RecorderFixture::RecorderFolder m_folder;
    HWND m_owner = nullptr;
    std::string m_video;
};

TEST_F(VideoPreviewWinTest, DoneStoresThePlayersAreaAsTheVideosStill) {
    DesignerWin::TFrmVideoPreview frm(*m_program, m_owner, m_video);
    wchar_t windowClass[64] = {};
    GetClassNameW(reinterpret_cast<HWND>(frm.form().window().handle()), windowClass, 64);
    EXPECT_EQ(Win::fromWide(windowClass), "FMTFrmVideoPreview");
    EXPECT_TRUE(frm.top.btPlay->isVisible());
    EXPECT_FALSE(frm.FormShow());

    // The player takes the work area below the 52-high top panel.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT player{};
    GetWindowRect(frm.wmpWindow(), &player);
    EXPECT_EQ(player.left, work.left);
    EXPECT_EQ(player.top, work.top + 52);
    EXPECT_EQ(player.right, work.right);
    EXPECT_EQ(player.bottom, work.bottom);

    frm.top.btDone->activate();
    EXPECT_EQ(frm.savedFn, m_video + ".jpg");
    const auto bytes = FileIO::ReadBytes(frm.savedFn);
    ASSERT_TRUE(bytes);
    const auto still = m_program->codec().decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(still.bitmap) << still.error;
    EXPECT_EQ(still.bitmap->width(), player.right - player.left);
    EXPECT_EQ(still.bitmap->height(), player.bottom - player.top);
}

// Escape, from a timer of the modal loop, is "Cancel": nothing is stored and the owner works
// again. A preview Escape did not close is closed, so the test ends either way.
struct EscapeKey {
    static inline int ticks = 0;
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        const HWND preview = FindWindowW(L"FMTFrmVideoPreview", nullptr);
        ++ticks;
        if (ticks == 3 && preview) {
            PostMessageW(preview, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(preview, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        } else if (ticks > 30 || (ticks > 3 && !preview)) {
            KillTimer(nullptr, id);
            if (preview)
                PostMessageW(preview, WM_CLOSE, 0, 0);
        }
    }
};

TEST_F(VideoPreviewWinTest, CancelStoresNothing) {
    SetTimer(nullptr, 0, 100, &EscapeKey::tick);
    const DesignerWin::PreviewPlace place{reinterpret_cast<std::uintptr_t>(m_owner), m_folder / "",
                                          m_folder / ""};
    EXPECT_FALSE(DesignerWin::RunVideoPreview(*m_program, place, m_video));
    EXPECT_LE(EscapeKey::ticks, 30) << "Escape did not close the preview";
    EXPECT_FALSE(FileIO::FileExists(m_video + ".jpg"));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_FALSE(FindWindowW(L"FMTFrmVideoPreview", nullptr));
}

} // namespace
