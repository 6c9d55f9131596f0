// The designer's main window made on the real Windows backend with a project open: its picture
// stays in test-output/designer.png for people to look at. The renderer is not started here, so
// the design area is empty.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "designer/FrmTessary.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using DesignerStubs::NoActions;
using DesignerStubs::NoRenderer;

TEST(DesignerPicture, TheMainWindowWithAProjectOpen) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder root;
    const std::string project = root.path() + "\\Themes\\Blue Sea\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        project + "theme.json",
        R"({"information":{"name":"Blue Sea","author":"Ann","ver":"1.2","genre":"Landscape","tag":"sea, calm",)"
        R"("description":"Waves at dusk."},"background":{"kind":"Image","src":"sea.jpg"}})"));

    NoRenderer renderer;
    NoActions actions;
    Tessary::TFrmTessary frm(program->services(), program->dialogs(), renderer, actions,
                             {root.path() + "\\Themes", ""});
    kit::win32::attachNativeViews(frm.form());
    auto& window = kit::win32::FormWindow::of(frm.form());
    frm.form().setBounds({0, 0, 1100, 640});
    window.centreOnScreen();
    frm.LoadTheme(project);
    frm.form().show();
    program->dispatcher().waitPumping(500);
    window.paintNow();
    EXPECT_EQ(frm.ThemeTitle(), "Blue Sea");

    const kit::Rect client = frm.form().clientRect();
    Win::DibSurface shot(client.width(), client.height());
    ASSERT_TRUE(shot.captureScreen(client.left, client.top));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer.png"));
}

} // namespace
