// The designer's main window made real in this process, with the renderer stand-in as its
// renderer: shown maximised over the work area, and a burst of field edits reaches the embedded
// renderer as commands, in the order made.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "designer/DesignerCommands.h"
#include "designer/win/TessaryShellWin.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "tests/designer/win/WindowTree.h"
#include "tests/shared/win/RecorderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using RecorderFixture::Event;
using RecorderFixture::RecorderFolder;

constexpr int kWaitMs = 15000;

TEST(TessaryShell, ABurstOfEditsReachesTheEmbeddedRendererInOrder) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    RecorderFolder folder;
    wchar_t source[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\quellon\\Quellon.exe", MAX_PATH, source, nullptr);
    const std::string quellon = folder / "Quellon\\Quellon.exe";
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(quellon)).parent_path());
    ASSERT_TRUE(CopyFileW(source, Win::toWide(quellon).c_str(), FALSE));
    const std::string project = folder / "Themes\\Blue Sea\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "a.jpg", "a"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "b.jpg", "b"));
    KSettingIni::Initsetting(folder / "settings.ini");
    // KPath::AppPath is process-wide; its value is kept here and put back at the end so later
    // tests in this process see the original folder.
    const std::string appPath = KPath::AppPath;
    KPath::AppPath = folder.path() + "\\"; // where the designer looks for its renderer

    auto shell = DesignerWin::TessaryShell::create(*program, {folder / "Themes", ""});
    ASSERT_TRUE(shell);
    shell->open(project);
    const HWND main = reinterpret_cast<HWND>(shell->form().form().window().handle());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(main, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    // The restored (normal) rectangle is compared, not the maximised one, so the window also
    // covers the work area after the user restores it.
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left,
              workArea.right - workArea.left)
        << "restored, the window covers the work area";
    EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top,
              workArea.bottom - workArea.top);
    const auto args =
        RecorderFixture::WaitForEvents({folder / "Quellon\\fixture-log"}, Event("args"), 1, kWaitMs);
    ASSERT_EQ(args.size(), 1u);
    const DWORD renderer = args[0].value("pid", 0u);
    // yieldUntil keeps dispatching this thread's messages while it tests whether any window of the
    // renderer's process has appeared under the main window.
    ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return HasDescendantOf(main, renderer); }, kWaitMs));
    // Pumping 200 ms lets the host's own command reach the log before the count below, so it is
    // not mistaken for one of the edits.
    program->dispatcher().waitPumping(200); // the host's own "updateScreenSize" goes first

    auto* src = static_cast<kit::Edit*>(shell->form().form().root().findDescendant("edSrc"));
    ASSERT_TRUE(src);
    // With a count and timeout of 0 this only counts the copydata lines logged so far; the edits'
    // commands are expected from index before onwards.
    const std::size_t before =
        RecorderFixture::WaitForEvents({folder / "Quellon\\fixture-log"}, Event("copydata", renderer), 0, 0)
            .size();
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // Odd i gives "a.jpg" and even i gives "b.jpg" (0 → b, 1 → a, 2 → b), so each edit changes
        // the text and should produce a command.
        const std::string file = i % 2 ? "a.jpg" : "b.jpg";
        src->setText(file);
        expected.push_back(DesignerCommands::BackgroundSrc(project + file));
    }
    const auto lines = RecorderFixture::WaitForEvents(
        {folder / "Quellon\\fixture-log"}, Event("copydata", renderer), before + expected.size(), kWaitMs);
    std::vector<std::string> received;
    for (std::size_t i = before; i < lines.size(); ++i)
        received.push_back(lines[i].value("text", ""));
    EXPECT_EQ(received, expected);

    shell.reset(); // ends the renderer
    const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, renderer));
    // A null handle means the process was already gone and counts as ended.
    EXPECT_TRUE(!process || WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0);
    KPath::AppPath = appPath;
}

} // namespace
