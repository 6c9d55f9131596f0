/*
 * Defines the system sources built on TkdSysSource: computer and user names, memory, processor
 * usage and clock, battery and recycle bin. Each UpdateLabels first runs the base data source's
 * step, then asks the runtime's probes and publishes the results as labels, with numbers written
 * as decimal text through SetNumber. The processor source alone keeps state across refreshes: it
 * starts a clock measurement on a detached thread at construction and takes the result on the
 * first refresh after it ends. It also measures each usage against the sample before it. The
 * shared "open" command launches each source's own tool.
 */
#include "scene/sources/uKdSysInfoData.h"

#include "shared/KLang.h"
#include "shared/KSystemFigures.h"
#include "shared/kMemory.h"
#include "shared/kStrings.h"

#include "kit/base/Rounding.h"
#include "kit/meta/Declare.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace uKdSysInfoData {

namespace {

constexpr int kShowNormal = 1;

bool IsCmd(std::string_view aCmd, std::string_view name) {
    return kStrings::eq(aCmd, name);
}

int Clamp100(int percent) {
    return std::clamp(percent, 0, 100);
}

// At most one decimal, whole values without one ("512", "1.5").
std::string Megabytes(float megabytes) {
    return kStrings::kfloattostr(megabytes, "0", true);
}

// Exactly one decimal ("0.0", "1.5").
std::string OneDecimal(double value) {
    return kStrings::kfloattostr(static_cast<float>(value), "0", false);
}

// The clock in decimal units: "800MHz", "3GHz", "3.4GHz".
std::string DecimalHzText(std::int64_t hz) {
    // For example, 800e6 Hz is 800 MHz and stays in MHz, while 3.4e9 Hz is 3400 MHz and becomes
    // "3.4GHz"; exactly 1000 MHz already reads "1GHz".
    const double megahertz = static_cast<double>(hz) / 1e6;
    if (megahertz < 1000)
        return kStrings::kfloattostr(static_cast<float>(megahertz), "0", true) + "MHz";
    return kStrings::kfloattostr(static_cast<float>(megahertz / 1000), "0", true) + "GHz";
}

} // namespace

// --- TkdSysSource

TkdSysSource::TkdSysSource(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdDataSource(runtime, owner), m_system(SysProbes::SystemOf(runtime)) {}

const kit::meta::ClassInfo& TkdSysSource::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdSysSource", &TkdDataSource::staticClass, {}};
    return info;
}

void TkdSysSource::SetNumber(std::string_view label, std::int64_t value) {
    SetLabel(label, std::to_string(value));
}

// Only "open" is handled here, with no parameter or folder; every other command goes to the data
// source.
bool TkdSysSource::Cmd(std::string_view aCmd) {
    if (!IsCmd(aCmd, "open"))
        return TkdDataSource::Cmd(aCmd);
    Actions().OpenShortcutThread(OpenTool(), "", "", kShowNormal);
    return true;
}

// --- TkdSysInfoData

const kit::meta::ClassInfo& TkdSysInfoData::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdSysInfoData", &TkdSysSource::staticClass, {}};
    return info;
}

void TkdSysInfoData::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    // All four labels come from one probe call per refresh.
    const SysProbes::TSysInfoFigures info = Probes().SystemInfo();
    SetLabel("COMPUTER_NAME", info.deviceName);
    SetLabel("USER_NAME", info.loginName);
    SetLabel("OS_VERSION", info.osVersion);
    SetNumber("OS_BITS", info.osBit);
}

// --- TkdRAM

namespace {

// These are references, not copies: they point at kMemory's figures, which ApplyMemoryStatus fills
// just before the groups are read, so each refresh publishes the new status.
struct MemoryGroup {
    const float& total;
    const float& avail;
    const float& used;
    const std::string& totalTxt;
    const std::string& availTxt;
    const std::string& usedTxt;
    const int& percent;
    const int& availPercent;
    const int& tenth;
};

} // namespace

const kit::meta::ClassInfo& TkdRAM::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdRAM", &TkdSysSource::staticClass, {}};
    return info;
}

// Each prefix carries what it names: the probe's "Memory" figures are the commit limit (the
// page file) and its "Swap" figures the virtual address space, so they trade places here.
void TkdRAM::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    using namespace kMemory;
    ApplyMemoryStatus(Probes().MemoryStatus());
    const struct {
        const char* prefix;
        MemoryGroup figures;
    } groups[] = {
        {"PhysRam", {PhysTotal, PhysAvail, PhysUsed, PhysTotalTxt, PhysAvailTxt, PhysUsedTxt, PhysPercent,
                     PhysAvailPercent, PhysTenth}},
        {"Swap", {MemoryTotal, MemoryAvail, MemoryUsed, MemoryTotalTxt, MemoryAvailTxt, MemoryUsedTxt,
                  MemoryPercent, MemoryAvailPercent, MemoryTenth}},
        {"Memory", {SwapTotal, SwapAvail, SwapUsed, SwapTotalTxt, SwapAvailTxt, SwapUsedTxt, SwapPercent,
                    SwapAvailPercent, SwapTenth}},
    };
    // Each prefix gets nine labels: for example, "PhysRam" yields PhysRamPercent,
    // PhysRamAvailPercent and PhysRamTenth, the Total, Avail and Used figures in megabytes, and
    // their Txt forms.
    for (const auto& group : groups) {
        const std::string prefix = group.prefix;
        const MemoryGroup& g = group.figures;
        SetNumber(prefix + "Percent", g.percent);
        SetNumber(prefix + "AvailPercent", g.availPercent);
        SetNumber(prefix + "Tenth", g.tenth);
        SetLabel(prefix + "Total", Megabytes(g.total));
        SetLabel(prefix + "Avail", Megabytes(g.avail));
        SetLabel(prefix + "Used", Megabytes(g.used));
        SetLabel(prefix + "TotalTxt", g.totalTxt);
        SetLabel(prefix + "AvailTxt", g.availTxt);
        SetLabel(prefix + "UsedTxt", g.usedTxt);
    }
}

// --- TkdCPU

// What the measuring thread hands over: the clock in MHz, once done is set.
struct TkdCPU::TSpeedMeasure {
    std::atomic<bool> done{false};
    double megahertz = 0;
};

TkdCPU::TkdCPU(scene::SceneRuntime& runtime, kit::meta::Object* owner) : TkdSysSource(runtime, owner) {
    // A throwing probe ends construction quietly: fields set before it keep their values and the
    // rest keep their defaults.
    try {
        cpuName = Probes().CpuName();
        // Half a second of counting: on a worker, and at the process's own priority.
        if (std::function<double()> meter = Probes().CpuSpeedMeter()) {
            m_speed = std::make_shared<TSpeedMeasure>();
            // The thread shares ownership of the result, so it can finish after this source is
            // gone. A throwing meter reports 0, which TakeMeasuredSpeed discards.
            std::thread([meter = std::move(meter), result = m_speed] {
                double megahertz = 0;
                try {
                    megahertz = meter();
                } catch (...) {
                }
                result->megahertz = megahertz;
                // The flag is released after megahertz is written, so the main thread that sees
                // done also sees the figure.
                result->done.store(true, std::memory_order_release);
            }).detach();
        }
        cpu = Probes().NewCpuMeter();
        const int cores = cpu ? cpu->CPUCoreCount() : 1;
        // A missing meter counts as one core, and more than kMaxCores are cut to kMaxCores.
        CpuCount = std::clamp(cores, 1, kMaxCores);
        // A usage is measured between two samples: the first is taken now, so that the first
        // refresh already publishes a real figure rather than 0.
        if (cpu) {
            if (CpuCount > 1)
                cpu->InitCPU();
            else
                cpu->CPUUsage();
        }
    } catch (...) {
    }
}

const kit::meta::ClassInfo& TkdCPU::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdCPU", &TkdSysSource::staticClass, {}};
    return info;
}

void TkdCPU::TakeMeasuredSpeed() {
    // Speed keeps its earlier value until the worker is done, and for good when no meter existed.
    if (!m_speed || !m_speed->done.load(std::memory_order_acquire))
        return;
    const double megahertz = m_speed->megahertz;
    // The result is dropped once read, so it is taken a single time.
    m_speed.reset();
    // Zero, negative, NaN or infinite readings are ignored. For example, 3400 MHz gives cpuSpeed
    // 3400000000 and "3.4GHz".
    if (!(megahertz > 0) || !std::isfinite(megahertz))
        return;
    cpuSpeed = std::llround(megahertz * 1e6);
    cpuSpeedTxt = DecimalHzText(cpuSpeed);
}

void TkdCPU::SetCore(int labelNumber, int percent) {
    const std::string number = std::to_string(labelNumber);
    SetNumber("CorePercent" + number, percent);
    // Each core gets a percent label and a tenth label under the same number.
    SetNumber("CoreTenth" + number, KSystemFigures::ToTenth(percent));
}

// The overall usage is the one core's, published as core 0 and core 1 alike; the others read 0.
void TkdCPU::UpdateOneCore() {
    Percent = Clamp100(cpu ? cpu->CPUUsage() : 0);
    CorePercent[0] = Percent;
    SetCore(0, Percent);
    SetCore(1, Percent);
    // Labels 2 to kMaxCores+1, and CorePercent[1] to CorePercent[kMaxCores], are set to 0 on every
    // refresh on this path.
    for (int i = 1; i <= kMaxCores; ++i) {
        CorePercent[i] = 0;
        SetCore(i + 1, 0);
    }
}

void TkdCPU::UpdateCores() {
    // A fresh sample is taken first, because each core's usage is measured against the sample
    // before it; for the first refresh, that earlier sample comes from construction.
    cpu->InitCPU();
    int sum = 0;
    // Core index 0 publishes as label 1, so label 0 is not set on this path.
    for (int index = 0; index < CpuCount; ++index) {
        const int usage = Clamp100(cpu->CPUCoreUsage(index));
        CorePercent[index] = usage;
        SetCore(index + 1, usage);
        sum += usage;
    }
    // The mean is rounded half to even. For example, 50 and 51 on two cores give 101/2 = 50.5,
    // published as 50, while 50, 51 and 0 on three cores give 33.67, published as 34.
    Percent = static_cast<int>(kit::roundHalfEven(static_cast<double>(sum) / CpuCount));
}

void TkdCPU::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    TakeMeasuredSpeed();
    SetLabel("Name", cpuName);
    SetNumber("Speed", cpuSpeed);
    SetLabel("SpeedWithUnit", cpuSpeedTxt);
    // The per-core path needs both a meter and more than one core; otherwise the single overall
    // usage is taken.
    if (CpuCount > 1 && cpu)
        UpdateCores();
    else
        UpdateOneCore();
    Tenth = KSystemFigures::ToTenth(Percent);
    SetNumber("Percent", Percent);
    SetNumber("Tenth", Tenth);
    SetNumber("Count", CpuCount);
}

// --- TkdBattery

std::string HoursMinutesText(std::optional<int> seconds) {
    // Hours are not wrapped at 24: 5400 s gives "01:30" and 90000 s gives "25:00", while none or a
    // negative value gives "--:--".
    if (!seconds || *seconds < 0)
        return "--:--";
    char text[32];
    std::snprintf(text, sizeof(text), "%.2d:%.2d", *seconds / 3600, *seconds / 60 % 60);
    return text;
}

const kit::meta::ClassInfo& TkdBattery::staticClass() noexcept {
    static constexpr kit::meta::ClassInfo info{"TkdBattery", &TkdSysSource::staticClass, {}};
    return info;
}

void TkdBattery::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    const std::optional<KBattery::PowerStatus> status = Probes().PowerStatus();
    const KBattery::BatteryInfo info = KBattery::BatteryInfoFromStatus(status);
    // The probe counts an unknown time as 0 s; the texts tell it apart.
    const bool known = info.lifetimeText != "--:--";
    const auto time = [&](std::int32_t reported, int seconds) {
        // A time is shown only when the text is known and the raw figure the probe reported is not
        // negative; a missing status counts as -1.
        return known && reported >= 0 ? std::optional<int>(seconds) : std::nullopt;
    };
    SetNumber("status", info.state);
    SetLabel("statusText", info.stateText);
    SetLabel("isCharging", info.isCharging ? "1" : "0");
    SetLabel("isPlugged", info.state == 1 || info.state == 2 ? "1" : "0");
    SetNumber("percent", info.percent);
    SetNumber("tenth", KSystemFigures::ToTenth(info.percent));
    SetNumber("lifetime", info.lifetime);
    SetNumber("fulltime", info.fulltime);
    SetLabel("lifetimeText", HoursMinutesText(time(status ? status->batteryLifeTime : -1, info.lifetime)));
    SetLabel("fulltimeText", HoursMinutesText(time(status ? status->batteryFullLifeTime : -1, info.fulltime)));
}

// --- TkdRecycleBin

const kit::meta::ClassInfo& TkdRecycleBin::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TkdRecycleBin::GetCount, &TkdRecycleBin::SetCount>("Count"),
        prop<&TkdRecycleBin::GetSize, &TkdRecycleBin::SetSize>("Size"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdRecycleBin", &TkdSysSource::staticClass, props};
    return info;
}

void TkdRecycleBin::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    const SysProbes::TRecycleFigures figures = Probes().RecycleBin();
    // Counts above INT32_MAX are cut to it, and a negative count or size reads 0.
    Count = static_cast<int>(std::clamp<std::int64_t>(figures.count, 0, INT32_MAX));
    Size = std::max<std::int64_t>(figures.bytes, 0);
    const double bytes = static_cast<double>(Size);
    SetNumber("Count", Count);
    SetNumber("Size", Size);
    SetLabel("SizeWithUnit", kStrings::GetFineSizeWithUnit(Size, "0"));
    // The size is divided by 1024 at each step: 1610612736 bytes gives SizeM 1536.0, SizeG 1.5 and
    // SizeT 0.0.
    SetLabel("SizeM", OneDecimal(bytes / 1024 / 1024));
    SetLabel("SizeG", OneDecimal(bytes / 1024 / 1024 / 1024));
    SetLabel("SizeT", OneDecimal(bytes / 1024 / 1024 / 1024 / 1024));
}

bool TkdRecycleBin::Cmd(std::string_view aCmd) {
    if (IsCmd(aCmd, "open"))
        Actions().OpenShortcutThread("recyclebin", "", "", kShowNormal);
    else if (IsCmd(aCmd, "clear")) {
        // Declining the prompt empties nothing, but the command still counts as handled.
        if (Actions().Confirm(KLang::getLang("Clear Recycle Bin?")))
            Actions().EmptyRecycleBinThread();
    } else if (IsCmd(aCmd, "clearWithoutConfirm"))
        Actions().EmptyRecycleBinThread();
    else
        return TkdDataSource::Cmd(aCmd);
    return true;
}

} // namespace uKdSysInfoData
