// The senders of the monitor table against recorder windows standing in for hosts and renderers.
#include "tests/shared/win/RecorderFixture.h"
#include "shared/uLib.h"
#include "shared/win/KSystem.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using RecorderFixture::Json;
using RecorderFixture::RecorderFolder;
using RecorderFixture::RecorderProcess;
using namespace std::chrono_literals;

// Casts a window handle to the monitor table's id type.
uLib::WindowId Id(HWND window) {
    return reinterpret_cast<uLib::WindowId>(window);
}

// Gives each event's "text" field, or "" where an event has none.
std::vector<std::string> Texts(const std::vector<Json>& events) {
    std::vector<std::string> texts;
    for (const auto& event : events)
        texts.push_back(event.value("text", ""));
    return texts;
}

// Gives every test an empty monitor table and puts the engine's back afterwards.
class uLibWinTest : public ::testing::Test {
protected:
    // Each test starts with an empty global table, and the destructor restores the saved copy so
    // that no test leaves entries for the next one.
    uLibWinTest() : m_saved(uCfg::MonitorThemeArray) { uCfg::MonitorThemeArray = {}; }
    ~uLibWinTest() override { uCfg::MonitorThemeArray = m_saved; }

    // Indexes the global table directly; callers pass only indexes that exist.
    uCfg::TMonitorThemeData& record(int index) {
        return uCfg::MonitorThemeArray[static_cast<std::size_t>(index)];
    }

    RecorderFolder m_folder;

private:
    decltype(uCfg::MonitorThemeArray) m_saved;
};

TEST_F(uLibWinTest, CommandsReachEachRendererOnceAndInOrder) {
    RecorderProcess first(m_folder.place("First.exe"));
    RecorderProcess second(m_folder.place("Second.exe"));
    RecorderProcess background(m_folder.place("Background.exe"));
    // Record 0 has only a renderer, record 1 is a video with a background renderer, and record 2
    // is "xmv" with a background handle but no renderer.
    record(0).handle = Id(first.waitWindow());
    record(1).handle = Id(second.waitWindow());
    record(1).kind = "video";
    record(1).backgroundHandle = Id(background.waitWindow());
    record(2).kind = "xmv";
    record(2).backgroundHandle = Id(background.waitWindow());
    ASSERT_TRUE(record(0).handle && record(1).handle && record(1).backgroundHandle);

    uLib::SendCmdToAllCore("save");
    uLib::SendCmdToCore(9, "one"); // no such monitor: record 0
    uLib::SendCmdToCoreByHandle(record(0).handle, "two");
    uLib::SendCmdToCoreByHandle(0, "nowhere");
    uLib::SendCmdToAllBgCore("bg");

    // The first renderer receives the broadcast, the fallback for the unknown monitor and its own
    // command, in that order; "nowhere" with handle 0 reaches no one.
    EXPECT_EQ(Texts(first.waitForCount("copydata", 3)), (std::vector<std::string>{"save", "one", "two"}));
    EXPECT_EQ(Texts(second.waitForCount("copydata", 1)), std::vector<std::string>{"save"});
    // Only the video record's background renderer; the "xmv" record has none.
    EXPECT_EQ(Texts(background.waitForCount("copydata", 1)), std::vector<std::string>{"bg"});
    // The waits stop at the expected counts, so the test waits 200 ms and counts again to catch
    // duplicate or late messages.
    Sleep(200);
    EXPECT_EQ(first.events("copydata").size(), 3u);
    EXPECT_EQ(second.events("copydata").size(), 1u);
    EXPECT_EQ(background.events("copydata").size(), 1u);
}

TEST_F(uLibWinTest, HidingDoesNotWaitForASuspendedRendererOrASlowHost) {
    // The host answers only after 4000 ms.
    RecorderProcess host(m_folder.place("Varnet.exe", {{"ownClass", "TFrmVarnet"}, {"replyDelayMs", 4000}}));
    RecorderProcess renderer(m_folder.place("Quellon.exe", {{"ownClass", "UnityWndClass"}}));
    const HWND rendererWindow = renderer.waitWindow();
    record(0).varnetHandle = Id(host.waitWindow());
    record(0).handle = Id(rendererWindow);
    ASSERT_TRUE(record(0).varnetHandle && rendererWindow);
    ShowWindow(rendererWindow, SW_SHOWNA);
    ASSERT_TRUE(IsWindowVisible(rendererWindow));

    // While suspended, the renderer cannot handle any message sent to its window.
    ASSERT_TRUE(Win::KSystem::DoSuspendProcess(renderer.pid()));
    const auto began = std::chrono::steady_clock::now();
    uLib::HideAllVarnet();
    // The bound is 2500 ms, below the host's 4000 ms reply delay, so waiting for either the host
    // or the suspended renderer fails the test.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2500ms);
    const auto hide = host.waitFor("copydata");
    ASSERT_TRUE(hide);
    EXPECT_EQ((*hide)["text"], "hide");

    // The renderer hides once it runs again.
    ASSERT_TRUE(Win::KSystem::DoResumeProcess(renderer.pid()));
    // Polls for up to 100 × 20 ms = 2 s for the resumed renderer to hide its window.
    for (int i = 0; i < 100 && IsWindowVisible(rendererWindow); ++i)
        Sleep(20);
    EXPECT_FALSE(IsWindowVisible(rendererWindow));
}

TEST_F(uLibWinTest, CloseAllQuellonEndsEveryRenderer) {
    RecorderProcess first(m_folder.place("Quellon.exe"));
    RecorderProcess second(m_folder.place("Other.exe"));
    record(0).handle = Id(first.waitWindow());
    // This renderer runs under a different file name and sits at another record, yet it must end
    // as well.
    record(3).handle = Id(second.waitWindow());
    uLib::CloseAllQuellon();
    EXPECT_TRUE(first.waitExit());
    EXPECT_TRUE(second.waitExit());
}

} // namespace
