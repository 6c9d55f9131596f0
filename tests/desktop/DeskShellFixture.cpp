/*
 * Starts the DeskShell fixture program with its own log folder in the environment, waits until it
 * logs its first window tree, and reads its log lines back as JSON events. The DeskTree helpers
 * search one logged tree: its "top" entries, then each "windows" container followed by that
 * container's "children". Every wait polls the log while pumping this thread's messages, so the
 * test's own windows keep answering what the fixture sends them. The destructor asks the fixture
 * to close through its control window and terminates it if it has not ended within kStopWaitMs.
 */
#include "tests/desktop/DeskShellFixture.h"

#include "tests/shared/win/FixtureControl.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/FileIO.h"
#include "base/win/WideText.h"

#include <chrono>
#include <iostream>

namespace DeskTree {

namespace {

// Top-level windows, containers and their children, in that order.
template <typename Visit> void ForEachEntry(const Json& tree, Visit visit) {
    for (const Json& entry : tree.value("top", Json::array()))
        visit(entry);
    for (const Json& container : tree.value("windows", Json::array())) {
        visit(container);
        for (const Json& child : container.value("children", Json::array()))
            visit(child);
    }
}

} // namespace

HWND Handle(const Json& entry) {
    // An entry without "hwnd" gives a null HWND.
    return reinterpret_cast<HWND>(entry.value("hwnd", std::uintptr_t{0}));
}

std::optional<Json> Find(const Json& tree, std::string_view role) {
    std::optional<Json> found;
    ForEachEntry(tree, [&](const Json& entry) {
        // Only the first match in ForEachEntry's order is kept, so a top-level window wins over a
        // container or child with the same role.
        if (!found && entry.value("role", "") == role)
            found = entry;
    });
    return found;
}

std::optional<Json> Container(const Json& tree, HWND window) {
    // Only containers are searched; a window listed under "top" or as a child gives nullopt.
    for (const Json& container : tree.value("windows", Json::array()))
        if (Handle(container) == window)
            return container;
    return std::nullopt;
}

std::vector<Json> Children(const Json& tree, HWND container) {
    const auto entry = Container(tree, container);
    // An unknown container yields an empty list, not an error.
    return entry ? entry->value("children", std::vector<Json>{}) : std::vector<Json>{};
}

std::vector<std::string> TopRoles(const Json& tree) {
    std::vector<std::string> roles;
    for (const Json& entry : tree.value("top", Json::array()))
        roles.push_back(entry.value("role", ""));
    return roles;
}

} // namespace DeskTree

namespace {

using Json = nlohmann::json;
constexpr int kStopWaitMs = 5000;
constexpr DWORD kPollIntervalMs = 20;

// Wine's X11 driver hands full-screen popups (Progman, the WorkerW windows) to the window manager
// and, with none on the test display, waits 2 s on every hide for an answer that never comes;
// this Wine-only setting leaves the fixture's windows to Wine alone. Windows ignores the key.
void LeaveWindowsUnmanaged() {
    Win::UniqueRegKey key;
    // Failure to create or write the key is ignored; the fixture then runs with the driver's
    // default handling.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\DeskShell.exe\\X11 Driver", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) == ERROR_SUCCESS)
        RegSetValueExW(key.get(), L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"N"),
                       2 * sizeof(wchar_t));
}

std::wstring FixtureExe() {
    wchar_t full[MAX_PATH] = {};
    // The path is resolved against the current directory, so tests must run from the build output
    // folder.
    GetFullPathNameW(L"fixtures\\deskshell\\DeskShell.exe", MAX_PATH, full, nullptr);
    return full;
}

// The test's own environment with FIXTURE_LOG_DIR replaced, as a CreateProcess block.
std::wstring EnvironmentWithLogFolder(const std::string& logFolder) {
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        // The block is a sequence of NUL-terminated "NAME=value" strings ended by an empty string;
        // 16 is the length of "FIXTURE_LOG_DIR=", and the comparison ignores case, so any
        // inherited spelling of the variable is dropped.
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
            if (_wcsnicmp(entry, L"FIXTURE_LOG_DIR=", 16) != 0)
                block.append(entry).push_back(L'\0');
        FreeEnvironmentStringsW(strings);
    }
    block.append(L"FIXTURE_LOG_DIR=" + Win::toWide(logFolder)).push_back(L'\0');
    // This second NUL ends the whole block.
    block.push_back(L'\0');
    return block;
}


// Waiting tests keep their own windows answering: the fixture sends to them when they sit inside
// its windows (a restart detaches them), and broadcasts reach them as posted messages.
void PumpMessages() {
    // Sleeps up to kPollIntervalMs but wakes early on any input, so polling neither spins nor
    // delays this thread's messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollIntervalMs, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

template <typename Check> std::optional<Json> PollFor(int timeoutMs, Check check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The check runs before the deadline test, so a timeout of 0 still checks exactly once.
    for (;;) {
        if (auto found = check())
            return found;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        PumpMessages();
    }
}

} // namespace

std::unique_ptr<DeskShellFixture> DeskShellFixture::start(std::vector<std::string> options) {
    LeaveWindowsUnmanaged();
    std::unique_ptr<DeskShellFixture> fixture(new DeskShellFixture());
    // The executable's path is quoted for folders with blanks; options are appended as given,
    // without quoting.
    std::wstring commandLine = L"\"" + FixtureExe() + L"\"";
    for (const std::string& option : options)
        commandLine += L" " + Win::toWide(option);
    std::wstring environment = EnvironmentWithLogFolder(fixture->logFolder());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CREATE_UNICODE_ENVIRONMENT is required because the block holds wide characters.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &si, &pi)) {
        std::cerr << "DeskShell did not start: " << Win::lastErrorText() << "\n";
        return nullptr;
    }
    // Only the process handle is kept; the unused thread handle would otherwise leak.
    CloseHandle(pi.hThread);
    fixture->m_process.reset(pi.hProcess);
    fixture->m_pid = pi.dwProcessId;
    if (!fixture->waitForStart())
        return nullptr;
    return fixture;
}

bool DeskShellFixture::waitForStart() {
    const auto tree = PollFor(kWaitMs, [&]() -> std::optional<Json> {
        if (auto first = waitFor("tree", 1, 0))
            return first;
        if (WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0)
            return Json(); // ended early: the log says why
        return std::nullopt;
    });
    if (tree && !tree->is_null())
        return true;
    std::cerr << "DeskShell logged no windows; its log:\n";
    for (const Json& line : RecorderFixture::ReadLogFolder(logFolder()))
        std::cerr << line.dump() << "\n";
    return false;
}

DeskShellFixture::~DeskShellFixture() {
    // Nothing is done when the fixture never started or has already ended.
    if (!m_process || WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0)
        return;
    if (const HWND control = FindFixtureControl("DeskShell", m_pid))
        PostMessageW(control, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(m_process.get(), kStopWaitMs) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), kStopWaitMs);
    }
}

HWND DeskShellFixture::window(std::string_view role) const {
    const auto entry = DeskTree::Find(latestTree(), role);
    return entry ? DeskTree::Handle(*entry) : nullptr;
}

bool DeskShellFixture::control(std::string_view verbAndArg) const {
    return SendFixtureControl("DeskShell", m_pid, verbAndArg, kWaitMs);
}

std::vector<Json> DeskShellFixture::events(std::string_view ev) const {
    std::vector<Json> found;
    for (Json& line : RecorderFixture::ReadLogFolder(logFolder()))
        if (line.value("ev", "") == ev)
            found.push_back(std::move(line));
    return found;
}

std::optional<Json> DeskShellFixture::waitFor(std::string_view ev, std::size_t count, int timeoutMs) const {
    return PollFor(timeoutMs, [&]() -> std::optional<Json> {
        auto found = events(ev);
        // count is 1-based: count 2 returns found[1]; count 0 never matches.
        return found.size() >= count && count > 0 ? std::optional<Json>(found[count - 1]) : std::nullopt;
    });
}

Json DeskShellFixture::latestTree() const {
    const auto trees = events("tree");
    // With no tree logged yet an empty object is returned, so DeskTree lookups simply find
    // nothing.
    return trees.empty() ? Json::object() : trees.back();
}

std::optional<Json> DeskShellFixture::waitForTree(const std::function<bool(const Json&)>& done,
                                                  int timeoutMs) const {
    return PollFor(timeoutMs, [&]() -> std::optional<Json> {
        Json tree = latestTree();
        return done(tree) ? std::optional<Json>(std::move(tree)) : std::nullopt;
    });
}

Json DeskShellFixture::dump() const {
    // The number of trees is taken before the request, so only a tree logged after "dump" is
    // returned.
    const std::size_t before = events("tree").size();
    if (!control("dump"))
        return Json::object();
    return waitFor("tree", before + 1).value_or(Json::object());
}

LRESULT SendSplitMessage(HWND progman) {
    DWORD_PTR result = 0xFFFF;
    // The reply is returned as an LRESULT; the call waits at most kWaitMs.
    SendMessageTimeoutW(progman, 0x052C, 0, 0, SMTO_NORMAL, DeskShellFixture::kWaitMs, &result);
    return static_cast<LRESULT>(result);
}
