// The setting pages of the drive and shortcut sources on headless forms, with dialogs answered
// by the test: the single pages in their window, the list pages over every live source, and the
// shortcut's target menu.
#include "scene/sources/FmSettingPageDrive.h"
#include "scene/sources/FmSettingPageShortcut.h"
#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/SettingWindows.h"
#include "scene/sources/uKdDrive.h"
#include "scene/sources/uKdShortcutData.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/uCfg.h"

#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Line.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/Switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using uKdDataSource::TFmSettingPageBase;
using uKdDrive::TFmSettingPageDrive;
using uKdDrive::TFmSettingPageDriveList;
using uKdDrive::TkdDrive;
using uKdShortcutData::TFmSettingPageListShortcut;
using uKdShortcutData::TFmSettingPageShortcut;
using uKdShortcutData::TkdShortcutData;

// Places setting windows nowhere and raises none, so showing a page on the headless forms needs
// neither a screen position nor window focus.
class NoPlacement final : public uKdDataSource::SettingWindowPlacement {
public:
    void PrepareNew(kit::Form&) override {}
    void BringToFront(kit::Form&) override {}
};

// The target menu's entries, as strings.json lists them (the tree is read once per process).
const TempFolder& StringResources() {
    // Static, so the folder and the path stored in uCfg::G_StringResPath outlive every test of the
    // process that opens the target menu.
    static const TempFolder folder;
    // The lambda runs only on the first call; later calls reuse its result and write nothing.
    static const bool written = [] {
        uCfg::G_StringResPath = folder / "strings.json";
        return FileIO::WriteBytesAtomic(uCfg::G_StringResPath,
                                        R"({"shortcut_list": ["Select File...", "Select Folder...", "-", "Recycle Bin", "calc"]})");
    }();
    // Checked on every call, so each test that relies on the menu entries fails if that one write
    // failed.
    EXPECT_TRUE(written);
    return folder;
}

class SysSettingPagesTest : public ::testing::Test {
protected:
    // Hands the runtime the headless window services, then gives each test a fresh config.ini in
    // its own folder, where OK, Apply and SaveData write the sections checked below.
    SysSettingPagesTest() {
        rt.runtime().settingWindows = &services;
        KConfigIni::Initconfig(temp / "config.ini");
    }
    ~SysSettingPagesTest() override { KConfigIni::Closeconfig(); }

    // Opens the source's setting window and casts its page to the asked kind; throws when no
    // window opened or the page is of another kind, so a test never holds a null reference.
    template <class Page> Page& Shown(uKdDataSource::TkdDataSource& source) {
        source.ShowSetting();
        auto* page = source.FrmSetting() ? dynamic_cast<Page*>(source.FrmSetting()->Page()) : nullptr;
        if (!page)
            throw std::logic_error("no page of that kind");
        return *page;
    }
    // Finds the button by name anywhere in the window and activates it, then runs the pending
    // dispatcher work, so closing, applying and saving have happened before the test checks.
    void Press(uKdDataSource::TkdDataSource& source, std::string_view button) {
        dynamic_cast<kit::Button&>(*source.FrmSetting()->form().root().findDescendant(button)).activate();
        rt.dispatcher.processPending();
    }
    // InitFinished comes after the setters, so the source starts with the given name and letter;
    // no owner is passed.
    std::unique_ptr<TkdDrive> Drive(std::string_view name, std::string_view letter) {
        auto drive = std::make_unique<TkdDrive>(rt.runtime(), nullptr);
        drive->SetName(name);
        drive->SetLetter(letter);
        drive->InitFinished();
        return drive;
    }
    std::unique_ptr<TkdShortcutData> Shortcut(std::string_view name, std::string_view title) {
        auto source = std::make_unique<TkdShortcutData>(rt.runtime(), nullptr);
        source->SetName(name);
        source->SetTitle(title);
        source->InitFinished();
        return source;
    }
    static Lines Checked(const kit::ListBox& list) {
        Lines checked;
        for (const kit::ListBoxItem* item : list.items())
            if (item->isChecked())
                checked.push_back(item->text());
        return checked;
    }
    static Lines Texts(const kit::ListBox& list) {
        Lines texts;
        for (const kit::ListBoxItem* item : list.items())
            texts.push_back(item->text());
        return texts;
    }

    TempFolder temp;
    SourceRuntime rt{1000};
    FakeSystem sys{rt.runtime()};
    kit::HeadlessWindowFactory windows;
    kit::FormServices forms{windows, rt.clock, rt.dispatcher, {}};
    kit::FakeDialogs dialogs;
    NoPlacement placement;
    // Declared after forms, dialogs and placement, which it refers to, so they are built before it
    // and destroyed after it.
    uKdDataSource::SettingWindowServices services{forms, dialogs, placement};
};

// --- Drive

TEST_F(SysSettingPagesTest, DrivePageTicksOneLetterOrAll) {
    auto drive = Drive("disk", "d");
    auto& page = Shown<TFmSettingPageDrive>(*drive);
    EXPECT_EQ(drive->FrmSetting()->form().caption(), "Settings");
    // 24 letters, C to Z: item i stands for the letter 'C' + i, so item 2 is E, item 4 is G and
    // item 5 is H.
    ASSERT_EQ(page.lboxLetter->count(), 24);
    EXPECT_EQ(page.lboxLetter->item(0)->text(), "C");
    EXPECT_EQ(page.lboxLetter->item(23)->text(), "Z");
    // The letter was set as lowercase "d" and shows ticked as "D".
    EXPECT_EQ(Checked(*page.lboxLetter), Lines{"D"});
    EXPECT_FALSE(page.swAll->isChecked());

    // A tick reaches the source at once and unticks the letter ticked before.
    page.lboxLetter->item(4)->setChecked(true);
    EXPECT_EQ(drive->Letter(), "G");
    EXPECT_EQ(Checked(*page.lboxLetter), Lines{"G"}) << "only the ticked letter stays ticked";
    EXPECT_EQ(page.lboxLetter->selected()->text(), "G");

    // Turning on the all switch sets the letter to "ALL", clears every tick and disables the list.
    page.swAll->setChecked(true);
    EXPECT_EQ(drive->Letter(), "ALL");
    EXPECT_EQ(drive->GetLabel("Path"), "Computer") << "applied at once";
    EXPECT_FALSE(page.lboxLetter->isEnabled());
    EXPECT_TRUE(Checked(*page.lboxLetter).empty());
    // Turning it off picks C, the first letter, not G, the letter ticked before.
    page.swAll->setChecked(false);
    EXPECT_EQ(drive->Letter(), "C");
    EXPECT_TRUE(page.lboxLetter->isEnabled());
    EXPECT_EQ(Checked(*page.lboxLetter), Lines{"C"});

    // Ticks E; OK then applies, closes and drops the window, and writes the source's section as
    // CRLF-ended key=value lines.
    page.lboxLetter->item(2)->setChecked(true);
    Press(*drive, "btOK");
    EXPECT_EQ(drive->FrmSetting(), nullptr);
    EXPECT_EQ(KConfigIni::getConfigSec("disk"), "enabled=1\r\nLetter=E\r\n");
}

TEST_F(SysSettingPagesTest, DriveListPageEditsTheChosenSourceAndRenamesItsEntry) {
    auto first = Drive("d1", "C");
    auto second = Drive("d2", "all");
    auto gone = Drive("d3", "F");
    // Built from the first drive, the list page shows every live drive source by name and letter:
    // "C" as "C:\", and "all" as given.
    auto page = first->InitSettingPage(false);
    auto& list = dynamic_cast<TFmSettingPageDriveList&>(*page);
    EXPECT_EQ(Texts(*list.lboxDrive), (Lines{"d1 (C:\\)", "d2 (all)", "d3 (F:\\)"}));
    EXPECT_EQ(list.curDv(), first.get());
    EXPECT_EQ(Checked(*list.lboxLetter), Lines{"C"});

    // Choosing row 1 makes the second source the one edited and loads its all switch.
    list.lboxDrive->setItemIndex(1);
    EXPECT_EQ(list.curDv(), second.get());
    EXPECT_TRUE(list.swAll->isChecked());
    // As on the single page, turning off all falls back to C; the next tick, item 5 (H), also
    // renames the row at once.
    list.swAll->setChecked(false);
    EXPECT_EQ(second->Letter(), "C");
    list.lboxLetter->item(5)->setChecked(true);
    EXPECT_EQ(second->Letter(), "H");
    EXPECT_EQ(first->Letter(), "C") << "the other source is left alone";
    EXPECT_EQ(list.lboxDrive->item(1)->text(), "d2 (H:\\)");

    // The third source is freed while its row is still in the list.
    gone.reset();
    list.lboxDrive->setItemIndex(2);
    EXPECT_EQ(list.curDv(), nullptr) << "a source freed meanwhile is no longer edited";
    // With no current source this tick reaches no source; SaveData then writes only the live ones,
    // d1's letter C giving no Letter line and d2's H giving Letter=H.
    list.lboxLetter->item(0)->setChecked(true);
    list.SaveData();
    EXPECT_EQ(KConfigIni::getConfigSec("d1"), "enabled=1\r\n");
    EXPECT_EQ(KConfigIni::getConfigSec("d2"), "enabled=1\r\nLetter=H\r\n");
}

// --- Shortcut

TEST_F(SysSettingPagesTest, ShortcutPageFillsFromTheSourceAndSavesIntoIt) {
    auto source = Shortcut("sc", "Notes");
    source->SetPath("notepad");
    source->SetParam("a.txt");
    // 3 picks the fourth entry of the show command box, Maximized.
    source->SetShowcmd(3);
    auto& page = Shown<TFmSettingPageShortcut>(*source);
    EXPECT_EQ(page.edtTitle->text(), "Notes");
    EXPECT_EQ(page.edtPath->text(), "notepad");
    EXPECT_EQ(page.edtParam->text(), "a.txt");
    EXPECT_EQ(page.combShowCmd->items(), (Lines{"Hide", "Show", "Minimized", "Maximized"}));
    EXPECT_EQ(page.combShowCmd->itemIndex(), 3);
    EXPECT_GT(page.edtPath->width(), 0);
    // The path field ends where the target menu button begins, or left of it.
    EXPECT_LE(page.edtPath->x() + page.edtPath->width(), page.btsel->x()) << "the field leaves the menu button room";

    // These edits stay in the page's fields until Apply.
    page.edtTitle->setText("Editor");
    page.edtPath->setText("calc");
    page.combShowCmd->setItemIndex(0);
    EXPECT_EQ(source->Title(), "Notes") << "the single page waits for Apply";
    // Apply copies every field into the source, republishes its Title label and saves the section;
    // the unchanged parameter a.txt is written too, after Path, Title and Showcmd.
    Press(*source, "btApply");
    EXPECT_EQ(source->Title(), "Editor");
    EXPECT_EQ(source->Path(), "calc");
    EXPECT_EQ(source->Showcmd(), 0);
    EXPECT_EQ(source->GetLabel("Title"), "Editor");
    EXPECT_EQ(KConfigIni::getConfigSec("sc"), "enabled=1\r\nPath=calc\r\nTitle=Editor\r\nShowcmd=0\r\nParam=a.txt\r\n");
}

// The icon picker's path field stands in the column of the page's own fields, as in every other
// setting window.
TEST_F(SysSettingPagesTest, ShortcutPageFieldsAndItsIconPathStartInOneColumn) {
    auto source = Shortcut("sc", "Notes");
    auto& page = Shown<TFmSettingPageShortcut>(*source);
    const auto left = [](const kit::Control& field) { return field.localToAbsolute({0, 0}).x; };
    // The column is the absolute left edge of the title field.
    const float column = left(*page.edtTitle);
    // Expected: 8 plus kCaptionWidth plus 4 to the right of the left edge of the fields' parent.
    EXPECT_EQ(column, page.edtTitle->parent()->localToAbsolute({8 + TFmSettingPageBase::kCaptionWidth + 4, 0}).x);
    // The icon picker's path field is found by name under the page; the ASSERT below stops on a
    // null instead of dereferencing it.
    const std::vector<const kit::Control*> fields = {page.edtPath, page.edtParam, page.combShowCmd,
                                                     page.findDescendant("edtSrc")};
    for (const kit::Control* field : fields) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(left(*field), column) << field->name();
    }
}

TEST_F(SysSettingPagesTest, TheTargetMenuOffersFilesFoldersAndCommandWords) {
    // Writes strings.json before the page is built, so its target menu has these five entries.
    StringResources();
    auto source = Shortcut("sc", "Notes");
    auto& page = Shown<TFmSettingPageShortcut>(*source);
    page.btsel->activate();
    ASSERT_TRUE(page.pmView.isOpen());
    // Both sides are absolute: the menu's top lies at least 4 below the button's bottom edge.
    EXPECT_GE(page.pmView.y(), page.btsel->localToAbsolute({0, page.btsel->height()}).y + 4) << "just under the button";
    Lines entries;
    // A Line child stands for a separator, written "-"; any other child must be a Button, else the
    // reference cast throws and fails the test.
    for (const kit::Control* child : page.pmView.children())
        entries.push_back(dynamic_cast<const kit::Line*>(child) ? "-" : dynamic_cast<const kit::Button&>(*child).text());
    EXPECT_EQ(entries, (Lines{"Select File...", "Select Folder...", "-", "Recycle Bin", "calc"}));

    // "mi3" is the fourth child, counting the separator: Recycle Bin.
    dynamic_cast<kit::Button&>(*page.pmView.findDescendant("mi3")).activate();
    EXPECT_FALSE(page.pmView.isOpen());
    // A command word fills both the path and the title with its text and closes the menu.
    EXPECT_EQ(page.edtPath->text(), "Recycle Bin");
    EXPECT_EQ(page.edtTitle->text(), "Recycle Bin");

    const std::string file = temp / "notes.txt";
    // The fake dialog answers each open in turn: the file first, then nullopt as a cancel.
    dialogs.pathAnswers = {file, std::nullopt};
    page.ChooseTarget("Select File...");
    EXPECT_EQ(page.edtPath->text(), file);
    // The title becomes the file's name without extension, with a capital first letter: notes.txt
    // gives Notes, and below, the folder my games gives My games.
    EXPECT_EQ(page.edtTitle->text(), "Notes");
    EXPECT_EQ(dialogs.opens.at(0).title, "Select File...");
    page.ChooseTarget("Select File...");
    EXPECT_EQ(page.edtPath->text(), file) << "a cancelled dialog changes nothing";

    const std::string folder = temp / "my games";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder));
    dialogs.pathAnswers = {folder};
    page.ChooseTarget("Select Folder...");
    EXPECT_EQ(page.edtPath->text(), folder);
    EXPECT_EQ(page.edtTitle->text(), "My games");
    EXPECT_EQ(source->Path(), "") << "nothing reaches the source before Apply";

    page.btsel->activate();
    ASSERT_TRUE(page.pmView.isOpen());
    source.reset(); // the window goes with its menu open
}

TEST_F(SysSettingPagesTest, ShortcutListPageAppliesEachChangeToTheChosenShortcut) {
    auto a = Shortcut("a", "Alpha");
    auto b = Shortcut("b", "Beta");
    b->SetPath("calc");
    int refreshes = 0;
    // Counts the source's data-update callbacks; filling the page's fields must not fire one.
    a->OnBeforeDataUpdate = [&](uKdDataSource::TkdDataSource&) { ++refreshes; };
    auto page = a->InitSettingPage(false);
    auto& list = dynamic_cast<TFmSettingPageListShortcut&>(*page);
    // Each row reads "name (title)".
    EXPECT_EQ(Texts(*list.lbox), (Lines{"a (Alpha)", "b (Beta)"}));
    EXPECT_EQ(list.curDs(), a.get());
    EXPECT_EQ(list.edtTitle->text(), "Alpha");
    EXPECT_EQ(refreshes, 0) << "loading the fields changes nothing";

    // Unlike the single page, each edit here reaches the chosen source, its label and its row at
    // once.
    list.edtTitle->setText("Alpha 2");
    EXPECT_EQ(a->Title(), "Alpha 2");
    EXPECT_EQ(a->GetLabel("Title"), "Alpha 2");
    EXPECT_EQ(list.lbox->item(0)->text(), "a (Alpha 2)");

    list.lbox->setItemIndex(1);
    EXPECT_EQ(list.curDs(), b.get());
    EXPECT_EQ(list.edtPath->text(), "calc");
    EXPECT_EQ(a->Title(), "Alpha 2") << "switching leaves the first alone";
    list.edtPath->setText("C:\\Tools\\x.exe");
    list.edtParam->setText("-q");
    list.combShowCmd->setItemIndex(2);
    EXPECT_EQ(b->Path(), "C:\\Tools\\x.exe");
    EXPECT_EQ(b->Param(), "-q");
    EXPECT_EQ(b->Showcmd(), 2);

    // Saves every listed shortcut; a, with only a title set, gets just the enabled and Title
    // lines.
    list.SaveData();
    EXPECT_EQ(KConfigIni::getConfigSec("a"), "enabled=1\r\nTitle=Alpha 2\r\n");
    EXPECT_EQ(KConfigIni::getConfigSec("b"), "enabled=1\r\nPath=C:\\Tools\\x.exe\r\nTitle=Beta\r\nShowcmd=2\r\nParam=-q\r\n");
}

} // namespace
