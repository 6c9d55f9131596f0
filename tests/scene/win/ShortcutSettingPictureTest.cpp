// The shortcut source's setting window on the real Windows backend, filled from a shortcut with
// an icon; its picture stays in test-output/shortcut-setting.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/uKdShortcutData.h"
#include "scene/win/MachineSystem.h"
#include "scene/win/SettingWindowPlacement.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "shared/uKdSimpleImage.h"
#include "tests/shared/TempFolder.h"

#include "kit/anim/AnimationDriver.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A rounded square with a gradient, for the icon picker's preview.
kit::Bitmap Tile() {
    kit::Bitmap bitmap(64, 64);
    for (int y = 4; y < 60; ++y)
        for (int x = 4; x < 60; ++x)
            bitmap.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(40 + 3 * y), 150,
                                                         static_cast<std::uint8_t>(90 + 2 * x)));
    return bitmap;
}

TEST(ShortcutSettingPicture, TheShortcutsWindowFilledFromItsSource) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    uKdSimpleImage::SetProgramImageCodec(&program->codec());
    TempFolder theme;
    const std::string savedRoot = KPath::curRootPath;
    KPath::curRootPath = theme.path() + "\\";
    const auto png = program->codec().encode(Tile(), kit::ImageFormat::Png, 100);
    ASSERT_TRUE(png.bytes);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(theme / "notes.png", std::string(png.bytes->begin(), png.bytes->end())));
    KConfigIni::Initconfig(theme / "config.ini");

    kit::AnimationDriver animations(program->timers(), program->clock());
    scene::SceneRuntimeOwner owner(program->clock(), program->timers(), program->dispatcher(), animations);
    scene::win::FormWindowSettingPlacement placement;
    const uKdDataSource::SettingWindowServices services{program->services(), program->dialogs(), placement};
    owner.runtime().settingWindows = &services;
    owner.runtime().system = &scene::win::MachineSystem();
    {
        uKdShortcutData::TkdShortcutData source(owner.runtime(), nullptr);
        source.SetName("notes");
        source.SetTitle("Notes");
        source.SetPath("NotePad");
        source.SetParam("C:\\Users\\Public\\todo.txt");
        source.SetIcon("notes.png");
        source.InitFinished();
        ASSERT_TRUE(source.Cmd("ShowSetting"));
        ASSERT_NE(source.FrmSetting(), nullptr);
        kit::Form& form = source.FrmSetting()->form();
        program->dispatcher().waitPumping(400);
        kit::win32::FormWindow::of(form).paintNow();

        const HWND window = reinterpret_cast<HWND>(source.FrmSetting()->hd());
        EXPECT_EQ(FindWindowW(L"FMTFrmMeasureShowSetting", nullptr), window);
        const kit::Rect client = form.clientRect();
        Win::DibSurface shot(client.width(), client.height());
        ASSERT_TRUE(shot.captureScreen(client.left, client.top));
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(shot.savePng("test-output/shortcut-setting.png"));

        auto* page = dynamic_cast<uKdShortcutData::TFmSettingPageShortcut*>(source.FrmSetting()->Page());
        ASSERT_NE(page, nullptr);
        page->edtTitle->setText("Todo");
        dynamic_cast<kit::Button&>(*form.root().findDescendant("btOK")).activate();
        program->dispatcher().waitPumping(200);
        EXPECT_EQ(source.FrmSetting(), nullptr);
        EXPECT_EQ(source.GetLabel("Title"), "Todo");
        EXPECT_EQ(KConfigIni::getConfigSec("notes"),
                  "enabled=1\r\nPath=NotePad\r\nTitle=Todo\r\nIcon=notes.png\r\nParam=C:\\Users\\Public\\todo.txt\r\n");
    }
    KConfigIni::Closeconfig();
    KPath::curRootPath = savedRoot;
    uKdSimpleImage::SetProgramImageCodec(nullptr);
}

} // namespace
