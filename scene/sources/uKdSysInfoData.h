// The system-information sources: computer and user, memory, processor load, power and the
// recycle bin, each publishing the figures of a system probe every second and opening the
// matching system tool on "open".
#pragma once

#include "scene/sources/SysProbes.h"
#include "scene/sources/uKdDataSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace uKdSysInfoData {

using uKdDataSource::TkdDataSource;

// A source of this unit: the runtime's system (or none) at hand. Main thread only.
class TkdSysSource : public TkdDataSource {
public:
    TkdSysSource(scene::SceneRuntime& runtime, kit::meta::Object* owner);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // "open": the system tool OpenTool names.
    bool Cmd(std::string_view aCmd) override;
    using TkdDataSource::Cmd;

protected:
    // The system tool "open" starts: the task manager unless a source names another.
    virtual std::string_view OpenTool() const { return "TaskMgr"; }
    SysProbes::TProbes& Probes() const { return m_system.probes; }
    SysProbes::TActions& Actions() const { return m_system.actions; }
    void SetNumber(std::string_view label, std::int64_t value);

private:
    const SysProbes::TSystemServices& m_system;
};

// COMPUTER_NAME, USER_NAME, OS_VERSION, OS_BITS.
class TkdSysInfoData : public TkdSysSource {
public:
    using TkdSysSource::TkdSysSource;
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void UpdateLabels() override;
};

// Physical memory (PhysRam...), the page file (Swap...) and virtual memory (Memory...): Percent,
// AvailPercent, Tenth, Total, Avail, Used (megabytes) and TotalTxt, AvailTxt, UsedTxt.
class TkdRAM : public TkdSysSource {
public:
    using TkdSysSource::TkdSysSource;
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void UpdateLabels() override;
};

// Name, Speed (Hz), SpeedWithUnit ("3.4GHz"), Percent, Tenth, Count, and per core
// CorePercent1.. and CoreTenth1.. (with one core also CorePercent0, and 2 to 33 at "0").
class TkdCPU : public TkdSysSource {
public:
    static constexpr int kMaxCores = 32;

    // Reads the processor's name and core count; its clock is measured on a worker thread and
    // published from the first refresh after the measurement.
    TkdCPU(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void UpdateLabels() override;
    // True until a refresh has taken the measured clock.
    bool IsMeasuringSpeed() const { return m_speed != nullptr; }

    std::string cpuName;
    std::string cpuSpeedTxt;
    std::int64_t cpuSpeed = 0; // Hz
    int Percent = 0;
    int Tenth = 0;
    std::array<int, kMaxCores + 1> CorePercent{};
    int CpuCount = 1;

private:
    struct TSpeedMeasure;
    void TakeMeasuredSpeed();
    void UpdateOneCore();
    void UpdateCores();
    void SetCore(int labelNumber, int percent);

    std::unique_ptr<SysProbes::TCpuMeter> cpu; // nullptr: nothing to measure with
    std::shared_ptr<TSpeedMeasure> m_speed;    // shared with the measuring thread; null once taken
};

// status, statusText, isCharging, isPlugged, percent, tenth, lifetime and fulltime (seconds),
// lifetimeText and fulltimeText (hours and minutes, "--:--" when unknown).
class TkdBattery : public TkdSysSource {
public:
    using TkdSysSource::TkdSysSource;
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void UpdateLabels() override;

protected:
    // "open": the control panel.
    std::string_view OpenTool() const override { return "ControlPanel"; }
};

// Hours and minutes of a time in seconds, each at least two digits ("01:30"); "--:--" for none.
std::string HoursMinutesText(std::optional<int> seconds);

// Count, Size (bytes), SizeWithUnit, SizeM, SizeG, SizeT.
class TkdRecycleBin : public TkdSysSource {
public:
    using TkdSysSource::TkdSysSource;
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    void UpdateLabels() override;
    // "open": the recycle bin's folder; "clear": empties it once the user agrees;
    // "clearWithoutConfirm": empties it.
    bool Cmd(std::string_view aCmd) override;
    using TkdDataSource::Cmd;

    int GetCount() const { return Count; }
    void SetCount(int value) { Count = value; }
    std::int64_t GetSize() const { return Size; }
    void SetSize(std::int64_t value) { Size = value; }

private:
    int Count = 0;
    std::int64_t Size = 0;
};

} // namespace uKdSysInfoData
