// The system-information sources over probes the tests fill: their labels at the probes' limits
// and the system tools their commands open.
#include "scene/sources/uKdSysInfoData.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/scene/sources/SourceRuntime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace uKdSysInfoData;
using Labels = std::map<std::string, std::string>;

// Binary units, so 8 GiB is published as 8192 in the MiB-based labels.
constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

class SysInfoDataTest : public ::testing::Test {
protected:
    template <class Source> std::unique_ptr<Source> Make() {
        auto source = std::make_unique<Source>(rt.runtime(), nullptr);
        source->SetName("sys");
        return source;
    }
    // Checks only the listed labels and leaves the rest unchecked; the note names the case when a
    // check fails.
    static void ExpectLabels(uKdDataSource::TkdDataSource& source, const Labels& expected, const std::string& note = {}) {
        for (const auto& [name, value] : expected)
            EXPECT_EQ(source.GetLabel(name), value) << name << " " << note;
    }

    SourceRuntime rt{1000};
    FakeSystem sys{rt.runtime()};
};

TEST_F(SysInfoDataTest, SystemInformationRefreshesEverySecondAndOpensTheTaskManager) {
    sys.probes.sysInfo = {"DESK-7", "ana", "Windows 11", 64};
    auto source = Make<TkdSysInfoData>();
    source->InitFinished();
    // A short advance lets the first refresh after loading publish; the login changed next shows
    // up after another 1000 ms.
    rt.advance(10);
    ExpectLabels(*source, {{"COMPUTER_NAME", "DESK-7"}, {"USER_NAME", "ana"}, {"OS_VERSION", "Windows 11"}, {"OS_BITS", "64"}});
    sys.probes.sysInfo.loginName = "bo";
    rt.advance(1000);
    EXPECT_EQ(source->GetLabel("USER_NAME"), "bo");

    // Command names are trimmed and matched without regard to case, and the base's commands such
    // as Disable still work.
    EXPECT_TRUE(source->Cmd(" OPEN "));
    EXPECT_FALSE(source->Cmd("clear"));
    EXPECT_TRUE(source->Cmd("Disable")) << "the base's commands still answer";
    EXPECT_FALSE(source->GetEnabled());
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"open TaskMgr|||1"}));
}

TEST_F(SysInfoDataTest, MemoryLabelsNameWhatTheyMeasure) {
    kMemory::MemoryStatus status;
    status.memoryLoad = 62;
    status.totalPhys = 8 * kGiB;
    status.availPhys = 3 * kGiB;
    status.totalPageFile = 12 * kGiB; // the commit limit: physical memory and the page file
    status.availPageFile = 6 * kGiB;
    status.totalVirtual = 128 * kGiB;
    status.availVirtual = 96 * kGiB + 512 * kMiB;
    sys.probes.memory = status;
    auto source = Make<TkdRAM>();
    // Physical memory: 38 = 100 - 62, used 5120 = 8192 - 3072 MiB. Page file: 6 of 12 GiB used, so
    // 50%. Virtual memory: 131072 - 98816 = 32256 MiB used, 24.6% shown as 25, with tenth 2.
    source->Refresh();
    ExpectLabels(*source, {
        {"PhysRamPercent", "62"}, {"PhysRamAvailPercent", "38"}, {"PhysRamTenth", "6"},
        {"PhysRamTotal", "8192"}, {"PhysRamAvail", "3072"}, {"PhysRamUsed", "5120"},
        {"PhysRamTotalTxt", "8G"}, {"PhysRamAvailTxt", "3G"}, {"PhysRamUsedTxt", "5G"},
        {"SwapPercent", "50"}, {"SwapAvailPercent", "50"}, {"SwapTenth", "5"},
        {"SwapTotal", "12288"}, {"SwapUsed", "6144"}, {"SwapTotalTxt", "12G"},
        {"MemoryPercent", "25"}, {"MemoryAvailPercent", "75"}, {"MemoryTenth", "2"},
        {"MemoryTotal", "131072"}, {"MemoryAvail", "98816"}, {"MemoryUsed", "32256"},
        {"MemoryAvailTxt", "96.5G"},
    });

    sys.probes.memory = std::nullopt;
    source->Refresh();
    // After a failed query, numbers read 0 and texts read empty instead of keeping the last
    // figures.
    ExpectLabels(*source, {{"PhysRamPercent", "0"}, {"PhysRamTotal", "0"}, {"PhysRamTotalTxt", ""}, {"SwapTenth", "0"},
                           {"MemoryUsed", "0"}},
                 "a failed query leaves nothing of the last figures");
    EXPECT_TRUE(source->Cmd("open"));
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"open TaskMgr|||1"}));
}

// --- The processor

TEST_F(SysInfoDataTest, OneCorePublishesItsUsageAsCoreZeroAndOneAndZerosAfter) {
    // Core counts below one count as one core, and usage is clamped to 0..100, so 150 shows 100
    // and -4 shows 0.
    struct Case {
        int coreCount; // as the meter reports it
        int usage;
        const char* percent;
        const char* tenth;
    } cases[] = {{-1, 37, "37", "4"}, {0, 150, "100", "10"}, {1, -4, "0", "0"}, {1, 95, "95", "9"}};
    for (const Case& c : cases) {
        sys.probes.cpuCoreCount = c.coreCount;
        sys.probes.cpuTotal = c.usage;
        auto source = Make<TkdCPU>();
        source->Refresh();
        const std::string note = "cores " + std::to_string(c.coreCount) + ", usage " + std::to_string(c.usage);
        EXPECT_EQ(source->CpuCount, 1) << note;
        // With one core, the total usage is published as CorePercent0 and CorePercent1; labels up
        // to 33 read "0" and 34 has no label.
        ExpectLabels(*source, {{"Percent", c.percent}, {"Tenth", c.tenth}, {"Count", "1"}, {"CorePercent0", c.percent},
                               {"CoreTenth0", c.tenth}, {"CorePercent1", c.percent}, {"CoreTenth1", c.tenth},
                               {"CorePercent2", "0"}, {"CoreTenth33", "0"}, {"CorePercent34", ""}},
                     note);
        EXPECT_EQ(sys.probes.cpuSamples, 0) << "one core needs no per-core sample";
    }
}

TEST_F(SysInfoDataTest, SeveralCoresPublishEachCoreAndTheirMean) {
    sys.probes.cpuCoreCount = 4;
    sys.probes.cpuCores = {10, 25, 130, -5};
    auto source = Make<TkdCPU>();
    // Construction takes one sample, and each refresh takes one more.
    EXPECT_EQ(sys.probes.cpuSamples, 1) << "the first sample is taken at once, so the first refresh has a usage";
    source->Refresh();
    EXPECT_EQ(sys.probes.cpuSamples, 2);
    // Cores are numbered from 1 and clamped one by one: 10, 25, 100 and 0 sum to 135, so the mean
    // is 33.75, published as 34 with tenth 3.
    ExpectLabels(*source, {{"Count", "4"}, {"CorePercent1", "10"}, {"CoreTenth1", "1"}, {"CorePercent2", "25"},
                           {"CorePercent3", "100"}, {"CoreTenth3", "10"}, {"CorePercent4", "0"}, {"CorePercent5", ""},
                           {"CorePercent0", ""}, {"Percent", "34"}, {"Tenth", "3"}});

    // 48 reported cores are cut to kMaxCores, so Count is "32" and CorePercent32 is the last label
    // filled.
    sys.probes.cpuCoreCount = 48;
    sys.probes.cpuCores.assign(48, 50);
    auto many = Make<TkdCPU>();
    many->Refresh();
    EXPECT_EQ(many->CpuCount, TkdCPU::kMaxCores);
    ExpectLabels(*many, {{"Count", "32"}, {"CorePercent32", "50"}, {"CorePercent33", ""}, {"Percent", "50"}});
}

TEST_F(SysInfoDataTest, TheClockIsMeasuredOffTheMainThreadAndShownInDecimalUnits) {
    // Speed is megahertz times one million in hertz; the unit text uses 1000 steps, so 3000 gives
    // "3GHz", 2995.2 gives "3.0GHz", 800 stays "800MHz" and 0 gives empty text.
    struct Case {
        double megahertz;
        const char* speed;
        const char* withUnit;
    } cases[] = {
        {3000, "3000000000", "3GHz"}, {3400, "3400000000", "3.4GHz"}, {2995.2, "2995200000", "3.0GHz"},
        {800, "800000000", "800MHz"}, {0, "0", ""},
    };
    for (const Case& c : cases) {
        sys.probes.cpuMegahertz = c.megahertz;
        *sys.probes.speedThread = std::thread::id();
        auto source = Make<TkdCPU>();
        // The measurement ends on its worker; the first refresh after it publishes the clock.
        source->Refresh();
        // Polls up to 5000 times at 1 ms each, refreshing every time, until the measurement ends.
        for (int i = 0; i < 5000 && source->IsMeasuringSpeed(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            source->Refresh();
        }
        EXPECT_FALSE(source->IsMeasuringSpeed());
        EXPECT_NE(sys.probes.speedThread->load(), std::this_thread::get_id());
        ExpectLabels(*source, {{"Name", "Test CPU 9000"}, {"Speed", c.speed}, {"SpeedWithUnit", c.withUnit}},
                     std::to_string(c.megahertz));
    }
}

TEST_F(SysInfoDataTest, WithoutASystemTheProcessorReadsNothingAndCommandsDoNothing) {
    // Without a system the processor publishes zeros and one core, and "open" is still accepted
    // but opens nothing.
    rt.runtime().system = nullptr;
    auto source = Make<TkdCPU>();
    source->Refresh();
    ExpectLabels(*source, {{"Name", ""}, {"Speed", "0"}, {"SpeedWithUnit", ""}, {"Percent", "0"}, {"Count", "1"}});
    EXPECT_TRUE(source->Cmd("open"));
    EXPECT_TRUE(sys.actions.calls.empty());
}

// --- Power

TEST_F(SysInfoDataTest, BatteryTimesReadInHoursAndMinutes) {
    using KBattery::PowerStatus;
    // Times are seconds shown as hours:minutes with minutes cut down: 5400 gives 01:30, 3599 gives
    // 00:59, 36060 gives 10:01; an unknown time (-1) or no data gives "--:--".
    struct Case {
        const char* name;
        std::optional<PowerStatus> status;
        Labels labels;
    } cases[] = {
        {"no data",
         std::nullopt,
         {{"status", "255"}, {"statusText", "unknown"}, {"isCharging", "0"}, {"isPlugged", "0"}, {"percent", "100"},
          {"tenth", "10"}, {"lifetime", "0"}, {"lifetimeText", "--:--"}, {"fulltimeText", "--:--"}}},
        {"no battery",
         PowerStatus{1, 128, 255, -1, -1},
         {{"status", "255"}, {"isPlugged", "0"}, {"percent", "100"}, {"lifetimeText", "--:--"}}},
        {"low and charging",
         PowerStatus{1, 2 | 8, 40, 5400, -1},
         {{"status", "2"}, {"statusText", "charging"}, {"isCharging", "1"}, {"isPlugged", "1"}, {"percent", "40"},
          {"tenth", "4"}, {"lifetime", "5400"}, {"lifetimeText", "01:30"}, {"fulltime", "0"}, {"fulltimeText", "--:--"}}},
        {"on battery",
         PowerStatus{0, 1, 95, 3599, 36060},
         {{"status", "0"}, {"statusText", "unplugged"}, {"isCharging", "0"}, {"isPlugged", "0"}, {"tenth", "9"},
          {"lifetimeText", "00:59"}, {"fulltime", "36060"}, {"fulltimeText", "10:01"}}},
        {"plugged, full",
         PowerStatus{1, 1, 100, 0, 0},
         {{"status", "1"}, {"statusText", "plugged"}, {"isPlugged", "1"}, {"lifetimeText", "00:00"}}},
    };
    // One source is refreshed through all cases, so each case reads what was left by the one
    // before it.
    auto source = Make<TkdBattery>();
    for (const Case& c : cases) {
        sys.probes.power = c.status;
        source->Refresh();
        ExpectLabels(*source, c.labels, c.name);
    }
    // Hours are not capped at two digits: 360000 s is 100 hours.
    EXPECT_EQ(HoursMinutesText(360000), "100:00");
    EXPECT_TRUE(source->Cmd("open"));
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"open ControlPanel|||1"}));
}

// --- The recycle bin

TEST_F(SysInfoDataTest, RecycleBinFiguresAndSizes) {
    // 1610612736 bytes is 1.5 GiB, so 1536.0 MiB and 0.0 TiB; negative figures read 0;
    // 3298534883328 bytes is 3 TiB, shown as "3072G" with SizeT 3.0; zero bytes shows "0M".
    struct Case {
        SysProbes::TRecycleFigures figures;
        Labels labels;
    } cases[] = {
        {{3, 1610612736},
         {{"Count", "3"}, {"Size", "1610612736"}, {"SizeWithUnit", "1.5G"}, {"SizeM", "1536.0"}, {"SizeG", "1.5"},
          {"SizeT", "0.0"}}},
        {{0, 0}, {{"Count", "0"}, {"Size", "0"}, {"SizeWithUnit", "0M"}, {"SizeM", "0.0"}, {"SizeT", "0.0"}}},
        {{-1, -5}, {{"Count", "0"}, {"Size", "0"}}},
        {{1, 3298534883328}, {{"SizeWithUnit", "3072G"}, {"SizeT", "3.0"}}},
    };
    auto source = Make<TkdRecycleBin>();
    for (const Case& c : cases) {
        sys.probes.recycle = c.figures;
        source->Refresh();
        ExpectLabels(*source, c.labels, std::to_string(c.figures.bytes));
    }
    // GetSize returns the byte count from the last refresh.
    EXPECT_EQ(source->GetSize(), 3298534883328);
}

TEST_F(SysInfoDataTest, ClearingTheRecycleBinAsksFirstUnlessToldNotTo) {
    auto source = Make<TkdRecycleBin>();
    // Answers are used in order: the first "clear" is refused and empties nothing, the second is
    // accepted, and clearWithoutConfirm empties without asking.
    sys.actions.answers = {false, true};
    EXPECT_TRUE(source->Cmd("clear")) << "a refusal is still a recognised command";
    EXPECT_TRUE(source->Cmd("Clear"));
    EXPECT_TRUE(source->Cmd("clearWithoutConfirm"));
    EXPECT_TRUE(source->Cmd("open"));
    EXPECT_EQ(sys.actions.calls, (std::vector<std::string>{"ask Clear Recycle Bin?", "ask Clear Recycle Bin?", "empty",
                                                           "empty", "open recyclebin|||1"}));
}

} // namespace
