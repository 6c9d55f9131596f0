// The Workshop submission in the whole program: F8 on a theme of the manager's list while Steam
// runs opens the submission window over the manager, and its Submit starts the submit helper
// stand-in on the window with a description file the helper reads; Cancel frees the window, and
// so does closing the manager.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "tests/engine/win/ManagerInput.h"
#include "base/win/DibSurface.h"
#include "base/win/GdiplusSession.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;

constexpr wchar_t kSubmitClass[] = L"FMTFrmSubmitWS";

// The process's visible window of that caption and the submission window's class.
HWND FindSubmitWindow(DWORD pid, const std::wstring& caption) {
    for (HWND w = FindWindowW(kSubmitClass, caption.c_str()); w;
         w = FindWindowExW(nullptr, w, kSubmitClass, caption.c_str())) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

// A picture for the preview (GDI+ reads a PNG whatever its name).
void WritePreview(const std::string& file) {
    const Win::GdiplusSession gdiplus;
    Win::DibSurface picture(320, 180);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.pixel(x, y) = 0x00204080 + static_cast<std::uint32_t>(y / 2);
    picture.savePng(file);
}


Match HelperEvent(std::string_view ev) {
    return [ev = std::string(ev)](const Json& e) {
        return e.value("fx", "") == "Halvick" && e.value("ev", "") == ev;
    };
}

class SubmitTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Selects the card and presses F8 until the submission window shows: the first presses may
    // come before the list is built or Steam is up.
    HWND submitCard(HWND manager, int index, const std::wstring& caption) {
        HWND submit = nullptr;
        for (int attempt = 0; attempt < 30 && !submit; ++attempt) {
            Click(manager, CardPoint(manager, index));
            PressKey(manager, VK_F8);
            WaitUntil([&] { return (submit = FindSubmitWindow(engine->pid(), caption)) != nullptr; }, 500);
        }
        return submit;
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(SubmitTest, F8OpensTheWindowOverTheManagerAndSubmitStartsTheHelperWithTheDescription) {
    install.addSteam(0);
    const std::string sea = install.addTheme("Sea");
    FileIO::WriteBytesAtomic(sea + "theme.json", "\xEF\xBB\xBF" + Json{{"information",
                                                                        {{"name", "Sea"},
                                                                         {"author", "Ann"},
                                                                         {"genre", "Others"},
                                                                         {"tag", "Nature,Rain"},
                                                                         {"description", "Waves"},
                                                                         {"width", 1920},
                                                                         {"height", 1080}}}}
                                                                      .dump(2));
    WritePreview(sea + "preview.jpg");
    Age(install.themesPath() + "Default\\", 1); // Sea comes first
    engine = std::make_unique<EngineProcess>(install);
    const HWND manager = WaitManagerWindow(engine->pid(), true);
    ASSERT_TRUE(manager);

    const HWND submit = submitCard(manager, 0, L"Submit to WorkShop - Sea");
    ASSERT_TRUE(submit) << "no submission window for Sea";
    EXPECT_EQ(GetWindow(submit, GW_OWNER), manager);
    std::this_thread::sleep_for(300ms); // the memo's own window paints after the form
    KeepPicture(submit, "submit-window.png");

    PressKey(submit, VK_F8);
    const auto starts = install.waitForHelper(HelperEvent("start"));
    ASSERT_EQ(starts.size(), 1u) << "the submit helper was not started";
    EXPECT_EQ(starts[0]["target"]["hwnd"], Number(submit));
    EXPECT_EQ(starts[0]["target"]["class"], "FMTFrmSubmitWS");
    EXPECT_EQ(starts[0]["si"]["wShowWindow"], SW_SHOWNORMAL);

    const Json description = install.waitForHelper(HelperEvent("description")).at(0);
    EXPECT_EQ(description["bom"], true);
    ASSERT_EQ(description["parse_ok"], true);
    EXPECT_EQ(description["keys"], Json({"name", "path", "preview", "description", "tag"}));
    const std::string path = sea.substr(0, sea.size() - 1);
    EXPECT_EQ(description["object"], Json({{"name", "Sea"},
                                           {"path", path},
                                           {"preview", sea + "preview.jpg"},
                                           {"description", "Waves"},
                                           {"tag", "LiveWallpaper,Others,Nature,Rain"}}));
    for (const auto& [check, passed] : description["checks"].items())
        EXPECT_TRUE(passed.get<bool>()) << check;
    EXPECT_TRUE(WaitUntil([] { return ProcessesNamed(L"Halvick.exe").empty(); })) << "the helper did not end";
    EXPECT_TRUE(FileIO::FileExists(description.value("file", ""))) << "the file is left for the helper";
    std::filesystem::remove(Win::toWide(description.value("file", "")));

    PressKey(submit, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(submit); })) << "Cancel did not free the window";
    EXPECT_TRUE(IsWindowVisible(manager));

    // The manager owns its submission windows: closing it takes an open one along.
    const HWND again = submitCard(manager, 0, L"Submit to WorkShop - Sea");
    ASSERT_TRUE(again);
    PostMessageW(manager, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(again) && !IsWindow(manager); }));
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(engine->waitMainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer))
        << "the engine stopped answering";
}

} // namespace
