// Mouse input on the desktop's icon area reaches the renderer: moves, presses and a double click,
// which with the option on also shows or hides the desktop icons.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;

void Press(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
    // The engine polls every 10 ms: each state must last a few rounds.
    std::this_thread::sleep_for(60ms);
}

void Click() {
    Press(MOUSEEVENTF_LEFTDOWN);
    Press(MOUSEEVENTF_LEFTUP);
}

TEST(MouseForwardingTest, ADoubleClickOnTheIconsReachesTheRendererAndHidesTheIcons) {
    const auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    ASSERT_TRUE(shell);
    EngineInstall install;
    install.writeSettings("[Root]\r\nisFirstRun=0\r\nisDblClickDesktopShowHideIcons=1\r\n"
                          "[Monitors]\r\nMonitor0=Default\r\n");
    auto engine = std::make_unique<EngineProcess>(install);
    const auto parented = install.waitForRenderer(RendererEvent("parent"));
    ASSERT_EQ(parented.size(), 1u);
    const DWORD renderer = parented[0].value("pid", 0u);
    ASSERT_TRUE(IsWindowVisible(shell->folderView()));

    SetCursorPos(300, 300);
    std::this_thread::sleep_for(100ms);
    Click();
    Click();
    SetCursorPos(310, 305);
    std::this_thread::sleep_for(100ms);

    const auto mouse = install.waitForRenderer(RendererEventOf("mouse", renderer), 6);
    std::vector<std::string> kinds;
    for (const auto& e : mouse)
        if (e.value("msg", "") != "move")
            kinds.push_back(e.value("msg", ""));
    EXPECT_EQ(kinds, (std::vector<std::string>{"ldown", "lup", "ldown", "lup", "ldbl"}));
    for (const auto& e : mouse) {
        if (e.value("msg", "") == "ldbl") {
            EXPECT_EQ(e.value("x", 0), 300); // screen coordinates
            EXPECT_EQ(e.value("wParam", 0), MK_LBUTTON);
        }
    }
    EXPECT_FALSE(IsWindowVisible(shell->folderView()));
    engine.reset();
    EndStrays();
}

} // namespace
