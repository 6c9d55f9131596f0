// The date and time source on the machine: its labels agree with the system's local time, the
// uptime and the locale's names come from the system, and its setting page in the real setting
// window saves what is switched. The page's picture stays in test-output/datetime-setting.png.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Switch.h"
#include "kit/win32/Program.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/DateTimeSystem.h"
#include "scene/sources/FmSettingPageDateTime.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/uKdDateTimeData.h"
#include "shared/KConfigIni.h"
#include "tests/scene/win/SettingWindowFixture.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using uKdDateTimeData::TFmSettingPageDateTime;
using uKdDateTimeData::TkdDateTimeData;

std::string TwoDigits(int n) {
    std::string text = std::to_string(n);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

TEST(DateTimeSourceTest, TheMachinesClockZoneUptimeAndNames) {
    const DateTimeSystem::TDateTimeSystem system = DateTimeSystem::LocalDateTimeSystem();
    const std::uint64_t before = system.UpTimeMs();
    EXPECT_GT(before, 0u);
    // The tick moves in steps of up to 16 ms, and a sleep may end a step early.
    Sleep(100);
    EXPECT_GE(system.UpTimeMs(), before + 50);

    const DateTimeFormat::TFormatSettings settings = system.FormatSettings();
    for (const std::string& name : settings.LongMonthNames)
        EXPECT_FALSE(name.empty());
    for (const std::string& name : settings.LongDayNames)
        EXPECT_FALSE(name.empty());
    EXPECT_NE(settings.ShortDateFormat.find('d'), std::string::npos) << settings.ShortDateFormat;

    scene::ManualSceneRuntime rt;
    TkdDateTimeData source(rt.runtime(), nullptr);
    source.SetPrefixZeroStyle(uKdDateTimeData::TPrefixZeroStyle::AlwaysZero);
    // Read on both sides of the refresh, so a minute that turns meanwhile does not fail the test.
    SYSTEMTIME first{}, last{};
    GetLocalTime(&first);
    source.ForceRefresh();
    GetLocalTime(&last);
    const std::string time = source.GetLabel("Time");
    EXPECT_TRUE(time == TwoDigits(first.wHour) + settings.TimeSeparator + TwoDigits(first.wMinute) ||
                time == TwoDigits(last.wHour) + settings.TimeSeparator + TwoDigits(last.wMinute))
        << time;
    EXPECT_EQ(source.GetLabel("Year"), std::to_string(last.wYear));
    EXPECT_EQ(source.GetLabel("MonthTxt"), settings.LongMonthNames[last.wMonth - 1]);
    EXPECT_EQ(source.GetLabel("TimeZoneGMT").substr(0, 3), "GMT");
}

TEST(DateTimeSourceTest, ThePageInTheSettingWindowSavesWhatIsSwitched) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TempFolder theme;
    KConfigIni::Initconfig(theme / "config.ini");
    SettingWindowFixture::SettingWindowRuntime settingWindows(*program);
    {
        TkdDateTimeData source(settingWindows.runtime(), nullptr);
        source.SetName("clock");
        source.SetDST(true);
        source.InitFinished();
        kit::Form* const shown = SettingWindowFixture::ShowSettingWindow(*program, source);
        ASSERT_NE(shown, nullptr);
        kit::Form& form = *shown;
        const HWND window = reinterpret_cast<HWND>(source.FrmSetting()->hd());
        EXPECT_TRUE(IsWindowVisible(window));

        ASSERT_NO_FATAL_FAILURE(SettingWindowFixture::SaveScreenPicture(form, "test-output/datetime-setting.png"));

        auto* page = dynamic_cast<TFmSettingPageDateTime*>(source.FrmSetting()->Page());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->swDST->isChecked());
        page->sw12->setChecked(true);
        page->cbbPrefixZeroStyle->setItemIndex(1);
        dynamic_cast<kit::Button&>(*form.root().findDescendant("btOK")).activate();
        program->dispatcher().waitPumping(200);
        EXPECT_EQ(source.FrmSetting(), nullptr);
        EXPECT_TRUE(source.Is12hr());
        EXPECT_NE(source.GetLabel("AMPM"), "");
        const std::string section = KConfigIni::getConfigSec("clock");
        EXPECT_NE(section.find("Is12hr=1"), std::string::npos) << section;
        EXPECT_NE(section.find("DST=1"), std::string::npos) << section;
        EXPECT_NE(section.find("PrefixZeroStyle=1"), std::string::npos) << section;
    }
    KConfigIni::Closeconfig();
}

} // namespace
