// The shortcut source: published on change only, opened through the system actions, saved and
// read back by name.
#include "scene/sources/uKdShortcutData.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include "shared/KConfigIni.h"
#include "shared/KPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uKdShortcutData::TkdShortcutData;

class ShortcutDataTest : public ::testing::Test {
protected:
    // Every shortcut made here adds to the fixture's single refresh counter.
    std::unique_ptr<TkdShortcutData> Make(std::string_view name) {
        auto source = std::make_unique<TkdShortcutData>(rt.runtime(), nullptr);
        source->SetName(name);
        source->OnBeforeDataUpdate = [this](uKdDataSource::TkdDataSource&) { ++refreshes; };
        return source;
    }

    SourceRuntime rt{1000};
    FakeSystem sys{rt.runtime()};
    int refreshes = 0;
};

TEST_F(ShortcutDataTest, PublishesOnlyWhenAValueChangesOrWhenAsked) {
    auto source = Make("sc");
    source->InitFinished();
    // Finishing the load publishes once, and ShowCmd starts at 1.
    EXPECT_EQ(refreshes, 1) << "published once loading ends";
    EXPECT_EQ(source->GetLabel("ShowCmd"), "1");
    rt.advance(5000);
    // With no timer, five seconds of runtime bring no refresh.
    EXPECT_EQ(refreshes, 1) << "no timer";
    EXPECT_FALSE(source->Started());
    EXPECT_TRUE(source->GetEnabled());
    // Enabling the source is an accepted command that still starts no timer.
    EXPECT_TRUE(source->Cmd("Enable"));
    rt.advance(5000);
    EXPECT_EQ(refreshes, 1) << "enabling keeps the timer off";

    source->SetTitle("Notes");
    source->SetTitle("Notes");
    source->SetPath("C:\\Windows\\notepad.exe");
    source->SetIcon("Icons\\n.png");
    // One refresh from loading, plus one each for the new title, path and icon, gives 4; setting
    // the same title again adds none.
    EXPECT_EQ(refreshes, 4) << "the same title again publishes nothing";
    // Parameter and show command are only stored; their labels change on the next refresh, here
    // the UpdateData command.
    source->SetParam("a.txt");
    source->SetShowcmd(3);
    EXPECT_EQ(source->GetLabel("Param"), "") << "parameter and show command wait for a refresh";
    EXPECT_TRUE(source->Cmd("UpdateData"));
    EXPECT_EQ(source->GetLabel("Title"), "Notes");
    EXPECT_EQ(source->GetLabel("Path"), "C:\\Windows\\notepad.exe");
    EXPECT_EQ(source->GetLabel("Icon"), "Icons\\n.png");
    EXPECT_EQ(source->GetLabel("Param"), "a.txt");
    EXPECT_EQ(source->GetLabel("ShowCmd"), "3");
    // HotKey defaults to "0" and Directory to empty.
    EXPECT_EQ(source->GetLabel("HotKey"), "0");
    EXPECT_EQ(source->GetLabel("Directory"), "");
}

TEST_F(ShortcutDataTest, OpenHandsTheTargetToTheSystem) {
    auto source = Make("sc");
    source->SetPath("Recycle Bin");
    source->SetDirectory("C:\\Temp");
    source->SetParam("x y");
    // The command is trimmed before matching; "clear" is not one of this source's commands, so it
    // returns false.
    EXPECT_TRUE(source->Cmd(" open "));
    EXPECT_FALSE(source->Cmd("clear"));
    // The system receives target, parameter, directory and the default show command 1, joined by
    // "|".
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"open Recycle Bin|x y|C:\\Temp|1"}));
}

TEST_F(ShortcutDataTest, SettingsAreSavedByNameAndReadBackAfterARestart) {
    TempFolder temp;
    const std::string savedRoot = KPath::curRootPath;
    // With this theme root, an icon below it is saved relative: "C:\Themes\Blue\Icons\n.png"
    // becomes "Icons\n.png".
    KPath::curRootPath = "C:\\Themes\\Blue\\";
    KConfigIni::Initconfig(temp / "config.ini");
    {
        auto source = Make("sc");
        source->SaveConfig();
        // A shortcut with all defaults writes only enabled=1.
        EXPECT_EQ(KConfigIni::getConfigSec("sc"), "enabled=1\r\n") << "defaults left out";
        source->SetTitle("Notes");
        source->SetPath("notepad");
        source->SetIcon("C:\\Themes\\Blue\\Icons\\n.png");
        source->SetParam("a.txt");
        source->SetDirectory("C:\\Docs");
        source->SetShowcmd(2);
        source->SaveConfig();
        auto unnamed = Make(" ");
        unnamed->SetTitle("never saved");
        unnamed->SaveConfig();
    }
    // Keys are written in the order Path, Title, Icon, Showcmd, Param, Directory, and only once
    // they differ from their defaults.
    EXPECT_EQ(KConfigIni::getConfigSec("sc"),
              "enabled=1\r\nPath=notepad\r\nTitle=Notes\r\nIcon=Icons\\n.png\r\nShowcmd=2\r\nParam=a.txt\r\n"
              "Directory=C:\\Docs\r\n");
    KConfigIni::Closeconfig();

    // Closing and reopening the same file stands in for a restart; values load when InitFinished
    // runs.
    KConfigIni::Initconfig(temp / "config.ini");
    auto restarted = Make("sc");
    restarted->InitFinished();
    EXPECT_EQ(restarted->Title(), "Notes");
    EXPECT_EQ(restarted->Icon(), "Icons\\n.png");
    EXPECT_EQ(restarted->Showcmd(), 2);
    EXPECT_EQ(restarted->Directory(), "C:\\Docs");
    EXPECT_FALSE(restarted->Started());
    EXPECT_EQ(restarted->GetLabel("Path"), "notepad");
    KConfigIni::Closeconfig();
    KPath::curRootPath = savedRoot;
}

TEST_F(ShortcutDataTest, EveryLiveShortcutIsListedInOrder) {
    auto a = Make("a");
    auto b = Make("b");
    // The list holds the live shortcuts in the order they were made, and a freed one drops out.
    EXPECT_EQ(uKdShortcutData::AllShortcuts(), (std::vector<TkdShortcutData*>{a.get(), b.get()}));
    a.reset();
    EXPECT_EQ(uKdShortcutData::AllShortcuts(), (std::vector<TkdShortcutData*>{b.get()}));
}

} // namespace
