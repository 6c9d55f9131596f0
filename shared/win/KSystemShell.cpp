/*
 * Carries out launcher actions on Windows: opening files, addresses and programs through the
 * shell, built-in command words such as Shutdown or Lock, and turning monitors off. OpenShortcut
 * resolves a name in order: first through a table of special names, then as an address or an
 * existing file, then as a command word, and at last it hands the bare text to the shell's default
 * verb. Actions that can block or ask the user go through SystemActions, which is reached by an
 * atomic pointer that SetSystemActions can swap. The _Thread variants either detach a thread of
 * their own or post to the shared ShellWorker, so callers never wait.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KUtils.h"
#include "shared/kStrings.h"
#include "kit/base/Rounding.h"
#include "base/win/ComApartment.h"
#include "shared/win/KSystem.h"
#include "shared/win/SerialWorker.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <oleauto.h>
#include <shellapi.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Win::KSystem {

namespace {

constexpr int kMsgBoxOkCancel = 2;
constexpr int kOk = 1;

// Maps an empty string to null, so ShellExecute gets no parameters or directory rather than an
// empty one.
const wchar_t* OrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// ShellExecute without error boxes: failures are swallowed, and a box would block a worker.
// A null verb is the shell's default verb.
void ShellOpen(const wchar_t* verb, std::string_view file, std::string_view parameters,
               std::string_view folder, int showCmd) {
    ComApartment apartment;
    const std::wstring wideFile = toWide(file);
    const std::wstring wideParameters = toWide(parameters);
    const std::wstring wideFolder = toWide(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // NO_UI keeps error boxes away. NOASYNC makes the call finish before it returns, which matters
    // because the wide strings and the apartment end with this function.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = verb;
    info.lpFile = wideFile.c_str();
    info.lpParameters = OrNull(wideParameters);
    info.lpDirectory = OrNull(wideFolder);
    info.nShow = showCmd;
    // The result is ignored, so a failed open just does nothing.
    ShellExecuteExW(&info);
}

// The deleter makes the unique_ptr below release the COM reference instead of deleting the object.
struct DispatchRelease {
    void operator()(IDispatch* object) const { object->Release(); }
};

// Calls a method without arguments of the shell's automation object by name, so that a shell
// without the method simply does nothing.
void InvokeShellApplication(const wchar_t* method) {
    ComApartment apartment;
    CLSID classId;
    // Each failing step simply returns, so a missing shell object or method costs nothing.
    if (FAILED(CLSIDFromProgID(L"Shell.Application", &classId)))
        return;
    IDispatch* raw = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&raw))))
        return;
    // From here on, every early return still releases the shell object.
    const std::unique_ptr<IDispatch, DispatchRelease> shell(raw);
    // GetIDsOfNames takes a non-const array of names, but it only reads them.
    LPOLESTR name = const_cast<LPOLESTR>(method);
    DISPID id = 0;
    if (FAILED(shell->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)))
        return;
    DISPPARAMS noArguments{};
    // No result, exception info or argument error is wanted, hence the null out-parameters.
    shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments, nullptr, nullptr,
                  nullptr);
}

// EnumWindows callback. It posts rather than sends the monitor-power command to each top-level
// window, so a hung window cannot stall the loop. The value arrives through EnumWindows' LPARAM,
// and TRUE keeps the enumeration going.
BOOL CALLBACK PostMonitorPower(HWND window, LPARAM value) {
    PostMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, value);
    return TRUE;
}

// The production SystemActions. Each method goes straight to the shell or the system and keeps no
// state of its own.
class RealSystemActions : public SystemActions {
public:
    bool Confirm(std::string_view question) override {
        // The question is translated through the language table before it is shown. Any answer
        // other than kOk counts as no.
        return KUtils::ShowMsg(KLang::getLang(question, "Lang"), kMsgBoxOkCancel) == kOk;
    }
    void OpenProgram(std::string_view program, std::string_view parameters, int showCmd) override {
        ShellOpen(L"Open", program, parameters, {}, showCmd);
    }
    void BroadcastMonitorPower(int value) override { EnumWindows(PostMonitorPower, value); }
    void LockWorkStation() override { ::LockWorkStation(); }
    void ShowShutdownDialog() override { InvokeShellApplication(L"ShutdownWindows"); }
    void ToggleDesktop() override { InvokeShellApplication(L"ToggleDesktop"); }
};

RealSystemActions g_realActions;
// Atomic so that SetSystemActions can swap the target while worker threads read it. It starts
// non-null, and the setter never stores null.
std::atomic<SystemActions*> g_actions{&g_realActions};

SystemActions& Actions() {
    return *g_actions.load();
}

// Wraps the text in double quotes without escaping, so a path with spaces reaches the shell as one
// argument. For example, C:\My Files\a.txt becomes "C:\My Files\a.txt".
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Compares with kStrings::eq against each name in turn and stops at the first match.
bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (kStrings::eq(word, name))
            return true;
    return false;
}

// Runs the task on a thread of its own; the caller never waits for it.
void Detach(std::function<void()> task) {
    // std::thread throws system_error when no thread can be started; catching it keeps the caller
    // running.
    try {
        // The thread is detached, so it owns the task and its captured copies, and nothing joins
        // it.
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the action is dropped like any other failure.
    }
}

void ConfirmThenOpen(std::string_view question, std::string_view program, std::string_view parameters,
                     int showCmd) {
    // Read once, so the confirmation and the open go to the same implementation even if
    // SetSystemActions runs in between.
    SystemActions& actions = Actions();
    if (actions.Confirm(question))
        actions.OpenProgram(program, parameters, showCmd);
}

// Builds the shutdown.exe arguments. Flag -s with an empty delay gives "-s -t 00"; with "30" it
// gives "-s -t 30".
std::string WithDefaultDelay(std::string_view flag, std::string_view delay) {
    return std::string(flag) + " -t " + (delay.empty() ? std::string("00") : std::string(delay));
}

// The built-in command words; false when the word is none of them.
bool RunCommandWord(std::string_view word, std::string_view parameter, int showCmd) {
    // Words are checked in this order and the first match wins. Run needs a non-empty parameter,
    // so a bare Run falls through the other words, matches none of them and returns false.
    if (IsOneOf(word, {"Run", "运行"}) && !parameter.empty())
        Run(parameter);
    else if (IsOneOf(word, {"Shutdown Dialog"}))
        Actions().ShowShutdownDialog();
    else if (IsOneOf(word, {"ShowDesktop", "显示桌面"}))
        Actions().ToggleDesktop();
    else if (IsOneOf(word, {"Shutdown"}))
        ConfirmThenOpen("Confirm Shutdown?", "shutdown.exe", WithDefaultDelay("-s", parameter), showCmd);
    else if (IsOneOf(word, {"Restart"}))
        ConfirmThenOpen("Confirm Restart?", "shutdown.exe", WithDefaultDelay("-r", parameter), showCmd);
    else if (IsOneOf(word, {"Logout"}))
        ConfirmThenOpen("Confirm Logout?", "shutdown.exe", "-L", showCmd);
    else if (IsOneOf(word, {"Sleep"}))
        ConfirmThenOpen("Confirm Sleep?", "RunDLL32.exe", "powrprof.dll,SetSuspendState", SW_HIDE);
    else if (IsOneOf(word, {"CloseMonitor", "Close Monitor"}))
        CloseMonitor(kStrings::kstrtofloat(parameter, 0));
    else if (IsOneOf(word, {"LockWorkStation", "Lock Computer"}))
        Actions().LockWorkStation();
    else
        return false;
    return true;
}

// The folder a target starts in: the given one, else the folder of an existing file target.
std::string WorkingFolder(std::string_view folder, std::string_view target) {
    // A given folder wins even when it does not exist.
    if (!folder.empty())
        return std::string(folder);
    // Targets that are not existing files, such as shell names, addresses or command words, get no
    // folder, which leaves the shell's default.
    if (!FileIO::FileExists(target))
        return {};
    const std::string fileFolder = KPath::ExtractFilePath(target);
    // Uses the file's own folder only when it exists as a directory; otherwise the result is
    // empty.
    return FileIO::DirectoryExists(fileFolder) ? fileFolder : std::string();
}

// One table row: the names that map to a target, and a function that computes the target at lookup
// time, so KPath values are read when the name is looked up.
struct SpecialName {
    std::vector<std::string_view> names;
    std::function<std::string()> result;
};

// Built once on first use and then shared. Lookup walks the rows in order, so a name listed twice
// resolves by its first row.
const std::vector<SpecialName>& SpecialNames() {
    static const std::vector<SpecialName> table = {
        {{"", "My Computer", "Computer", "我的电脑", "电脑", "home"},
         [] { return std::string("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"); }},
        {{"My Music", "Music"}, [] { return KPath::MyMusicPath; }},
        {{"My Pictures", "Pictures", "Picture"}, [] { return KPath::MyPicturePath; }},
        {{"My Video", "Videos", "Video"}, [] { return KPath::MyVideodPath; }},
        {{"My Download", "Downloads", "Download"}, [] { return KPath::MyDownloadPath; }},
        {{"RasLink", "OpenRasLink"}, [] { return KPath::systemDisk + "Windows\\system32\\Rasphone.exe"; }},
        {{"My Document", "Document", "我的文档", "文档"},
         [] { return std::string("::{450D8FBA-AD25-11D0-98A8-0800361B1103}"); }},
        {{"RecycleBin", "回收站", "Recycle Bin"},
         [] { return std::string("::{645FF040-5081-101B-9F08-00AA002F954E}"); }},
        {{"ControlPanel", "控制面板", "Control Panel"},
         [] { return KPath::systemDisk + "windows\\system32\\control.exe"; }},
        {{"Network", "网络", "网上邻居"},
         [] { return std::string("::{208D2C60-3AEA-1069-A2D7-08002B30309D}"); }},
        {{"Desktop", "桌面"}, [] { return KPath::DesktopPath; }},
        {{"calc", "计算器"}, [] { return KPath::SystemPath + "calc.exe"; }},
        {{"Paint", "画图"}, [] { return KPath::SystemPath + "mspaint.exe"; }},
        {{"NotePad", "记事本"}, [] { return KPath::systemDisk + "windows/notepad.exe"; }},
        {{"TaskMgr"}, [] { return KPath::SystemPath + "taskmgr.exe"; }},
        {{"Internet Explorer", "Browser", "IE"},
         [] {
             // Chosen anew at each lookup from the current language.
             return std::string(KLang::isChineseLang() ? "https://www.baidu.com/"
                                                       : "https://duckduckgo.com/");
         }},
    };
    return table;
}

bool HasAddressPrefix(std::string_view name) {
    const std::string trimmed = kStrings::Trim(name);
    for (std::string_view prefix : {"http://", "ftp://", "www."})
        if (kStrings::eq(std::string_view(trimmed).substr(0, prefix.size()), prefix))
            return true;
    return false;
}

} // namespace

// A null argument restores the real actions, which keeps Actions() from ever dereferencing null.
void SetSystemActions(SystemActions* actions) {
    g_actions = actions ? actions : &g_realActions;
}

// Resolution order: special names, then addresses returned unchanged, then a full path that
// exists. Anything else yields empty, which tells OpenShortcut to try command words.
std::string KGetRealPath(std::string_view name) {
    for (const SpecialName& special : SpecialNames())
        for (std::string_view specialName : special.names)
            if (kStrings::eq(name, specialName))
                return special.result();
    if (HasAddressPrefix(name))
        return std::string(name);
    const std::string full = KPath::kfullPath(name);
    return FileIO::FileExists(full) ? full : std::string();
}

void OpenShortcut(std::string_view path, std::string_view parameter, std::string_view folder, int showCmd) {
    // Spaces around each input are trimmed before any lookup or quoting.
    const std::string target = kStrings::Trim(path);
    const std::string trimmedParameter = kStrings::Trim(parameter);
    const std::string resolved = KGetRealPath(target);
    // The parameter is meant as one argument (a path), so it travels quoted.
    const std::string shellParameters = trimmedParameter.empty() ? std::string() : Quoted(trimmedParameter);
    // The folder is derived from the resolved target when there is one, else from the raw text.
    const std::string workingFolder =
        WorkingFolder(kStrings::Trim(folder), resolved.empty() ? std::string_view(target) : resolved);
    // Resolved targets open with the Open verb. Unresolved text is first tried as a command word
    // and only then given to the shell's default verb.
    if (!resolved.empty())
        ShellOpen(L"Open", Quoted(resolved), shellParameters, workingFolder, showCmd);
    else if (!RunCommandWord(target, trimmedParameter, showCmd))
        ShellOpen(nullptr, Quoted(target), shellParameters, workingFolder, showCmd);
}

// The lambda captures owned copies of the views, since the caller's strings may be gone by the
// time the thread runs.
void OpenShortcutThread(std::string_view path, std::string_view parameter, std::string_view folder,
                        int showCmd) {
    // A thread of its own, not the shared worker: a confirmation box may wait here for the user,
    // and the queued channel sends must not wait with it.
    Detach([path = std::string(path), parameter = std::string(parameter), folder = std::string(folder),
            showCmd] { OpenShortcut(path, parameter, folder, showCmd); });
}

// The address is quoted and opened with no parameters or folder.
void OpenURL(std::string_view address, int showCmd) {
    ShellOpen(L"Open", Quoted(address), {}, {}, showCmd);
}

void OpenURL_Thread(std::string_view address, int showCmd) {
    // Queued on the shared ShellWorker with owned copies of the text, because the view may dangle
    // once the caller returns.
    ShellWorker().post([address = std::string(address), showCmd] { OpenURL(address, showCmd); });
}

void RunExe(std::string_view program, std::string_view parameters, int showCmd) {
    // The program's own folder becomes its working folder.
    ShellOpen(L"open", program, parameters, KPath::ExtractFilePath(program), showCmd);
}

void RunExe_Thread(std::string_view program, std::string_view parameters, int showCmd) {
    ShellWorker().post([program = std::string(program), parameters = std::string(parameters), showCmd] {
        RunExe(program, parameters, showCmd);
    });
}

// Starts the command line directly with CreateProcess rather than the shell, always shown
// normally.
void Run(std::string_view commandLine) {
    std::wstring line = toWide(commandLine);
    // Like the scripting host's Run: environment variables in the line are expanded first.
    if (const DWORD size = ExpandEnvironmentStringsW(line.c_str(), nullptr, 0); size > 0) {
        std::wstring expanded(size, L'\0');
        // The expansion is used only when the second call fills exactly that size; otherwise the
        // unexpanded line runs. The resize drops the terminating null.
        if (ExpandEnvironmentStringsW(line.c_str(), expanded.data(), size) == size) {
            expanded.resize(size - 1);
            line = std::move(expanded);
        }
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessW needs a writable command line, hence line.data(). Both handles are closed at
    // once because the process is never waited on.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

void OpenPath(std::string_view path, int showCmd) {
    OpenShortcut(path, {}, {}, showCmd);
}

void OpenPathThread(std::string_view path, int showCmd) {
    OpenShortcutThread(path, {}, {}, showCmd);
}

void ToggleDesktop() {
    Actions().ToggleDesktop();
}

// With neither a class nor a caption, no window is searched, so the program always starts. A found
// window is restored if minimised and brought forward instead of starting another copy.
void RunOrActivate(std::string_view windowClass, std::string_view windowCaption, std::string_view exePath,
                   std::string_view altPath, std::string_view parameters, int showCmd) {
    const std::wstring className = toWide(windowClass);
    const std::wstring caption = toWide(windowCaption);
    const HWND running =
        className.empty() && caption.empty() ? nullptr : FindWindowW(OrNull(className), OrNull(caption));
    if (running) {
        if (IsIconic(running))
            ShowWindow(running, SW_RESTORE);
        ForceForegroundWindow(running);
        return;
    }
    // The alternative path is taken whenever the main one is not an existing file. It is checked
    // only for emptiness, not for existence.
    const std::string_view program = FileIO::FileExists(exePath) ? exePath : altPath;
    if (!program.empty())
        RunExe_Thread(program, parameters, showCmd);
}

void CloseMonitor(double delaySeconds) {
    const auto powerDown = [] {
        SystemActions& actions = Actions();
        actions.BroadcastMonitorPower(1); // low power
        actions.BroadcastMonitorPower(2); // off
    };
    // The negated test also catches NaN, so a delay that is not a number turns the monitors off at
    // once.
    if (!(delaySeconds > 0)) {
        powerDown();
        return;
    }
    // Not the shared worker: a long delay must not hold up the queued actions behind it.
    constexpr double kLongestDelayMs = 24.0 * 3600 * 1000;
    // The delay is capped at one day and rounded half to even into whole milliseconds. For
    // example, 1.5 s gives 1500 ms, and 100000 s is capped to 86400000 ms.
    const auto delay = std::chrono::milliseconds(
        static_cast<long long>(kit::roundHalfEven(std::min(delaySeconds * 1000, kLongestDelayMs))));
    // powerDown has no captures and looks up Actions() only when it runs, after the sleep.
    Detach([delay, powerDown] {
        std::this_thread::sleep_for(delay);
        powerDown();
    });
}

} // namespace Win::KSystem
