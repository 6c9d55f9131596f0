// The system-information and drive sources over the machine's real probes, read once: values in
// range, not exact.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/uKdDrive.h"
#include "scene/sources/uKdSysInfoData.h"
#include "scene/win/MachineSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace uKdSysInfoData;

class MachineSystemTest : public ::testing::Test {
protected:
    // Points the runtime at the machine's real probes, so every source this fixture makes reads
    // the real system.
    MachineSystemTest() { rt.runtime().system = &scene::win::MachineSystem(); }

    template <class Source> std::unique_ptr<Source> Refreshed() {
        // Each source is made with no parent, named "probe" and refreshed once before any label is
        // read.
        auto source = std::make_unique<Source>(rt.runtime(), nullptr);
        source->SetName("probe");
        source->Refresh();
        return source;
    }
    static long long Number(uKdDataSource::TkdDataSource& source, std::string_view label) {
        // atoll turns non-numeric text into 0, so empty text is flagged here rather than passing
        // as zero.
        const std::string text = source.GetLabel(label);
        EXPECT_FALSE(text.empty()) << label;
        return std::atoll(text.c_str());
    }
    static void ExpectPercent(uKdDataSource::TkdDataSource& source, std::string_view label) {
        const long long value = Number(source, label);
        EXPECT_GE(value, 0) << label;
        EXPECT_LE(value, 100) << label;
    }

    scene::ManualSceneRuntime rt;
};

TEST_F(MachineSystemTest, ComputerMemoryPowerAndRecycleBin) {
    auto info = Refreshed<TkdSysInfoData>();
    EXPECT_FALSE(info->GetLabel("COMPUTER_NAME").empty());
    EXPECT_FALSE(info->GetLabel("USER_NAME").empty());
    EXPECT_NE(info->GetLabel("OS_VERSION").find("Windows"), std::string::npos);
    EXPECT_EQ(info->GetLabel("OS_BITS"), "64");

    auto ram = Refreshed<TkdRAM>();
    for (const char* prefix : {"PhysRam", "Swap", "Memory"}) {
        const std::string p = prefix;
        ExpectPercent(*ram, p + "Percent");
        // Used and available must add up exactly, for example 37 + 63 = 100.
        EXPECT_EQ(Number(*ram, p + "Percent") + Number(*ram, p + "AvailPercent"), 100) << p;
        EXPECT_GT(std::atof(ram->GetLabel(p + "Total").c_str()), 0) << p;
        EXPECT_FALSE(ram->GetLabel(p + "TotalTxt").empty()) << p;
    }
    std::printf("memory: %s of %s physical, %s of %s page file\n", ram->GetLabel("PhysRamUsedTxt").c_str(),
                ram->GetLabel("PhysRamTotalTxt").c_str(), ram->GetLabel("SwapUsedTxt").c_str(),
                ram->GetLabel("SwapTotalTxt").c_str());

    auto battery = Refreshed<TkdBattery>();
    const long long status = Number(*battery, "status");
    // Only these four status values are accepted.
    EXPECT_TRUE(status == 0 || status == 1 || status == 2 || status == 255) << status;
    ExpectPercent(*battery, "percent");
    // The lifetime text must be exactly five characters long.
    EXPECT_EQ(battery->GetLabel("lifetimeText").size(), 5u);

    auto bin = Refreshed<TkdRecycleBin>();
    EXPECT_GE(Number(*bin, "Count"), 0);
    EXPECT_GE(Number(*bin, "Size"), 0);
}

TEST_F(MachineSystemTest, TheProcessorsClockIsMeasuredWithoutRaisingThePriority) {
    // The class is recorded first so any change during the measurement can be seen.
    const DWORD priorityClass = GetPriorityClass(GetCurrentProcess());
    auto cpu = std::make_unique<TkdCPU>(rt.runtime(), nullptr);
    cpu->SetName("cpu");
    // The measurement runs on its worker for about half a second; the process keeps its class.
    bool raised = false;
    // Polls at most 500 times, 10 ms apart, about five seconds in all. The loop stops as soon as
    // the measurement ends, refreshing the source on each turn.
    for (int i = 0; i < 500 && cpu->IsMeasuringSpeed(); ++i) {
        raised = raised || GetPriorityClass(GetCurrentProcess()) != priorityClass;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cpu->Refresh();
    }
    EXPECT_FALSE(raised);
    // The measured clock must lie between 100 million and 10 billion.
    EXPECT_GT(cpu->cpuSpeed, 100'000'000);
    EXPECT_LT(cpu->cpuSpeed, 10'000'000'000);
    const std::string withUnit = cpu->GetLabel("SpeedWithUnit");
    EXPECT_TRUE(withUnit.ends_with("GHz") || withUnit.ends_with("MHz")) << withUnit;
    const long long count = Number(*cpu, "Count");
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 32);
    ExpectPercent(*cpu, "Percent");
    ExpectPercent(*cpu, "CorePercent1");
    std::printf("processor: %s, %s, %lld core(s) counted, %s %%\n", cpu->GetLabel("Name").c_str(), withUnit.c_str(),
                count, cpu->GetLabel("Percent").c_str());
}

TEST_F(MachineSystemTest, TheSystemDriveAllFixedDrivesAndALetterWithNoDrive) {
    auto c = std::make_unique<uKdDrive::TkdDrive>(rt.runtime(), nullptr);
    c->Refresh();
    EXPECT_EQ(c->GetLabel("Type"), "3");
    EXPECT_EQ(c->GetLabel("Path"), "C:\\");
    EXPECT_GT(std::atof(c->GetLabel("TotalM").c_str()), 0);
    ExpectPercent(*c, "Percent");

    auto all = std::make_unique<uKdDrive::TkdDrive>(rt.runtime(), nullptr);
    // "all" adds up the drives, so its total is at least C's and its path reads "Computer".
    all->SetLetter("all");
    EXPECT_GE(std::atof(all->GetLabel("TotalM").c_str()), std::atof(c->GetLabel("TotalM").c_str()));
    EXPECT_EQ(all->GetLabel("Path"), "Computer");

    char missing = 0;
    // Searches from Z down to D for the first letter with no root directory. If none is found,
    // missing stays 0 and the assert below fails.
    for (char letter = 'Z'; letter >= 'D' && !missing; --letter) {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR)
            missing = letter;
    }
    ASSERT_NE(missing, 0);
    c->SetLetter(std::string(1, missing));
    // A letter with no drive reports zero totals and uses the letter itself as its label.
    EXPECT_EQ(c->GetLabel("TotalM"), "0");
    EXPECT_EQ(c->GetLabel("Percent"), "0");
    EXPECT_EQ(c->GetLabel("Label"), std::string(1, missing));
}

} // namespace
