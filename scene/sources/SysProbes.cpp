/*
 * Supplies the system that sources fall back on when the runtime carries none: probes whose every
 * query reports failure or emptiness, and actions that do nothing, bundled once and handed out by
 * reference.
 */
#include "scene/sources/SysProbes.h"

#include "scene/runtime/SceneRuntime.h"

namespace SysProbes {

namespace {

// Drive type NoRootDir makes every letter look like no drive, and the meter and the clock measurer
// come back null, so callers must test them before use.
class NoProbes final : public TProbes {
public:
    TSysInfoFigures SystemInfo() override { return {}; }
    std::optional<kMemory::MemoryStatus> MemoryStatus() override { return std::nullopt; }
    std::optional<KBattery::PowerStatus> PowerStatus() override { return std::nullopt; }
    TRecycleFigures RecycleBin() override { return {}; }
    TDriveType DriveType(char) override { return TDriveType::NoRootDir; }
    std::optional<std::string> VolumeName(char) override { return std::nullopt; }
    std::optional<KSystemFigures::DiskFigures> DiskSize(char) override { return std::nullopt; }
    std::unique_ptr<TCpuMeter> NewCpuMeter() override { return nullptr; }
    std::string CpuName() override { return {}; }
    std::function<double()> CpuSpeedMeter() override { return nullptr; }
};

class NoActions final : public TActions {
public:
    void OpenShortcutThread(std::string_view, std::string_view, std::string_view, int) override {}
    // False, so an action that waits on this confirmation never goes ahead.
    bool Confirm(std::string_view) override { return false; }
    void EmptyRecycleBinThread() override {}
    void RunExeThread(std::string_view, std::string_view, int) override {}
    void SendCopyDataMsg_Thread(std::string_view, std::string_view, int) override {}
};

} // namespace

// Function-local statics are built on the first call and live to the end of the program, so the
// returned reference stays valid for any caller.
const TSystemServices& NoSystem() {
    static NoProbes probes;
    static NoActions actions;
    static const TSystemServices services{probes, actions};
    return services;
}

const TSystemServices& SystemOf(const scene::SceneRuntime& runtime) {
    return runtime.system ? *runtime.system : NoSystem();
}

} // namespace SysProbes
