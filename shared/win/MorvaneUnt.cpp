/*
 * Finds and steers the shell's desktop windows. It snapshots the window tree, lets DesktopLayer
 * decide which windows are Progman, the wallpaper WorkerW, the icon host, the view and the icon
 * list, and stores them in the MorvaneUnt globals and g_desktop. PinToWall refreshes those when
 * the shell has changed, asks the shell for the wallpaper layer when it is missing, then reparents
 * a window by DesktopLayer's plan. RunCore starts a core program under ChildJob and polls for its
 * main window by kind. The remaining functions are standalone helpers for the taskbar, desktop
 * composition through the registry and a service, and services by name.
 */
#include "shared/win/MorvaneUnt.h"

#include "shared/DesktopLayer.h"
#include "shared/KUtils.h"
#include "shared/win/ChildJob.h"
#include "shared/win/KForm.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <optional>
#include <shellapi.h>
#include <string>
#include <versionhelpers.h>
#include <vector>

namespace MorvaneUnt {

namespace {

using DesktopLayer::WindowId;
using DesktopLayer::WindowNode;

// Asks the shell to split the wallpaper layer off the icon host.
constexpr UINT kSpawnWorkerMessage = 0x052C;
// Bounds the message to the shell, so a hung shell delays the caller at most this long.
constexpr UINT kShellTimeoutMs = 1000;
// Together with kCoreSearchStepMs this gives 12 tries 100 ms apart, about 1.2 s of searching after
// the idle wait.
constexpr unsigned kCoreSearchTries = 12;
// Upper bound for WaitForInputIdle in RunCore.
constexpr DWORD kInputIdleTimeoutMs = 10000;
constexpr unsigned kCoreSearchStepMs = 100;
// FindWorkerWWithDefView looks at no more WorkerW windows than this.
constexpr int kMaxWorkerWSearched = 101;

// Traits for Win::UniqueHandle, so service-manager and service handles close with
// CloseServiceHandle, with null as the empty value.
struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseServiceHandle(h); }
};
using UniqueService = Win::UniqueHandle<ServiceHandleTraits>;

// WindowId carries an HWND's bits; these two casts convert in both directions.
HWND ToHwnd(WindowId id) {
    return reinterpret_cast<HWND>(id);
}
WindowId ToId(HWND window) {
    return reinterpret_cast<WindowId>(window);
}

// Pending messages are handled through KUtils::hotsleep with no delay.
void ProcessMessages() {
    KUtils::hotsleep(0);
}

// Without sending WM_GETTEXT, so a hung window of another program cannot stall the search.
std::string TitleOf(HWND window) {
    // The size passed matches the array, and a zero or negative length gives an empty title.
    wchar_t title[257] = {};
    const int length = InternalGetWindowText(window, title, 257);
    return Win::fromWide(std::wstring_view(title, length > 0 ? static_cast<std::size_t>(length) : 0));
}

// Windows of these classes have their children gathered at every depth.
bool HoldsShellWindows(const std::string& className) {
    return className == DesktopLayer::kProgmanClass || className == DesktopLayer::kWorkerWClass ||
           className == DesktopLayer::kDefViewClass;
}

// The window, and the children of the windows the desktop decisions look into.
WindowNode Gather(HWND window, bool topLevel) {
    // The node fields in order are id, class, title and visibility; the children are filled in
    // below.
    WindowNode node{ToId(window),
                    Win::KForm::GetClassNameByHandle(window),
                    TitleOf(window),
                    IsWindowVisible(window) != FALSE,
                    {}};
    // Descends into shell classes at any depth, and into top-level windows that directly hold a
    // SHELLDLL_DefView, so the snapshot covers the desktop without walking every program's
    // children.
    const bool expand = HoldsShellWindows(node.className) ||
                        (topLevel && FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr));
    if (expand)
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            node.children.push_back(Gather(child, false));
    return node;
}

DesktopLayer::DesktopSnapshot GatherDesktop() {
    DesktopLayer::DesktopSnapshot snapshot;
    // Each top-level window is gathered with its selected children; the snapshot travels through
    // the LPARAM.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            reinterpret_cast<DesktopLayer::DesktopSnapshot*>(context)->topLevel.push_back(
                Gather(window, true));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&snapshot));
    return snapshot;
}

// What the last search found; the globals are its handles.
DesktopLayer::DesktopWindows g_desktop;

// Sends the split request to Progman, waits briefly and lets messages run, then searches again so
// WorkerwUnderDeskIcon reflects any new layer.
void AskForWallpaperLayer() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(progmanHandle, kSpawnWorkerMessage, 0, 0, SMTO_NORMAL, kShellTimeoutMs, &result);
    Sleep(10);
    ProcessMessages();
    findDesktopWnd();
}

// Showing a window without WS_CHILD raises it over its siblings, so the owner's later show
// would put it in front of the icons again; a child keeps its place when shown or hidden.
void MakeChildStyle(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // WS_POPUP is cleared as WS_CHILD is set, so the two styles are never combined.
    SetWindowLongPtrW(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
}

// A null window is skipped. Otherwise the window is hidden, messages are processed, and both steps
// run a second time.
void HideTwice(HWND window) {
    if (!window)
        return;
    for (int i = 0; i < 2; ++i) {
        ShowWindow(window, SW_HIDE);
        ProcessMessages();
    }
}

// State shared with the callback: the process and class rule to match, whether to pump messages
// between candidates, and the window found.
struct CoreWindowSearch {
    DWORD processId;
    DesktopLayer::CoreWindowRule rule;
    bool pumpMessages;
    HWND found;
};

BOOL CALLBACK VisitCoreWindowCandidate(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<CoreWindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Both the owning process and the class rule must match. Returning FALSE ends the enumeration
    // at the first match.
    if (owner == search.processId &&
        DesktopLayer::MatchesCoreWindow(search.rule, Win::KForm::GetClassNameByHandle(window))) {
        search.found = window;
        return FALSE;
    }
    // Only when asked, messages are pumped after each non-matching window, so a long search keeps
    // this thread's windows responsive.
    if (search.pumpMessages)
        ProcessMessages();
    return TRUE;
}

// The first window of the process whose class the rule accepts: a top-level one, else one
// already inside another program's window (a renderer joins its host as soon as it can, which
// may be before the search runs).
HWND FindProcessWindow(DWORD processId, std::string_view kind, bool pumpMessages) {
    const auto rule = DesktopLayer::CoreWindowRuleForKind(kind);
    // An unknown kind or a zero process id finds nothing.
    if (!rule || processId == 0)
        return nullptr;
    CoreWindowSearch search{processId, *rule, pumpMessages, nullptr};
    EnumWindows(&VisitCoreWindowCandidate, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        EnumChildWindows(GetDesktopWindow(), &VisitCoreWindowCandidate, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ControlServiceByName(std::string_view name, bool start) {
    // Full access is requested from the manager and the service. Any open failure returns false,
    // and both handles close on every path.
    UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return false;
    UniqueService service(OpenServiceW(manager.get(), Win::toWide(name).c_str(), SERVICE_ALL_ACCESS));
    if (!service)
        return false;
    if (start)
        return StartServiceW(service.get(), 0, nullptr) != FALSE;
    SERVICE_STATUS status{};
    return ControlService(service.get(), SERVICE_CONTROL_STOP, &status) != FALSE;
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

// Walks the direct children of that class with FindWindowEx; untitledOnly skips the titled ones.
bool HasChild(HWND parent, std::string_view className, bool untitledOnly) {
    const std::wstring wideClass = Win::toWide(className);
    for (HWND child = FindWindowExW(parent, nullptr, wideClass.c_str(), nullptr); child;
         child = FindWindowExW(parent, child, wideClass.c_str(), nullptr))
        if (!untitledOnly || TitleOf(child).empty())
            return true;
    return false;
}

// At most limit top-level windows of the class, front to back, from one look at the z-order:
// stepping with FindWindowEx from the last one found skips the windows that move in front of it
// meanwhile, as the shell's windows do while it rearranges them.
std::vector<HWND> TopLevelWindowsOfClass(std::string_view className, int limit) {
    struct Search {
        std::wstring className;
        std::size_t limit;
        std::vector<HWND> found;
    } search{Win::toWide(className), static_cast<std::size_t>(limit), {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(param);
            wchar_t name[256] = {};
            // The class name comparison ignores case, and a failed GetClassNameW (returning 0)
            // skips the window.
            if (GetClassNameW(window, name, 256) > 0 && _wcsicmp(name, search.className.c_str()) == 0)
                search.found.push_back(window);
            // Returning false once the limit is reached stops EnumWindows.
            return search.found.size() < search.limit;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A null title matches any Progman.
HWND TopLevelProgman(const wchar_t* title) {
    return FindWindowW(Win::toWide(DesktopLayer::kProgmanClass).c_str(), title);
}

HWND EnsureIconList() {
    // Searches again only when the list is unknown or no longer a window.
    if (!SysListView32Handle || !IsWindow(SysListView32Handle))
        findDesktopWnd();
    return SysListView32Handle;
}

} // namespace

// Runs a full search each time: the taskbars by class, then one snapshot of all windows from which
// DesktopLayer picks the desktop windows. The result stays in g_desktop for PlanPin.
void findDesktopWnd() {
    taskbarHd = FindWindowW(L"Shell_TrayWnd", nullptr);
    SecondaryTaskbarHd = FindWindowW(L"Shell_SecondaryTrayWnd", nullptr);
    desktopWindow = GetDesktopWindow();
    g_desktop = DesktopLayer::FindDesktopWindows(GatherDesktop());
    progmanHandle = ToHwnd(g_desktop.progman);
    WorkerwUnderDeskIcon = ToHwnd(g_desktop.emptyWorkerW);
    rootWorderWHandle = ToHwnd(g_desktop.iconHost);
    SHELLDLL_DefViewHandle = ToHwnd(g_desktop.defView);
    SysListView32Handle = ToHwnd(g_desktop.folderView);
}

HWND PinToWall(HWND window, bool /*flag*/) {
    if (!window)
        return nullptr;
    // After a shell restart the recorded windows are gone, and new ones stand in their place.
    if (DesktopLayer::NeedsRefresh(ToId(progmanHandle), IsWindow(progmanHandle) != FALSE,
                                   ToId(WorkerwUnderDeskIcon), IsWindow(WorkerwUnderDeskIcon) != FALSE) !=
        DesktopLayer::RefreshReason::None)
        findDesktopWnd();
    // With Progman but no wallpaper layer, the shell is asked once. If there is still none,
    // composition is turned on in the registry and the shell is asked again.
    if (progmanHandle && !WorkerwUnderDeskIcon) {
        AskForWallpaperLayer();
        if (!WorkerwUnderDeskIcon) {
            SetDwmState(true);
            AskForWallpaperLayer();
        }
    }
    // The plan comes from the stored search. Without a parent, nothing is reparented and 0 is
    // returned.
    const DesktopLayer::PinPlan plan = DesktopLayer::PlanPin(g_desktop);
    if (!plan.parent)
        return nullptr;
    // The WorkerW named by the plan is hidden both before and after the reparenting, and the child
    // style is set before SetParent.
    HideTwice(ToHwnd(plan.hideWorkerW));
    MakeChildStyle(window);
    SetParent(window, ToHwnd(plan.parent));
    HideTwice(ToHwnd(plan.hideWorkerW));
    // Places the window directly after the plan's sibling in z-order, without moving, resizing or
    // activating it.
    if (plan.insertAfter)
        SetWindowPos(window, ToHwnd(plan.insertAfter), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return ToHwnd(plan.parent);
}

CoreProcess RunCore(std::string_view programPath, std::string_view parameters, std::string_view kind) {
    // Kinds that DesktopLayer marks as starting hidden get SW_HIDE; other kinds leave the show
    // state unset.
    const std::optional<int> show = DesktopLayer::StartsHidden(kind) ? std::optional<int>(SW_HIDE) : std::nullopt;
    auto child = Win::ChildJob::Start(DesktopLayer::CoreCommandLine(programPath, parameters), {}, show);
    // A failed start returns an empty CoreProcess: no window, id 0 and no handle.
    if (!child)
        return {};
    // The process handle moves into the result and is held for as long as the CoreProcess lives.
    CoreProcess core{nullptr, child->id, std::move(child->process)};
    // Bounded: a program that never becomes idle must not freeze the caller's windows.
    WaitForInputIdle(core.process.get(), kInputIdleTimeoutMs);
    // The loop stops at the first found window. Each try sleeps first, so even a window that
    // already exists costs 100 ms.
    for (unsigned attempt = 0; attempt < kCoreSearchTries && !core.window; ++attempt) {
        KUtils::hotsleep(kCoreSearchStepMs);
        core.window = DoFindHandle(kind, core.processId);
    }
    return core;
}

HWND DoFindHandle(std::string_view kind, DWORD processId) {
    // These three kinds share one finder, and only that finder pumps messages between candidates.
    if (kind == "Sorbane" || kind == "trennic" || kind == "quellon")
        return FindMainWindow_sorbane(processId);
    if (kind == "Pelliton")
        return FindMainWindow_pelliton(processId);
    if (kind == "Marquel")
        return FindMainWindow_marquel(processId);
    if (kind == "qeu")
        return FindMainWindow_qeu(processId);
    if (kind == "varnet")
        return FindMainWindow_varnet(processId);
    return nullptr;
}

HWND FindMainWindow_sorbane(DWORD processId) {
    return FindProcessWindow(processId, "Sorbane", true);
}
HWND FindMainWindow_pelliton(DWORD processId) {
    return FindProcessWindow(processId, "Pelliton", false);
}
HWND FindMainWindow_marquel(DWORD processId) {
    return FindProcessWindow(processId, "Marquel", false);
}
HWND FindMainWindow_qeu(DWORD processId) {
    return FindProcessWindow(processId, "qeu", false);
}
HWND FindMainWindow_varnet(DWORD processId) {
    return FindProcessWindow(processId, "varnet", false);
}

// Looks the function up by name in the already loaded user32 instead of linking it, so a missing
// export yields 0.
HWND CallGetShellWindow() {
    using GetShellWindowFn = HWND(WINAPI*)();
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto getShellWindow = user32 ? reinterpret_cast<GetShellWindowFn>(reinterpret_cast<void*>(
                                             GetProcAddress(user32, "GetShellWindow")))
                                       : nullptr;
    return getShellWindow ? getShellWindow() : nullptr;
}

HWND GetShellOrProgman() {
    if (HWND shell = CallGetShellWindow())
        return shell;
    return TopLevelProgman(nullptr);
}

bool IsSameProcess(HWND window1, HWND window2) {
    const DWORD process = ProcessOf(window1);
    // A zero id means the first window is gone, which makes the answer false even for two gone
    // windows.
    return process != 0 && process == ProcessOf(window2);
}

HWND FindWorkerWWithDefView() {
    const HWND shell = GetShellOrProgman();
    // When the shell window itself holds the view, there is no WorkerW to look for.
    if (!shell || HasChild(shell, DesktopLayer::kDefViewClass, false))
        return nullptr;
    // Only WorkerWs of the shell's process that hold an untitled view qualify, and the first one
    // in the list wins.
    for (const HWND worker : TopLevelWindowsOfClass(DesktopLayer::kWorkerWClass, kMaxWorkerWSearched))
        if (IsSameProcess(worker, shell) && HasChild(worker, DesktopLayer::kDefViewClass, true))
            return worker;
    return nullptr;
}

HWND GetIconHostWindow() {
    if (HWND worker = FindWorkerWWithDefView())
        return worker;
    return TopLevelProgman(nullptr);
}

HWND FindDesktopChildWindow(std::string_view className) {
    // Walks from the Progman titled kProgmanTitle to its first child and on to that child's first
    // child. A missing link falls back to the icon host, and the class is searched among the
    // host's direct children.
    const HWND progman = TopLevelProgman(Win::toWide(DesktopLayer::kProgmanTitle).c_str());
    const HWND view = progman ? GetWindow(progman, GW_CHILD) : nullptr;
    HWND host = view ? GetWindow(view, GW_CHILD) : nullptr;
    if (!host)
        host = GetIconHostWindow();
    return host ? FindWindowExW(host, nullptr, Win::toWide(className).c_str(), nullptr) : nullptr;
}

void SetDwmState(bool on) {
    Win::UniqueRegKey key;
    // The key is created if absent; if it cannot be opened, nothing happens.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\DWM", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return;
    const auto write = [&key](DWORD value) {
        RegSetValueExW(key.get(), L"Composition", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    };
    // Turning off always writes 0 and does not restart the service.
    if (!on) {
        write(0);
        return;
    }
    DWORD value = 1;
    DWORD type = 0;
    DWORD size = sizeof value;
    // Turning on writes and restarts only when the value exists as a DWORD holding 0; a missing
    // value is left alone.
    if (RegQueryValueExW(key.get(), L"Composition", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && value == 0) {
        write(1);
        RestartDwmServer();
    }
}

void RestartDwmServer() {
    // Stop is issued before start, neither waits for the other, and both results are ignored.
    StopServices("UxSms");
    StartServices("UxSms");
}

bool StartServices(std::string_view name) {
    return ControlServiceByName(name, true);
}
bool StopServices(std::string_view name) {
    return ControlServiceByName(name, false);
}

void SetTaskbarAutoHide(bool on) {
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = FindWindowW(L"Shell_TrayWnd", nullptr);
    // Either auto-hide or always-on-top becomes the tray's whole state.
    data.lParam = on ? ABS_AUTOHIDE : ABS_ALWAYSONTOP;
    SHAppBarMessage(ABM_SETSTATE, &data);
}

void SetTaskBarVisible(bool visible) {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    // Does nothing without a tray, or when its visibility already matches.
    if (!tray || (IsWindowVisible(tray) != FALSE) == visible)
        return;
    // Hiding the tray also turns auto-hide on, and showing it turns auto-hide off.
    SetTaskbarAutoHide(!visible);
    const int showCommand = visible ? SW_SHOW : SW_HIDE;
    ShowWindow(tray, showCommand);
    // From Vista on, the first top-level window of class Button is shown or hidden the same way.
    if (IsWindowsVistaOrGreater())
        if (HWND startButton = FindWindowW(L"Button", nullptr))
            ShowWindow(startButton, showCommand);
}

void ShowHideDeskIcon() {
    // Toggles by the current visibility; nothing happens when the list cannot be found.
    if (HWND list = EnsureIconList())
        ShowWindow(list, IsWindowVisible(list) ? SW_HIDE : SW_SHOW);
}

bool isKeyDown(int virtualKey) {
    // The high bit, read as a negative SHORT, means the key is down at the moment of the call.
    return GetAsyncKeyState(virtualKey) < 0;
}

bool isMousePointOnDesk(POINT screenPoint) {
    // Refreshes the handles first when the list is unknown; the view handle is compared as
    // recorded.
    EnsureIconList();
    HWND under = WindowFromPoint(screenPoint);
    return under && (under == SysListView32Handle || under == SHELLDLL_DefViewHandle);
}

} // namespace MorvaneUnt
