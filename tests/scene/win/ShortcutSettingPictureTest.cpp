// The shortcut source's setting window on the real Windows backend, filled from a shortcut with
// an icon; its picture stays in test-output/shortcut-setting.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/uKdShortcutData.h"
#include "scene/win/MachineSystem.h"
#include "shared/KConfigIni.h"
#include "tests/scene/win/SettingWindowFixture.h"

#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/win32/Program.h"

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
    SettingWindowFixture::PictureTheme theme(*program);
    ASSERT_TRUE(theme.AddPicture("notes.png", Tile()));

    SettingWindowFixture::SettingWindowRuntime settingWindows(*program);
    settingWindows.runtime().system = &scene::win::MachineSystem();
    {
        uKdShortcutData::TkdShortcutData source(settingWindows.runtime(), nullptr);
        source.SetName("notes");
        source.SetTitle("Notes");
        source.SetPath("NotePad");
        source.SetParam("C:\\Users\\Public\\todo.txt");
        source.SetIcon("notes.png");
        source.InitFinished();
        kit::Form* const shown = SettingWindowFixture::ShowSettingWindow(*program, source);
        ASSERT_NE(shown, nullptr);
        kit::Form& form = *shown;

        const HWND window = reinterpret_cast<HWND>(source.FrmSetting()->hd());
        EXPECT_EQ(FindWindowW(L"FMTFrmMeasureShowSetting", nullptr), window);
        ASSERT_NO_FATAL_FAILURE(SettingWindowFixture::SaveScreenPicture(form, "test-output/shortcut-setting.png"));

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
}

} // namespace
