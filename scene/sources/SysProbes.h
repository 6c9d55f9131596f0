// What the system-information, drive and shortcut sources ask of the machine (the probes) and
// ask it to do (the system actions, which the desktop pets use too), behind one small interface:
// the Windows program gives the real ones (scene/win/MachineSystem.h), tests fill their own.
#pragma once

#include "shared/KBattery.h"
#include "shared/KSystemFigures.h"
#include "shared/kMemory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scene {
struct SceneRuntime;
} // namespace scene

namespace SysProbes {

struct TSysInfoFigures {
    std::string deviceName;
    std::string loginName;
    std::string osVersion;
    int osBit = 32;
};

struct TRecycleFigures {
    std::int64_t count = 0;
    std::int64_t bytes = 0;
};

// The platform's drive types (of a drive's root).
enum class TDriveType : int { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

// The usage meter of one processor source (KCPUMeter's operations). Main thread.
class TCpuMeter {
public:
    virtual ~TCpuMeter() = default;
    // Total usage in percent since the previous call.
    virtual int CPUUsage() = 0;
    // Takes a new per-core sample.
    virtual void InitCPU() = 0;
    // The number of processors; not positive when the system cannot tell.
    virtual int CPUCoreCount() = 0;
    // Usage of a core between the last two samples.
    virtual int CPUCoreUsage(int index) = 0;
};

// Main thread, unless said otherwise. Outlives the sources.
class TProbes {
public:
    virtual ~TProbes() = default;
    virtual TSysInfoFigures SystemInfo() = 0;
    // nullopt: the query failed.
    virtual std::optional<kMemory::MemoryStatus> MemoryStatus() = 0;
    virtual std::optional<KBattery::PowerStatus> PowerStatus() = 0;
    virtual TRecycleFigures RecycleBin() = 0;
    // letter: 'A'..'Z'.
    virtual TDriveType DriveType(char letter) = 0;
    // nullopt when the volume cannot be read (no medium).
    virtual std::optional<std::string> VolumeName(char letter) = 0;
    virtual std::optional<KSystemFigures::DiskFigures> DiskSize(char letter) = 0;
    virtual std::unique_ptr<TCpuMeter> NewCpuMeter() = 0;
    virtual std::string CpuName() = 0;
    // A measurement of the processor clock in MHz (0 on failure) that takes about half a second.
    // It runs on a worker thread and owns what it uses, so it may finish after the probes are gone.
    virtual std::function<double()> CpuSpeedMeter() = 0;
};

// The system actions the sources' commands and the desktop pets run. Main thread; each returns at
// once (the work runs on a thread of its own where it may wait).
class TActions {
public:
    virtual ~TActions() = default;
    // Opens a target or a command word (Win.KSystem.OpenShortcut) on a thread of its own.
    virtual void OpenShortcutThread(std::string_view path, std::string_view parameter, std::string_view folder,
                                    int showCmd) = 0;
    // Asks an OK/Cancel question (message box kind 2); true for OK.
    virtual bool Confirm(std::string_view question) = 0;
    virtual void EmptyRecycleBinThread() = 0;
    // Starts a program (or opens a folder) with the shell verb "open" on a worker thread.
    virtual void RunExeThread(std::string_view program, std::string_view parameters, int showCmd) = 0;
    // Sends the text by WM_COPYDATA to the first window of the class, after delayMs, from a
    // worker thread (Win.KSystem.SendCopyDataMsg_Thread); without such a window it is lost.
    virtual void SendCopyDataMsg_Thread(std::string_view windowClass, std::string_view text, int delayMs) = 0;
};

struct TSystemServices {
    TProbes& probes;
    TActions& actions;
};

// Probes that know nothing (every query fails, no processor name or clock) and actions that do
// nothing: what the sources use where the program gives no system.
const TSystemServices& NoSystem();
// The runtime's system, or NoSystem() where it has none.
const TSystemServices& SystemOf(const scene::SceneRuntime& runtime);

} // namespace SysProbes
