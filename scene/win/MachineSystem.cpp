#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "scene/win/MachineSystem.h"

#include "shared/KSysInfo.h"
#include "shared/KUtils.h"
#include "shared/win/KCPU.h"
#include "shared/win/KSystem.h"

namespace scene::win {

namespace {

// A drive without a medium must answer "not ready", not ask the user to insert one.
class NoCriticalErrorBoxes {
public:
    NoCriticalErrorBoxes() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &m_previous); }
    ~NoCriticalErrorBoxes() { SetThreadErrorMode(m_previous, nullptr); }
    NoCriticalErrorBoxes(const NoCriticalErrorBoxes&) = delete;
    NoCriticalErrorBoxes& operator=(const NoCriticalErrorBoxes&) = delete;

private:
    DWORD m_previous = 0;
};

class MachineCpuMeter final : public SysProbes::TCpuMeter {
public:
    int CPUUsage() override { return m_meter.CPUUsage(); }
    void InitCPU() override { m_meter.InitCPU(); }
    int CPUCoreCount() override { return m_meter.CPUCoreCount(); }
    int CPUCoreUsage(int index) override { return m_meter.CPUCoreUsage(index); }

private:
    Win::KCPU::KCPUMeter m_meter;
};

class MachineProbes final : public SysProbes::TProbes {
public:
    SysProbes::TSysInfoFigures SystemInfo() override {
        return {KSysInfo::DeviceName, KSysInfo::LoginName, KSysInfo::OSVersion, KSysInfo::OsBit};
    }
    std::optional<kMemory::MemoryStatus> MemoryStatus() override { return kMemory::QueryMemoryStatus(); }
    std::optional<KBattery::PowerStatus> PowerStatus() override { return KBattery::QueryPowerStatus(); }
    SysProbes::TRecycleFigures RecycleBin() override {
        SysProbes::TRecycleFigures figures;
        Win::KSystem::getRecyclInfo(figures.count, figures.bytes);
        return figures;
    }
    SysProbes::TDriveType DriveType(char letter) override {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        return static_cast<SysProbes::TDriveType>(GetDriveTypeW(root));
    }
    std::optional<std::string> VolumeName(char letter) override {
        const NoCriticalErrorBoxes quiet;
        std::string label;
        if (!Win::KSystem::GetDiskVolumeName(std::string(1, letter), label))
            return std::nullopt;
        return label;
    }
    std::optional<KSystemFigures::DiskFigures> DiskSize(char letter) override {
        const NoCriticalErrorBoxes quiet;
        // The query leaves its outputs alone when it fails.
        KSystemFigures::DiskFigures figures;
        figures.totalMB = -1;
        Win::KSystem::myGetDiskSize(std::string(1, letter), figures.totalMB, figures.usedMB, figures.freeMB,
                                    figures.usedPercent);
        if (figures.totalMB < 0)
            return std::nullopt;
        return figures;
    }
    std::unique_ptr<SysProbes::TCpuMeter> NewCpuMeter() override { return std::make_unique<MachineCpuMeter>(); }
    std::string CpuName() override { return Win::KCPU::GetCpuInfo().name; }
    std::function<double()> CpuSpeedMeter() override {
        return [] { return Win::KCPU::GetCPUSpeed(); };
    }
};

class MachineActions final : public SysProbes::TActions {
public:
    void OpenShortcutThread(std::string_view path, std::string_view parameter, std::string_view folder,
                            int showCmd) override {
        Win::KSystem::OpenShortcutThread(path, parameter, folder, showCmd);
    }
    bool Confirm(std::string_view question) override {
        constexpr int kOkCancelQuestion = 2;
        return KUtils::ShowMsg(question, kOkCancelQuestion) == IDOK;
    }
    void EmptyRecycleBinThread() override { Win::KSystem::EmptyRecycleBin_Thread(); }
    void RunExeThread(std::string_view program, std::string_view parameters, int showCmd) override {
        Win::KSystem::RunExe_Thread(program, parameters, showCmd);
    }
    void SendCopyDataMsg_Thread(std::string_view windowClass, std::string_view text, int delayMs) override {
        Win::KSystem::SendCopyDataMsg_Thread(windowClass, text, delayMs);
    }
};

} // namespace

const SysProbes::TSystemServices& MachineSystem() {
    static MachineProbes probes;
    static MachineActions actions;
    static const SysProbes::TSystemServices services{probes, actions};
    return services;
}

} // namespace scene::win
