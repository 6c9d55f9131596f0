// The drive source over probes the tests fill: one letter, all fixed drives, a drive without a
// medium, its configuration and its "Open".
#include "scene/sources/uKdDrive.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include "shared/KConfigIni.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using uKdDrive::TkdDrive;
using Labels = std::map<std::string, std::string>;
using SysProbes::TDriveType;

// Sizes are given in MB and turned into bytes with 1024 × 1024, so the tests can state the
// expected figures in plain MB.
KSystemFigures::DiskFigures Disk(double totalMB, double freeMB) {
    return KSystemFigures::DiskFiguresFromBytes(static_cast<std::uint64_t>(totalMB * 1024 * 1024),
                                                static_cast<std::uint64_t>(freeMB * 1024 * 1024));
}

class DriveDataTest : public ::testing::Test {
protected:
    // C and E are fixed drives, D is a CD drive with no disc, and F is removable. An All source
    // must sum C and E only.
    DriveDataTest() {
        sys.probes.disks['C'] = {TDriveType::Fixed, "System", Disk(476940.5, 119235.125)};
        sys.probes.disks['D'] = {TDriveType::CdRom, std::nullopt, std::nullopt}; // no disc in it
        sys.probes.disks['E'] = {TDriveType::Fixed, "Data", Disk(1048576, 786432)};
        sys.probes.disks['F'] = {TDriveType::Removable, "STICK", Disk(15000, 5000)};
    }
    std::unique_ptr<TkdDrive> Make(std::string_view name, std::string_view letter) {
        auto source = std::make_unique<TkdDrive>(rt.runtime(), nullptr);
        source->SetName(name);
        source->SetLetter(letter);
        return source;
    }
    static void ExpectLabels(TkdDrive& source, const Labels& expected, std::string_view note = {}) {
        for (const auto& [name, value] : expected)
            EXPECT_EQ(source.GetLabel(name), value) << name << " " << note;
    }

    SourceRuntime rt{1000};
    FakeSystem sys{rt.runtime()};
};

TEST_F(DriveDataTest, OneLetterPublishesItsSpace) {
    auto drive = Make("disk", "c");
    // DriveType is the number published as Type, 3 for a fixed drive. The lower-case letter is
    // published in upper case.
    EXPECT_EQ(drive->DriveType(), 3);
    // C is 476940.5 MB with 119235.125 MB free. Total is 476940.5/1024 = 465.8G, and Used is
    // 357705.375 MB, exactly 75%. Tenth shows 7.5 as 8 and FreeTenth shows 2.5 as 2, so halves go
    // to the even tenth.
    ExpectLabels(*drive, {
        {"Letter", "C"}, {"Path", "C:\\"}, {"Label", "System"}, {"Type", "3"},
        {"Total", "465.8G"}, {"Used", "349.3G"}, {"Free", "116.4G"},
        {"TotalM", "476940.5"}, {"UsedM", "357705.375"}, {"FreeM", "119235.125"},
        {"TotalG", "465.8"}, {"FreeG", "116.4"}, {"TotalT", "0.5"}, {"UsedT", "0.3"},
        {"Percent", "75"}, {"Tenth", "8"}, {"FreePercent", "25"}, {"FreeTenth", "2"},
    });
    drive->SetLetter("E");
    ExpectLabels(*drive, {{"Letter", "E"}, {"Label", "Data"}, {"Total", "1024G"}, {"TotalT", "1.0"}, {"Percent", "25"},
                          {"Tenth", "2"}, {"FreePercent", "75"}, {"FreeTenth", "8"}},
                 "a new letter publishes at once");
    // This total has more significant digits than are kept, so TotalM shows it rounded to 15 of
    // them.
    sys.probes.disks['G'] = {TDriveType::Fixed, "Big", Disk(16777216.00390625, 0.00390625)};
    drive->SetLetter("G");
    ExpectLabels(*drive, {{"TotalM", "16777216.0039063"}, {"UsedM", "16777216"}, {"FreeM", "0.00390625"}},
                 "up to 15 significant digits");
}

TEST_F(DriveDataTest, ADriveWithoutAMediumReadsZeroNotTheLastDrivesFigures) {
    auto drive = Make("disk", "C");
    // Setting C first each time leaves real figures in the labels. The zeros then show that each
    // of these letters clears them: one with no medium (D), one with no root folder (Q), or a
    // string that is not a letter ("9", "").
    for (const char* letter : {"D", "Q", "9", ""}) {
        drive->SetLetter("C");
        drive->SetLetter(letter);
        ExpectLabels(*drive, {{"Total", "0M"}, {"Used", "0M"}, {"Free", "0M"}, {"TotalM", "0"}, {"FreeG", "0.0"},
                              {"Percent", "0"}, {"Tenth", "0"}, {"FreePercent", "100"}, {"FreeTenth", "10"}},
                     letter);
    }
    drive->SetLetter("d");
    // D has no volume name, so Label falls back to the letter. Q has no root folder and reads as
    // type 1.
    ExpectLabels(*drive, {{"Letter", "D"}, {"Label", "D"}, {"Type", "5"}}, "the letter stands in for the volume's name");
    drive->SetLetter("Q");
    EXPECT_EQ(drive->GetLabel("Type"), "1");
}

TEST_F(DriveDataTest, AllSumsTheFixedDrivesOnly) {
    auto drive = Make("disk", "All");
    EXPECT_TRUE(drive->IsAll());
    EXPECT_EQ(drive->DriveType(), TkdDrive::kAllDrives);
    // All sums C and E: 476940.5 + 1048576 = 1525516.5 MB total and 119235.125 + 786432 =
    // 905667.125 MB free. That is 40.6% used, shown as 41, and the CD and removable drives add
    // nothing.
    ExpectLabels(*drive, {{"Letter", "ALL"}, {"Label", "ALL"}, {"Path", "Computer"}, {"Type", "-1"},
                          {"TotalM", "1525516.5"}, {"FreeM", "905667.125"}, {"Percent", "41"}});

    // With E removed and All refreshed, every listed label must match a source on C alone.
    sys.probes.disks.erase('E');
    drive->ForceRefresh();
    auto c = Make("c", "C");
    c->Refresh();
    for (const char* label : {"Total", "Used", "Free", "TotalM", "UsedG", "FreeT", "Percent", "Tenth", "FreePercent"})
        EXPECT_EQ(drive->GetLabel(label), c->GetLabel(label)) << label << ": one fixed drive, the same figures";
}

TEST_F(DriveDataTest, OpenStartsTheDriveOrTheComputerFolderOffTheMainThread) {
    auto drive = Make("disk", "e");
    // The command is matched regardless of case and the leading space, and "clear" returns false
    // and records nothing. Each open runs with showCmd 1: a letter by its root path, and All
    // through Explorer with a fixed parameter.
    EXPECT_TRUE(drive->Cmd("open"));
    drive->SetLetter("all");
    EXPECT_TRUE(drive->Cmd(" Open"));
    EXPECT_FALSE(drive->Cmd("clear"));
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"run E:\\||1",
                                                           "run Explorer.exe|::{20D04FE0-3AEA-1069-A2D8-08002B30309D}|1"}));
}

TEST_F(DriveDataTest, TheLetterIsSavedUnlessDefaultAndReadBackAfterARestart) {
    TempFolder temp;
    KConfigIni::Initconfig(temp / "config.ini");
    {
        auto drive = Make("disk", "C");
        drive->InitFinished();
        drive->SaveConfig();
        // C is the default letter, so saving it writes only enabled=1.
        EXPECT_EQ(KConfigIni::getConfigSec("disk"), "enabled=1\r\n");
        drive->SetLetter("E");
        drive->SaveConfig();
    }
    KConfigIni::Closeconfig();
    KConfigIni::Initconfig(temp / "config.ini");
    // The restarted source is given no letter. InitFinished reads E back, and the label is
    // published once the runtime advances.
    auto restarted = std::make_unique<TkdDrive>(rt.runtime(), nullptr);
    restarted->SetName("disk");
    restarted->InitFinished();
    EXPECT_EQ(restarted->Letter(), "E");
    rt.advance(10);
    EXPECT_EQ(restarted->GetLabel("Label"), "Data");
    KConfigIni::Closeconfig();
}

TEST_F(DriveDataTest, EveryLiveDriveSourceIsListedInOrder) {
    auto a = Make("a", "C");
    auto b = Make("b", "E");
    auto c = Make("c", "all");
    // AllDrives lists the live sources in creation order, and destroying one removes it from the
    // list.
    EXPECT_EQ(uKdDrive::AllDrives(), (std::vector<TkdDrive*>{a.get(), b.get(), c.get()}));
    b.reset();
    EXPECT_EQ(uKdDrive::AllDrives(), (std::vector<TkdDrive*>{a.get(), c.get()}));
}

} // namespace
