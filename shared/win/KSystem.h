// Shell and process actions: opening targets and the built-in command words, starting, ending,
// suspending and resuming programs, window z-order, the recycle bin, disk figures, and the
// sending side of the WM_COPYDATA text channel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Win::KSystem {

// --- Opening targets (shell)

// The system actions that ask the user or act on the machine. The default implementation does
// the real thing; tests install one that answers and records.
class SystemActions {
public:
    virtual ~SystemActions() = default;
    // Asks a translated yes/no question (message box kind 2); true when OK was chosen.
    virtual bool Confirm(std::string_view question) = 0;
    // Opens a program with the shell verb "Open" ("shutdown.exe", "RunDLL32.exe").
    virtual void OpenProgram(std::string_view program, std::string_view parameters, int showCmd) = 0;
    // Posts WM_SYSCOMMAND / SC_MONITORPOWER with the value to every top-level window.
    virtual void BroadcastMonitorPower(int value) = 0;
    virtual void LockWorkStation() = 0;
    // The shell's own shutdown dialog and its show-desktop toggle; silently nothing where the
    // shell lacks them.
    virtual void ShowShutdownDialog() = 0;
    virtual void ToggleDesktop() = 0;
};
// nullptr restores the real actions. Not owned.
void SetSystemActions(SystemActions* actions);

void OpenShortcut(std::string_view path, std::string_view parameter, std::string_view folder, int showCmd);
void OpenShortcutThread(std::string_view path, std::string_view parameter, std::string_view folder, int showCmd);
std::string KGetRealPath(std::string_view name);
void OpenURL(std::string_view address, int showCmd);
void OpenURL_Thread(std::string_view address, int showCmd);
void RunExe(std::string_view program, std::string_view parameters, int showCmd);
void RunExe_Thread(std::string_view program, std::string_view parameters, int showCmd);
void Run(std::string_view commandLine);
// OpenShortcut of the path without arguments or working folder.
void OpenPath(std::string_view path, int showCmd);
void OpenPathThread(std::string_view path, int showCmd);
// Asks the shell to switch between the desktop and the open windows (SystemActions).
void ToggleDesktop();
// Brings the top-level window of that class and caption to the front (an empty caption matches
// any; both empty match nothing). Without one, starts exePath, or altPath when exePath is no
// file, with the parameters on the shell worker (RunExe_Thread).
void RunOrActivate(std::string_view windowClass, std::string_view windowCaption, std::string_view exePath,
                   std::string_view altPath, std::string_view parameters, int showCmd);

// --- Processes

int KillAppByExeName(std::string_view imageName, bool all);
void KillAppByHandle(HWND window);
void SupResumProcessByHandle(HWND window, bool suspend);
bool DoSuspendProcess(DWORD processId);
bool DoResumeProcess(DWORD processId);

// --- Windows

void ExcludeWindowFromTaskList(HWND window);
void setTopmost(HWND window, bool on);
void ForceForegroundWindow(HWND window);

// --- The WM_COPYDATA text channel (sending side; the receiving rule is in CommandText.h)

void SendCopyDataMsg(std::string_view windowClass, std::string_view text);
void SendCopyDataMsg_Thread(std::string_view windowClass, std::string_view text, int delayMs);
void SendCopyDataMsgByHWND(HWND window, std::string_view text);
void SendCopyDataMsgByHWND_Thread(HWND window, std::string_view text);
// Sends at once and waits at most timeoutMs (above 0) for the receiver, so a hung or suspended
// one is passed over; false when it did not answer in time.
bool SendCopyDataMsgByHWNDWithin(HWND window, std::string_view text, unsigned timeoutMs);

// --- System figures and actions

void CloseMonitor(double delaySeconds);
bool GetDiskVolumeName(std::string_view drive, std::string& label);
void myGetDiskSize(std::string_view drive, double& totalMB, double& usedMB, double& freeMB, int& usedPercent);
void getRecyclInfo(std::int64_t& itemCount, std::int64_t& totalBytes);
void EmptyRecycleBin();
void EmptyRecycleBin_Thread();
std::uint32_t GetDllVersion(std::string_view file);
std::string GetSysUserName();
// The desktop's horizontal resolution in pixels of the window's device divided by width; 1 when
// width is not positive or the device cannot tell.
float GetScreenScale(HWND window, int width);
int ToTenth(int percent);

} // namespace Win::KSystem
