// The new-theme dialog made on the real Windows backend, as the designer makes it, with two
// recent projects: its picture stays in test-output/designer-new-theme.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "designer/FrmCreateTheme.h"
#include "designer/RecentProjects.h"
#include "shared/FileIO.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The dialog is built the way the designer builds it, from a theme folder and a recent-projects
// file kept inside a temporary folder, and its finished look is captured from the screen.
TEST(NewThemePicture, TheDialogWithTwoRecentProjects) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder root;
    const std::string themes = root.path() + "\\Themes\\";
    const std::string recent = RecentProjects::RecentFile(root.path() + "\\Data");
    // Each of the two themes gets a theme.json whose information.name is the folder's name, and is
    // added to the recent file; that is where the expected count of 2 comes from.
    for (const char* name : {"Blue Sea", "Night City"}) {
        const std::string folder = themes + name + "\\";
        ASSERT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json",
                                             std::string("{\"information\":{\"name\":\"") + name + "\"}}"));
        ASSERT_TRUE(RecentProjects::AddRecentProject(recent, folder).written);
    }
    // This third folder has no theme.json and is never added, yet the recent count below is still
    // expected to be 2.
    ASSERT_TRUE(FileIO::CreateDirectoryTree(themes + "New Wallpaper"));

    Tessary::TFrmCreateTheme dialog(program->services(), program->dialogs(), {themes, recent, 1920, 1080});
    kit::win32::attachNativeViews(dialog.form());
    auto& window = kit::win32::FormWindow::of(dialog.form());
    window.centreOnScreen();
    dialog.FormShow();
    dialog.form().show();
    // Pumping for 500 ms lets the dialog's queued work and painting run before paintNow and the
    // capture.
    program->dispatcher().waitPumping(500);
    window.paintNow();
    EXPECT_EQ(dialog.recentFolders().size(), 2u);

    const kit::Rect client = dialog.form().clientRect();
    Win::DibSurface shot(client.width(), client.height());
    // The screen's pixels are read at the client's position, so the dialog must be showing and
    // painted there.
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer-new-theme.png"));
}

} // namespace
