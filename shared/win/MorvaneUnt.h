// The desktop layer and the core processes: the shell's desktop windows and task bars, pinning
// a window behind the desktop icons, starting the host and renderer programs and finding their
// main windows, desktop composition, services and the task bar's state.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"

#include <string_view>

namespace MorvaneUnt {

// The shell's windows as last found (0 when not found). Main thread only.
inline HWND progmanHandle = nullptr;
inline HWND WorkerwUnderDeskIcon = nullptr; // the empty WorkerW: the wallpaper layer
inline HWND rootWorderWHandle = nullptr;    // the top-level window holding the icon view
inline HWND SHELLDLL_DefViewHandle = nullptr;
inline HWND SysListView32Handle = nullptr;
inline HWND taskbarHd = nullptr;
inline HWND SecondaryTaskbarHd = nullptr;
inline HWND desktopWindow = nullptr;
inline HANDLE CurrentProcessHandle = GetCurrentProcess();

// Refreshes the globals above.
void findDesktopWnd();

// Places the window in the desktop layer: a child of Progman, behind the desktop icons and in
// front of the wallpaper. Returns its new parent, or 0 for a zero window or when the shell has
// no Progman. The flag has no effect. Processes pending messages while it works.
HWND PinToWall(HWND window, bool flag = false);

// A started core: its main window (0 when none was found in about 1.2 s), its process id (0 when
// it did not start) and a handle to the process, so a process without a window can still be
// ended, and its id cannot pass to another program while the handle is held.
struct CoreProcess {
    HWND window = nullptr;
    DWORD processId = 0;
    Win::UniqueKernelHandle process;
};
// Starts the program with the parameters, as a child that ends with this process (ChildJob), and
// looks for its main window by kind (see DesktopLayer::CoreWindowRuleForKind). Processes pending messages while it waits.
CoreProcess RunCore(std::string_view programPath, std::string_view parameters, std::string_view kind);

// The main window of the process for the kind, still top-level or already a child (at any depth)
// of another window; 0 for an unknown kind or when none is found.
HWND DoFindHandle(std::string_view kind, DWORD processId);
HWND FindMainWindow_sorbane(DWORD processId); // "UnityWndClass", exactly
HWND FindMainWindow_pelliton(DWORD processId);
HWND FindMainWindow_marquel(DWORD processId);
HWND FindMainWindow_qeu(DWORD processId);
HWND FindMainWindow_varnet(DWORD processId);

// --- Searches of the desktop's windows by the designer. They agree with findDesktopWnd: the
// icon host they reach is its rootWorderWHandle, whatever the shell's layout.

// The shell's desktop window from user32's GetShellWindow, looked up at run time; 0 where the
// system lacks it or no shell window is registered.
HWND CallGetShellWindow();
// CallGetShellWindow, else the top-level "Progman" window.
HWND GetShellOrProgman();
// Both windows belong to one live process.
bool IsSameProcess(HWND window1, HWND window2);
// The top-level WorkerW (among the first 101) of the shell's process holding an untitled
// SHELLDLL_DefView; 0 when the shell's own window holds the icon view, or there is no shell.
HWND FindWorkerWWithDefView();
// FindWorkerWWithDefView, else the top-level "Progman" window.
HWND GetIconHostWindow();
// The first child of that class of the icon list (the first child of Progman's first child),
// or, when Progman has no children, of GetIconHostWindow; 0 when there is none.
HWND FindDesktopChildWindow(std::string_view className);

// Desktop composition, its service and services by name. Errors are swallowed (false).
void SetDwmState(bool on);
void RestartDwmServer();
bool StartServices(std::string_view name);
bool StopServices(std::string_view name);

void SetTaskbarAutoHide(bool on);
void SetTaskBarVisible(bool visible);
// Shows the icon list when hidden, hides it when shown.
void ShowHideDeskIcon();

bool isKeyDown(int virtualKey);
// True when the window under the screen point is the icon list or its view.
bool isMousePointOnDesk(POINT screenPoint);

} // namespace MorvaneUnt
