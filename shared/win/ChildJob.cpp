#include "shared/win/ChildJob.h"

#include "shared/DesktopLayer.h"
#include "base/KDebug.h"
#include "shared/KPath.h"
#include "base/win/WideText.h"

#include <string>
#include <utility>

namespace Win::ChildJob {

namespace {

// Held until the process ends: closing it ends every child.
Win::UniqueKernelHandle& Job() {
    static Win::UniqueKernelHandle job;
    return job;
}

// Puts the suspended child into the job; a child that cannot join still runs, untied.
void Join(HANDLE process) {
    if (Job() && !AssignProcessToJobObject(Job().get(), process))
        KDebug::klog("AssignProcessToJobObject: " + Win::lastErrorText());
}

} // namespace

bool Create() {
    if (Job())
        return true;
    Win::UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        KDebug::klog("CreateJobObjectW: " + Win::lastErrorText());
        return false;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        KDebug::klog("SetInformationJobObject: " + Win::lastErrorText());
        return false;
    }
    Job() = std::move(job);
    return true;
}

std::optional<Child> Start(std::string_view commandLine, std::string_view folder, std::optional<int> showCmd) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCmd) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(*showCmd);
    }
    std::wstring line = Win::toWide(commandLine);
    const std::wstring wideFolder = Win::toWide(folder);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        wideFolder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
        KDebug::klog("CreateProcessW: " + Win::lastErrorText());
        return std::nullopt;
    }
    const Win::UniqueKernelHandle thread(info.hThread);
    Child child{Win::UniqueKernelHandle(info.hProcess), info.dwProcessId};
    Join(child.process.get());
    ResumeThread(thread.get());
    return child;
}

std::optional<Child> RunExe(std::string_view program, std::string_view parameters, int showCmd) {
    return Start(DesktopLayer::CoreCommandLine(program, parameters), KPath::ExtractFilePath(program), showCmd);
}

} // namespace Win::ChildJob
