// A data source's setting window on the real Windows backend: a small source whose page holds an
// interval and an icon picker. Its picture stays in test-output/setting-window.png for people to
// look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/FmTempImg.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KConfigIni.h"
#include "tests/scene/win/SettingWindowFixture.h"

#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/win32/Program.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using uKdDataSource::TFmSettingPageBase;
using uKdDataSource::TkdDataSource;

// A setting page with a 32-pixel interval row docked at the top and the icon picker filling the
// space below it. The picker is reached through the `picker` field, and the interval edit through
// `edInterval`.
class DemoPage final : public TFmSettingPageBase {
public:
    DemoPage(TkdDataSource* ds, kit::Dialogs& dialogs) : TFmSettingPageBase(ds) {
        auto& row = addPlaced<kit::Control>({.name = "lyInterval", .align = kit::Align::Top, .size = {0, 32}});
        row.addPlaced<kit::Label>(
            {.name = "lbInterval", .align = kit::Align::Left, .size = {kCaptionWidth, 0}, .margins = {8, 4, 4, 4}, .text = "Interval (ms)"});
        edInterval = &row.addPlaced<kit::Edit>({.name = "edInterval", .align = kit::Align::Client, .margins = {0, 4, 8, 4}});
        picker = &addPlaced<uKdDataSource::TFmTempImgCap>(
            {.name = "fmIcon", .align = kit::Align::Client, .margins = {8, 4, 8, 8}}, dialogs);
    }
    // Fills the edit from the source's interval with notification off, so loading the page does
    // not count as a user edit.
    void UpdateData() override { edInterval->setText(std::to_string(ds->Interval()), kit::Notify::No); }
    void SaveData() override {
        // The interval is set before the base SaveData runs, so anything the base class stores
        // already sees the new value. The test then expects the "demo" config section to read
        // "interval=3000".
        ds->SetInterval(std::stoi(edInterval->text()));
        TFmSettingPageBase::SaveData();
    }
    kit::Edit* edInterval = nullptr;
    uKdDataSource::TFmTempImgCap* picker = nullptr;
};

class DemoSource final : public TkdDataSource {
public:
    // "demo" is the config section name the test reads back after OK is pressed.
    DemoSource(scene::SceneRuntime& runtime, kit::Dialogs& dialogs) : TkdDataSource(runtime, nullptr), m_dialogs(dialogs) {
        SetName("demo");
        SetSettingPageTitle("Demo source");
    }
    std::unique_ptr<TFmSettingPageBase> InitSettingPage(bool) override {
        auto page = TFmSettingPageBase::Create<DemoPage>(this, m_dialogs);
        // "icon.png" is the file PictureTheme writes into the theme folder before the window
        // opens, so the picker's preview shows the badge.
        page->picker->SetSrc("icon.png");
        return page;
    }

private:
    kit::Dialogs& m_dialogs;
};

// A round badge in a few colours, to show in the picker's preview.
kit::Bitmap Badge() {
    kit::Bitmap bitmap(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            // Only pixels within radius 30 of (32,32) are coloured; the rest keep the bitmap's
            // initial value. Red runs 60..249 as x goes 0..63, and blue runs 220..94 as y goes
            // 0..63, so both stay within a byte.
            if (dx * dx + dy * dy < 30 * 30)
                bitmap.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(60 + 3 * x), 120,
                                                             static_cast<std::uint8_t>(220 - 2 * y)));
        }
    return bitmap;
}

TEST(SettingWindowPicture, TheWindowOfASourceWithItsPage) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    SettingWindowFixture::PictureTheme theme(*program);
    ASSERT_TRUE(theme.AddPicture("icon.png", Badge()));

    // It is declared after the theme and outlives the inner block, so the source and its window go
    // before the runtime, and the runtime goes before the theme's config is closed.
    SettingWindowFixture::SettingWindowRuntime settingWindows(*program);
    {
        DemoSource source(settingWindows.runtime(), program->dialogs());
        source.InitFinished();
        kit::Form* const shown = SettingWindowFixture::ShowSettingWindow(*program, source);
        ASSERT_NE(shown, nullptr);
        kit::Form& form = *shown;
        const HWND window = reinterpret_cast<HWND>(source.FrmSetting()->hd());

        // The setting window is found by its class name and must be the very window the source
        // reports.
        EXPECT_EQ(FindWindowW(L"FMTFrmMeasureShowSetting", nullptr), window);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        EXPECT_EQ(std::wstring(caption), L"Settings");

        // The screen picture is taken only after ShowSettingWindow has pumped messages and painted
        // the form.
        ASSERT_NO_FATAL_FAILURE(SettingWindowFixture::SaveScreenPicture(form, "test-output/setting-window.png"));

        auto* page = dynamic_cast<DemoPage*>(source.FrmSetting()->Page());
        ASSERT_NE(page, nullptr);
        page->edInterval->setText("3000");
        // Pressing OK saves the page and closes the window. Pumping for 200 ms lets the close
        // finish before the checks that the form is freed, the window destroyed, and the interval
        // and config updated.
        dynamic_cast<kit::Button&>(*form.root().findDescendant("btOK")).activate();
        program->dispatcher().waitPumping(200);
        EXPECT_EQ(source.FrmSetting(), nullptr) << "closed and freed";
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(source.Interval(), 3000);
        EXPECT_EQ(KConfigIni::getConfigSec("demo"), "enabled=1\r\ninterval=3000\r\n");
    }
}

} // namespace
