// Ending, suspending and resuming processes, and the window z-order and task-bar actions.
#include "shared/win/KSystem.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <tlhelp32.h>

namespace Win::KSystem {

namespace {

bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring FullImagePath(DWORD processId) {
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = static_cast<DWORD>(std::size(path));
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &size))
        return {};
    return std::wstring(path, size);
}

// The snapshot names only the image file; a name with a folder is compared with the full path.
bool ImageMatches(const PROCESSENTRY32W& entry, std::wstring_view name) {
    if (SameTextIgnoringCase(entry.szExeFile, name))
        return true;
    return name.find_first_of(L"\\/") != std::wstring_view::npos &&
           SameTextIgnoringCase(FullImagePath(entry.th32ProcessID), name);
}

void Terminate(DWORD processId) {
    UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    if (process)
        TerminateProcess(process.get(), 0);
}

using NtProcessCall = LONG(NTAPI*)(HANDLE);

// NtSuspendProcess / NtResumeProcess: the whole process at once, not thread by thread.
bool CallOnProcess(const char* function, DWORD processId) {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto call =
        ntdll ? reinterpret_cast<NtProcessCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, function)))
              : nullptr;
    if (!call)
        return false;
    UniqueKernelHandle process(OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, processId));
    return process && call(process.get()) >= 0;
}

DWORD WindowProcessId(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

} // namespace

int KillAppByExeName(std::string_view imageName, bool all) {
    const std::wstring name = toWide(imageName);
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        // A program ending other copies of itself must not end itself on the way.
        if (entry.th32ProcessID == GetCurrentProcessId() || !ImageMatches(entry, name))
            continue;
        Terminate(entry.th32ProcessID);
        if (!all)
            break;
    }
    return 0;
}

void KillAppByHandle(HWND window) {
    if (!window || !IsWindow(window))
        return;
    if (const DWORD processId = WindowProcessId(window))
        Terminate(processId);
}

void SupResumProcessByHandle(HWND window, bool suspend) {
    if (!window)
        return;
    const DWORD processId = WindowProcessId(window);
    if (processId == 0)
        return;
    if (suspend)
        DoSuspendProcess(processId);
    else
        DoResumeProcess(processId);
}

bool DoSuspendProcess(DWORD processId) {
    return CallOnProcess("NtSuspendProcess", processId);
}

bool DoResumeProcess(DWORD processId) {
    return CallOnProcess("NtResumeProcess", processId);
}

void ExcludeWindowFromTaskList(HWND window) {
    if (!window)
        return;
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
}

void setTopmost(HWND window, bool on) {
    if (!window)
        return;
    // 0x453: no size, no move, no activation, show, no WM_WINDOWPOSCHANGING.
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSENDCHANGING;
    static_assert(kFlags == 0x453);
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
}

void ForceForegroundWindow(HWND window) {
    if (!window)
        return;
    // An input event makes this process the last to receive input, which the foreground lock
    // requires before SetForegroundWindow is honoured.
    INPUT input{};
    SendInput(1, &input, sizeof input);
    SetForegroundWindow(window);
}

} // namespace Win::KSystem
