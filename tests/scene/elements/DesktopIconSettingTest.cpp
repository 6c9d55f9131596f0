// The desktop icon's setting dialog on headless forms: filled from its icon, every change shown on
// the icon at once, OK storing, Cancel and the close box putting back what the icon showed, and
// one dialog for each icon.
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/ComboEdit.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/NumberBox.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/Switch.h"
#include "kit/widgets/TabControl.h"
#include "scene/elements/uFrmDesktopIconSetting.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/elements/uKdText.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/SettingWindows.h"
#include "shared/KConfigIni.h"
#include "shared/uKdComboColorBox.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using uFrmDesktopIconSetting::TFrmDesktopIconSetting;
using uKdDesktopIcon::TKdDesktopIcon;

// Records each placement call as "prepare <caption>" or "front <caption>", in order, so a test can
// see that a new dialog was prepared before it was brought forward. FontFamilies is the list the
// dialog's family box is filled with; it starts with an empty entry, and the box shows exactly
// this list.
class RecordingPlacement final : public uKdDataSource::SettingWindowPlacement {
public:
    void PrepareNew(kit::Form& form) override { calls.push_back("prepare " + form.caption()); }
    void BringToFront(kit::Form& form) override { calls.push_back("front " + form.caption()); }
    std::vector<std::string> FontFamilies() override { return {"", "DejaVu Sans", "DejaVu Serif"}; }
    Lines calls;
};

// The fields are built in declaration order and each one uses those above it: forms takes windows
// and rt's clock and dispatcher, services takes forms, dialogs and placement, and the icon takes
// rt's runtime. Moving a field up would build it from one that does not exist yet.
struct DesktopIconSettingTest : ::testing::Test {
    TempFolder temp;
    scene::ManualSceneRuntime rt{1000};
    kit::HeadlessWindowFactory windows;
    kit::FormServices forms{windows, rt.clock, rt.dispatcher, {}};
    kit::FakeDialogs dialogs;
    RecordingPlacement placement;
    uKdDataSource::SettingWindowServices services{forms, dialogs, placement};
    TKdDesktopIcon icon{rt.runtime()};

    // The runtime gets the setting-window services before any dialog opens. The config file in the
    // temporary folder is where Apply and OK write. The icon's name, "notes", is the config
    // section the tests read, and title position 1 shows as "Top".
    DesktopIconSettingTest() {
        rt.runtime().settingWindows = &services;
        KConfigIni::Initconfig(temp / "config.ini");
        icon.setName("notes");
        icon.SetTitle("Notes");
        icon.SetPath("C:\\Tools\\notes.exe");
        icon.SetTitlePosition(1);
    }
    // Closes the config that the constructor opened.
    ~DesktopIconSettingTest() override { KConfigIni::Closeconfig(); }

    // ShowSetting either makes the dialog or brings the icon's existing one forward. This helper
    // throws instead of using ASSERT because gtest's ASSERT macros can only return from a function
    // returning void.
    TFrmDesktopIconSetting& Open(TKdDesktopIcon& which) {
        which.ShowSetting();
        if (!which.FrmSetting())
            throw std::logic_error("no dialog");
        return *which.FrmSetting();
    }
    // The ASSERT stops a button of another dialog from being pressed by mistake. Processing the
    // pending work lets a close and free finish before the test looks at FrmSetting.
    void Press(TFrmDesktopIconSetting& dialog, kit::Button* button) {
        ASSERT_EQ(&button->root(), &dialog.form().root());
        button->activate();
        rt.dispatcher.processPending();
    }
};

// The width 100, offset 5 and family "Segoe UI" are the icon's own values, since the test never
// sets them. The family is shown even though it is not one of the combo's items.
TEST_F(DesktopIconSettingTest, TheDialogShowsTheIconsSettings) {
    icon.SettitleFontStyle("bold,strikeout");
    icon.SettitleFontColor("10,20,30,255");
    TFrmDesktopIconSetting& dialog = Open(icon);
    kit::Form& form = dialog.form();
    EXPECT_EQ(form.windowClass(), "FMTFrmDesktopIconSetting");
    EXPECT_EQ(form.kind(), kit::FormKind::Tool);
    EXPECT_EQ(form.caption(), "DesktopIcon Settings");
    EXPECT_EQ(form.bounds().width(), 400);
    EXPECT_EQ(form.bounds().height(), 420);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(dialog.tc->tabCount(), 3);
    EXPECT_EQ(dialog.tc->tab(2).text(), "Font");
    EXPECT_EQ(dialog.tc->tabIndex(), 0);

    EXPECT_EQ(dialog.fmShortcut->edtTitle->text(), "Notes");
    EXPECT_EQ(dialog.fmShortcut->edtPath->text(), "C:\\Tools\\notes.exe");
    EXPECT_EQ(dialog.fmShortcut->combShowCmd->selectedText(), "Show");
    EXPECT_EQ(dialog.combTitlePos->selectedText(), "Top");
    EXPECT_FALSE(dialog.lyTitleAlign->isVisible()) << "alignments only for the custom position";
    EXPECT_EQ(dialog.spbTextWidth->value(), 100);
    EXPECT_EQ(dialog.spbTextOffsetY->value(), 5);
    EXPECT_EQ(dialog.combedtFamily->items(), (Lines{"", "DejaVu Sans", "DejaVu Serif"}));
    EXPECT_EQ(dialog.combedtFamily->text(), "Segoe UI");
    EXPECT_EQ(dialog.combTbSize->value(), 12);
    EXPECT_EQ(dialog.edtColor->text(), "10,20,30,255");
    EXPECT_EQ(dialog.btColor->color(), kit::MakeColor(10, 20, 30));
    EXPECT_TRUE(dialog.btBold->isDown());
    EXPECT_FALSE(dialog.btitalic->isDown());
    EXPECT_TRUE(dialog.btstrikeout->isDown());
    EXPECT_EQ(placement.calls, (Lines{"prepare DesktopIcon Settings", "front DesktopIcon Settings"}));
    EXPECT_EQ(icon.TitlePosition(), 1) << "filling the dialog changed nothing";
}

TEST_F(DesktopIconSettingTest, EveryChangeShowsAtOnceAndCancelPutsBackWhatWasShown) {
    // The whole settings value is taken before opening, so that after Cancel every field can be
    // compared at once, not only the ones changed here.
    const uKdDesktopIcon::TDesktopIconSettings opened = icon.Settings();
    TFrmDesktopIconSetting& dialog = Open(icon);
    dialog.fmShortcut->edtTitle->setText("Todo");
    // Item 4 is the custom position, the one that shows the alignment row checked below.
    dialog.combTitlePos->setItemIndex(4);
    dialog.combHAlign->setItemIndex(2);
    dialog.swShowIcon->setChecked(false);
    dialog.spbTextWidth->setValue(140);
    dialog.edtColor->setText("255,0,0,255");
    dialog.btitalic->setDown(true);
    // Item 2 of RecordingPlacement's list is "DejaVu Serif".
    dialog.combedtFamily->setItemIndex(2);

    EXPECT_EQ(icon.Title(), "Todo");
    EXPECT_EQ(icon.TitlePosition(), 4);
    EXPECT_EQ(icon.TitleHorzAlign(), 2);
    EXPECT_FALSE(icon.IsShowIcon());
    EXPECT_FLOAT_EQ(icon.TitleWidth(), 140);
    EXPECT_EQ(icon.Txt().color(), kit::MakeColor(255, 0, 0));
    EXPECT_EQ(dialog.btColor->color(), kit::MakeColor(255, 0, 0)) << "the colour box follows the text";
    EXPECT_EQ(icon.titleFontStyle(), "italic");
    EXPECT_EQ(icon.titleFontFamily(), "DejaVu Serif");
    EXPECT_TRUE(dialog.lyTitleAlign->isVisible());

    Press(dialog, dialog.btCancel);
    EXPECT_EQ(icon.FrmSetting(), nullptr) << "closed and freed";
    EXPECT_EQ(icon.Settings(), opened);
    // White is the text colour the icon had before the dialog. The picture is visible again
    // because the icon switch was put back.
    EXPECT_EQ(icon.Txt().color(), kit::MakeColor(255, 255, 255));
    EXPECT_TRUE(icon.Bitmap().isVisible());
    EXPECT_EQ(KConfigIni::getConfigSec("notes"), "") << "Cancel stores nothing";
}

TEST_F(DesktopIconSettingTest, OkStoresWhatIsShownAndTheCloseBoxKeepsWhatApplyStored) {
    TFrmDesktopIconSetting& dialog = Open(icon);
    dialog.fmShortcut->edtParam->setText("todo.txt");
    dialog.spbTextOffsetY->setValue(9);
    Press(dialog, dialog.btApply);
    EXPECT_NE(icon.FrmSetting(), nullptr) << "Apply keeps the dialog";
    // Offset 9 and Param come from the dialog; every other key keeps the icon's value. Keys follow
    // a fixed order, each line ending in CRLF.
    EXPECT_EQ(
        KConfigIni::getConfigSec("notes"),
        "Title=Notes\r\nPath=C:\\Tools\\notes.exe\r\nParam=todo.txt\r\nisShowIcon=1\r\nisShowTitle=1\r\n"
        "autoHideTitle=0\r\ntitlePosition=1\r\ntitleOffsetY=9\r\ntitleFontFamily=Segoe UI\r\n"
        "titleFontColor=255,255,255,255\r\n");

    dialog.fmShortcut->edtTitle->setText("Todo");
    // Like a button, the close box takes effect only once the dispatcher runs.
    dialog.form().close(); // the window's close box
    rt.dispatcher.processPending();
    EXPECT_EQ(icon.FrmSetting(), nullptr);
    EXPECT_EQ(icon.Title(), "Notes") << "not applied: put back";
    EXPECT_EQ(icon.Param(), "todo.txt") << "applied: kept";
    EXPECT_FLOAT_EQ(icon.TitleOffsetY(), 9);

    // A new dialog is filled from the icon as Apply left it.
    TFrmDesktopIconSetting& again = Open(icon);
    again.swTitle->setChecked(false);
    Press(again, again.btOK);
    EXPECT_EQ(icon.FrmSetting(), nullptr);
    EXPECT_FALSE(icon.IsShowTitle());
    // Searching for one line keeps the check independent of the other keys.
    EXPECT_NE(KConfigIni::getConfigSec("notes").find("isShowTitle=0\r\n"), std::string::npos);
}

TEST_F(DesktopIconSettingTest, EachIconHasADialogOfItsOwn) {
    TKdDesktopIcon other{rt.runtime()};
    other.setName("music");
    other.SetTitle("Music");
    TFrmDesktopIconSetting& first = Open(icon);
    TFrmDesktopIconSetting& second = Open(other);
    ASSERT_NE(&first, &second);
    EXPECT_EQ(&second.Icon(), &other);
    EXPECT_EQ(second.fmShortcut->edtTitle->text(), "Music");
    // The same icon gives back its open dialog, and placement's last call is a front, not a
    // prepare.
    EXPECT_EQ(&Open(icon), &first) << "asking again brings the same dialog to the front";
    EXPECT_EQ(placement.calls.back(), "front DesktopIcon Settings");

    second.fmShortcut->edtTitle->setText("Songs");
    EXPECT_EQ(other.Title(), "Songs");
    EXPECT_EQ(icon.Title(), "Notes") << "each dialog edits its own icon";
    Press(second, second.btCancel);
    EXPECT_EQ(other.FrmSetting(), nullptr);
    // Cancelling the second dialog leaves the first one open on its icon.
    EXPECT_EQ(icon.FrmSetting(), &first);
    EXPECT_EQ(other.Title(), "Music");
}

TEST_F(DesktopIconSettingTest, OpenWithoutATargetOpensTheDialogAndAShowAfterCloseKeepsIt) {
    // With no path, Open has no target, so Cmd opens the setting dialog instead.
    icon.SetPath("");
    EXPECT_TRUE(icon.Cmd("Open"));
    ASSERT_NE(icon.FrmSetting(), nullptr);
    TFrmDesktopIconSetting* dialog = icon.FrmSetting();
    dialog->form().close();
    // The close has only been queued here; showing again before it runs keeps the same dialog open
    // and visible.
    icon.ShowSetting(); // before the closing has run its course
    rt.dispatcher.processPending();
    EXPECT_EQ(icon.FrmSetting(), dialog);
    EXPECT_TRUE(dialog->form().isVisible());
}

} // namespace
