// Probes whose answers a test sets and system actions that record what they are asked, given to
// the sources through the manual runtime.
#pragma once

#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/SysProbes.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The meter reads total and per-core usage through references to fields of FakeProbes, so a test
// can change them after the meter is made. The core count is copied when the meter is built, and
// each InitCPU call adds one to the sample count.
class FakeCpuMeter final : public SysProbes::TCpuMeter {
public:
    FakeCpuMeter(int& total, std::vector<int>& cores, int coreCount, int& samples)
        : m_total(total), m_cores(cores), m_coreCount(coreCount), m_samples(samples) {}
    int CPUUsage() override { return m_total; }
    void InitCPU() override { ++m_samples; }
    int CPUCoreCount() override { return m_coreCount; }
    int CPUCoreUsage(int index) override {
        // An index outside the vector reads 0.
        return index >= 0 && index < static_cast<int>(m_cores.size()) ? m_cores[index] : 0;
    }

private:
    int& m_total;
    std::vector<int>& m_cores;
    int m_coreCount;
    int& m_samples;
};

// One drive as the probes report it. A missing volume or size is returned as absent.
struct FakeDisk {
    SysProbes::TDriveType type = SysProbes::TDriveType::Fixed;
    std::optional<std::string> volume;
    std::optional<KSystemFigures::DiskFigures> size; // nullopt: no medium
};

class FakeProbes final : public SysProbes::TProbes {
public:
    SysProbes::TSysInfoFigures sysInfo;
    std::optional<kMemory::MemoryStatus> memory;
    std::optional<KBattery::PowerStatus> power;
    SysProbes::TRecycleFigures recycle;
    std::map<char, FakeDisk> disks; // letters not here have no root folder
    int cpuTotal = 0;
    std::vector<int> cpuCores;
    int cpuCoreCount = -1; // as the meter reports it
    int cpuSamples = 0;
    std::string cpuName = "Test CPU 9000";
    double cpuMegahertz = 0;
    // The thread the clock was measured on, once it was.
    std::shared_ptr<std::atomic<std::thread::id>> speedThread = std::make_shared<std::atomic<std::thread::id>>();

    SysProbes::TSysInfoFigures SystemInfo() override { return sysInfo; }
    std::optional<kMemory::MemoryStatus> MemoryStatus() override { return memory; }
    std::optional<KBattery::PowerStatus> PowerStatus() override { return power; }
    SysProbes::TRecycleFigures RecycleBin() override { return recycle; }
    // Each disk query looks the letter up in disks. A missing letter reads NoRootDir, with no
    // volume and no size.
    SysProbes::TDriveType DriveType(char letter) override {
        const auto found = disks.find(letter);
        return found == disks.end() ? SysProbes::TDriveType::NoRootDir : found->second.type;
    }
    std::optional<std::string> VolumeName(char letter) override {
        const auto found = disks.find(letter);
        return found == disks.end() ? std::nullopt : found->second.volume;
    }
    std::optional<KSystemFigures::DiskFigures> DiskSize(char letter) override {
        const auto found = disks.find(letter);
        return found == disks.end() ? std::nullopt : found->second.size;
    }
    // Each meter is bound to this object's fields, so these probes must outlive every meter they
    // hand out.
    std::unique_ptr<SysProbes::TCpuMeter> NewCpuMeter() override {
        return std::make_unique<FakeCpuMeter>(cpuTotal, cpuCores, cpuCoreCount, cpuSamples);
    }
    std::string CpuName() override { return cpuName; }
    // The megahertz value is captured when the meter is made, so later changes to cpuMegahertz do
    // not reach it. The shared atomic records which thread ran the meter, and the test can read it
    // even if the probes are gone.
    std::function<double()> CpuSpeedMeter() override {
        return [megahertz = cpuMegahertz, thread = speedThread] {
            thread->store(std::this_thread::get_id());
            return megahertz;
        };
    }
};

// Every action is appended to calls as a kind word followed by its arguments joined with |. A test
// can then compare the whole sequence as strings.
class FakeActions final : public SysProbes::TActions {
public:
    std::vector<std::string> calls;
    std::vector<bool> answers; // to Confirm, in order; false once they run out

    void OpenShortcutThread(std::string_view path, std::string_view parameter, std::string_view folder,
                            int showCmd) override {
        calls.push_back("open " + std::string(path) + "|" + std::string(parameter) + "|" + std::string(folder) + "|" +
                        std::to_string(showCmd));
    }
    // Each question is recorded first. Then the first queued answer is removed and returned.
    bool Confirm(std::string_view question) override {
        calls.push_back("ask " + std::string(question));
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void EmptyRecycleBinThread() override { calls.push_back("empty"); }
    void RunExeThread(std::string_view program, std::string_view parameters, int showCmd) override {
        calls.push_back("run " + std::string(program) + "|" + std::string(parameters) + "|" + std::to_string(showCmd));
    }
    void SendCopyDataMsg_Thread(std::string_view windowClass, std::string_view text, int delayMs) override {
        calls.push_back("send " + std::string(windowClass) + "|" + std::string(text) + "|" +
                        std::to_string(delayMs));
    }
};

// Gives the runtime the fake system for as long as it lives.
struct FakeSystem {
    // Points the runtime's system at these services for as long as this object lives, and clears
    // the pointer on destruction. Copying is deleted so that no copy can leave the runtime
    // pointing at the services of a destroyed object.
    explicit FakeSystem(scene::SceneRuntime& runtime) : m_runtime(runtime) { runtime.system = &services; }
    ~FakeSystem() { m_runtime.system = nullptr; }
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Declared before services, which is built from references to them, so both exist when
    // services is constructed.
    FakeProbes probes;
    FakeActions actions;
    SysProbes::TSystemServices services{probes, actions};

private:
    scene::SceneRuntime& m_runtime;
};
