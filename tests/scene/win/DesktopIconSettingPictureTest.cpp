// The desktop icon's setting dialog as a real window: opened by the icon's command, a change shown
// on the icon at once, Cancel putting it back, OK storing it. Its picture stays in
// test-output/desktop-icon-setting.png for people to look at.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/TabControl.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "scene/elements/uFrmDesktopIconSetting.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/win/MachineShellPictures.h"
#include "shared/KConfigIni.h"
#include "tests/scene/win/SettingWindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using uFrmDesktopIconSetting::TFrmDesktopIconSetting;

// A rounded square with a gradient, for the icon picker's preview.
kit::Bitmap Tile() {
    // Paints only the square from 6 to 57 on each axis, with red falling down the rows and blue
    // rising across the columns: at y = 6 red is 230 - 12 = 218, and at y = 57 it is 116; blue
    // runs from 60 + 18 = 78 at x = 6 to 231 at x = 57, so neither leaves the byte range before
    // the cast.
    kit::Bitmap bitmap(64, 64);
    for (int y = 6; y < 58; ++y)
        for (int x = 6; x < 58; ++x)
            bitmap.setStraightPixel(x, y,
                                    kit::MakeColor(static_cast<std::uint8_t>(230 - 2 * y), 120,
                                                   static_cast<std::uint8_t>(60 + 3 * x)));
    return bitmap;
}

// True when any pixel has a nonzero top byte, so an all-zero-topped bitmap counts as blank.
bool ShowsSomething(const kit::Bitmap& bitmap) {
    const auto pixels = bitmap.pixels();
    return std::any_of(pixels.begin(), pixels.end(), [](kit::PremulColor p) { return (p >> 24) != 0; });
}

// Asks the icon for its dialog and paints it once shown; nullptr when none opened.
TFrmDesktopIconSetting* ShowDialog(kit::win32::Program& program, uKdDesktopIcon::TKdDesktopIcon& icon) {
    // The icon opens its dialog through its command, and FrmSetting returns null when that command
    // opened none.
    icon.Cmd("ShowSetting");
    TFrmDesktopIconSetting* dialog = icon.FrmSetting();
    if (!dialog)
        return nullptr;
    // Pumping lets the window be created and shown, and paintNow forces a paint so a later screen
    // picture holds the drawn dialog.
    program.dispatcher().waitPumping(400);
    kit::win32::FormWindow::of(dialog->form()).paintNow();
    return dialog;
}

void Press(kit::win32::Program& program, kit::Button* button) {
    // The pump after activate lets the button's close and free run before the caller checks
    // FrmSetting or the window.
    button->activate();
    program.dispatcher().waitPumping(200);
}

TEST(DesktopIconSettingPicture, TheDialogOfAnIconCancelledThenConfirmed) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    SettingWindowFixture::PictureTheme theme(*program);
    // The picture goes into the theme folder, and it is saved later as the bare name notes.png.
    ASSERT_TRUE(theme.AddPicture("notes.png", Tile()));
    SettingWindowFixture::SettingWindowRuntime settingWindows(*program);
    // Gives the icons of this runtime the machine's shell pictures.
    settingWindows.runtime().shellPictures = &scene::win::MachineShellPictures();
    {
        uKdDesktopIcon::TKdDesktopIcon icon(settingWindows.runtime());
        icon.setName("notes");
        icon.SetTitle("Notes");
        icon.SetPath("C:\\windows\\notepad.exe");
        icon.SetParam("C:\\Users\\Public\\todo.txt");
        icon.SetIcon(theme.folder / "notes.png");
        icon.SetTitlePosition(4); // the custom position shows the alignment row

        TFrmDesktopIconSetting* dialog = ShowDialog(*program, icon);
        ASSERT_NE(dialog, nullptr);
        const HWND window = reinterpret_cast<HWND>(dialog->hd());
        // The dialog is found by its window class, which must be the very window the dialog
        // reports.
        EXPECT_EQ(FindWindowW(L"FMTFrmDesktopIconSetting", nullptr), window);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        EXPECT_EQ(std::wstring(caption), L"DesktopIcon Settings");
        // Switches tabs and repaints before the picture, so the saved image shows that tab.
        dialog->tc->setTabIndex(1); // the look of the picture and the title
        program->dispatcher().waitPumping(200);
        kit::win32::FormWindow::of(dialog->form()).paintNow();
        ASSERT_NO_FATAL_FAILURE(
            SettingWindowFixture::SaveScreenPicture(dialog->form(), "test-output/desktop-icon-setting.png"));

        // Typing reaches the icon at once; Cancel must then restore Notes and leave the notes
        // section empty in the config.
        dialog->fmShortcut->edtTitle->setText("Todo");
        EXPECT_EQ(icon.Title(), "Todo") << "shown on the icon while typing";
        Press(*program, dialog->btCancel);
        EXPECT_EQ(icon.FrmSetting(), nullptr) << "closed and freed";
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(icon.Title(), "Notes");
        EXPECT_EQ(KConfigIni::getConfigSec("notes"), "");

        // Cancel freed the first dialog, so a new one is asked for and the stale pointer is
        // replaced.
        dialog = ShowDialog(*program, icon);
        ASSERT_NE(dialog, nullptr);
        dialog->fmShortcut->edtTitle->setText("Todo");
        Press(*program, dialog->btOK);
        EXPECT_EQ(icon.FrmSetting(), nullptr);
        EXPECT_EQ(FindWindowW(L"FMTFrmDesktopIconSetting", nullptr), nullptr);
        EXPECT_EQ(icon.Title(), "Todo");
        // OK writes every field of the section in this order, each line ended by CRLF, including
        // the fields the test never set.
        EXPECT_EQ(KConfigIni::getConfigSec("notes"), "Title=Todo\r\nPath=C:\\windows\\notepad.exe\r\nIcon="
                                                     "notes.png\r\nParam=C:\\Users\\Public\\todo.txt\r\n"
                                                     "isShowIcon=1\r\nisShowTitle=1\r\nautoHideTitle="
                                                     "0\r\ntitlePosition=4\r\ntitleFontFamily=Segoe UI\r\n"
                                                     "titleFontColor=255,255,255,255\r\n");
    }
}

TEST(DesktopIconShellPictures, AnIconWithoutItsOwnPictureShowsTheShellsPictureOfItsTarget) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    SettingWindowFixture::PictureTheme theme(*program);
    const scene::ShellPictures& shell = scene::win::MachineShellPictures();
    const std::string file = theme.folder / "notes.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "text"));
    // A plain file and a folder must each give a visible 128-pixel shell icon.
    for (const std::string& path : {file, theme.folder.path()}) {
        const std::optional<kit::Bitmap> picture = shell.Picture(path, 128, scene::ShellPictureKind::Icon);
        ASSERT_TRUE(picture) << path;
        EXPECT_TRUE(ShowsSomething(*picture)) << path;
    }
    // A path that does not exist gives no picture at all.
    EXPECT_FALSE(shell.Picture(theme.folder / "missing\\none.txt", 128, scene::ShellPictureKind::Icon));

    SettingWindowFixture::SettingWindowRuntime runtime(*program);
    runtime.runtime().shellPictures = &shell;
    uKdDesktopIcon::TKdDesktopIcon icon(runtime.runtime());
    icon.SetPath(file);
    // With only a path set, the icon's bitmap comes from the shell, and its source stays empty
    // because no picture file was named.
    EXPECT_TRUE(ShowsSomething(icon.Bitmap().bitmap()));
    EXPECT_EQ(icon.Bitmap().Src(), "");
}

} // namespace
