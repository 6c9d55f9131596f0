// Test helper around the recorder fixture: places copies of Recorder.exe under other names (with
// an optional sidecar) in a temporary folder, starts them, and reads their JSON-lines logs.
//
//   RecorderFolder folder;
//   const std::string exe = folder.place("Tessary.exe", {{"ownClass", "TFrmTest"}});
//   RecorderProcess proc(exe);                       // or: the program under test starts exe
//   HWND window = proc.waitWindow();
//   auto line = folder.waitFor(Event("copydata"));   // or proc.waitFor("copydata")
//
// Logs go to the copy's own "fixture-log" folder (the fixture's default; FIXTURE_LOG_DIR must not
// be set in the test's environment), so a process started by the code under test is found too.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace RecorderFixture {

using Json = nlohmann::json;
using Match = std::function<bool(const Json&)>;

inline constexpr int kDefaultWaitMs = 10000;

// The built recorder; test programs run with the build folder as their current directory.
inline std::string RecorderExe() {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\recorder\\Recorder.exe", MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

// Every complete line of every log in the folder, in file order (files sorted by name).
inline std::vector<Json> ReadLogFolder(const std::string& logFolder) {
    std::vector<Json> events;
    std::vector<std::string> names;
    for (const auto& entry : FileIO::ListDirectory(logFolder, "*.jsonl"))
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const auto bytes = FileIO::ReadBytes(logFolder + "\\" + name);
        if (!bytes)
            continue;
        std::size_t begin = 0;
        // A line still being written has no line break yet: leave it for the next read.
        for (std::size_t end; (end = bytes->find('\n', begin)) != std::string::npos; begin = end + 1) {
            Json line = Json::parse(bytes->substr(begin, end - begin), nullptr, false);
            if (!line.is_discarded())
                events.push_back(std::move(line));
        }
    }
    return events;
}

// Polls the log folders until `count` events match, or the time runs out; returns what matched.
inline std::vector<Json> WaitForEvents(const std::vector<std::string>& logFolders, const Match& match,
                                       std::size_t count, int timeoutMs = kDefaultWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<Json> found;
        for (const auto& folder : logFolders)
            for (auto& event : ReadLogFolder(folder))
                if (match(event))
                    found.push_back(std::move(event));
        if (found.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Matches one event name, optionally of one process.
inline Match Event(std::string_view ev, DWORD pid = 0) {
    return [ev = std::string(ev), pid](const Json& e) {
        return e.value("ev", "") == ev && (pid == 0 || e.value("pid", 0u) == pid);
    };
}

// A temporary folder holding recorder copies and copies of the other stand-ins. Each copy logs to
// the "fixture-log" folder beside it; the queries here read those of every copy placed.
class RecorderFolder {
public:
    RecorderFolder() = default;
    // Ends every copy that was started from the folder (also by the code under test), so that the
    // folder can be removed: a running program keeps its files.
    ~RecorderFolder() {
        for (const auto& start : events(Event("start"))) {
            const Win::UniqueKernelHandle process(
                OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, start.value("pid", 0u)));
            if (process) {
                TerminateProcess(process.get(), 1);
                WaitForSingleObject(process.get(), 5000);
            }
        }
    }
    RecorderFolder(const RecorderFolder&) = delete;
    RecorderFolder& operator=(const RecorderFolder&) = delete;

    std::string path() const { return m_folder.path(); }
    // A path below the folder ("Sub\\Prog.exe").
    std::string operator/(std::string_view relative) const { return m_folder / relative; }

    // Copies the recorder to `relativePath` (e.g. "Tessary.exe", "Res\\Lib\\Fendrix.exe") with
    // a sidecar "<name>.fixture.json" beside it unless `sidecar` is null; returns the full path.
    std::string place(std::string_view relativePath, const Json& sidecar = nullptr) {
        const std::string exe = m_folder / relativePath;
        copyIn(RecorderExe(), exe, sidecar);
        return exe;
    }
    // The same for another program or library of the build, named by its path in the build folder
    // (where test programs run), e.g. "fixtures\\halvick\\Halvick.exe"; empty when the copy failed.
    std::string placeBuilt(std::string_view built, std::string_view relativePath,
                           const Json& sidecar = nullptr) {
        wchar_t source[MAX_PATH] = {};
        GetFullPathNameW(Win::toWide(built).c_str(), MAX_PATH, source, nullptr);
        const std::string copy = m_folder / relativePath;
        return copyIn(Win::fromWide(source), copy, sidecar) ? copy : std::string();
    }

    std::vector<Json> events(const Match& match) const { return WaitForEvents(m_logFolders, match, 0, 0); }
    std::optional<Json> waitFor(const Match& match, int timeoutMs = kDefaultWaitMs) const {
        auto found = WaitForEvents(m_logFolders, match, 1, timeoutMs);
        return found.empty() ? std::nullopt : std::optional<Json>(found.front());
    }
    std::vector<Json> waitForCount(const Match& match, std::size_t count,
                                   int timeoutMs = kDefaultWaitMs) const {
        return WaitForEvents(m_logFolders, match, count, timeoutMs);
    }

private:
    // The copy with its sidecar "<name>.fixture.json" beside it unless sidecar is null; its log
    // folder joins those read.
    bool copyIn(const std::string& source, const std::string& copy, const Json& sidecar) {
        const std::string folder = copy.substr(0, copy.find_last_of('\\'));
        FileIO::CreateDirectoryTree(folder);
        const bool copied = CopyFileW(Win::toWide(source).c_str(), Win::toWide(copy).c_str(), FALSE) != FALSE;
        if (!sidecar.is_null()) {
            const std::string stem = copy.substr(0, copy.find_last_of('.'));
            FileIO::WriteBytesAtomic(stem + ".fixture.json", sidecar.dump());
        }
        const std::string logFolder = folder + "\\fixture-log";
        if (std::find(m_logFolders.begin(), m_logFolders.end(), logFolder) == m_logFolders.end())
            m_logFolders.push_back(logFolder);
        return copied;
    }

    TempFolder m_folder;
    std::vector<std::string> m_logFolders;
};

// A started program; terminated at the end of the test if still running.
class ChildProcess {
public:
    // `arguments` follow the quoted program path on the command line.
    explicit ChildProcess(const std::string& exe, std::string_view arguments = "") {
        std::wstring commandLine = L"\"" + Win::toWide(exe) + L"\"";
        if (!arguments.empty())
            commandLine += L" " + Win::toWide(arguments);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                           &pi)) {
            CloseHandle(pi.hThread);
            m_process.reset(pi.hProcess);
            m_pid = pi.dwProcessId;
        }
    }
    ~ChildProcess() {
        if (running()) {
            TerminateProcess(m_process.get(), 1);
            WaitForSingleObject(m_process.get(), 5000);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return static_cast<bool>(m_process); }
    DWORD pid() const { return m_pid; }
    HANDLE handle() const { return m_process.get(); }
    bool running() const { return m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT; }
    bool waitExit(int timeoutMs = kDefaultWaitMs) const {
        return !m_process || WaitForSingleObject(m_process.get(), timeoutMs) == WAIT_OBJECT_0;
    }

private:
    Win::UniqueKernelHandle m_process;
    DWORD m_pid = 0;
};

// One started recorder copy with its log.
class RecorderProcess : public ChildProcess {
public:
    explicit RecorderProcess(const std::string& exe, std::string_view arguments = "")
        : ChildProcess(exe, arguments), m_logFolder(exe.substr(0, exe.find_last_of('\\')) + "\\fixture-log") {}

    // This process's events of one name.
    std::vector<Json> events(std::string_view ev) const {
        return WaitForEvents({m_logFolder}, Event(ev, pid()), 0, 0);
    }
    std::optional<Json> waitFor(std::string_view ev, int timeoutMs = kDefaultWaitMs) const {
        auto found = WaitForEvents({m_logFolder}, Event(ev, pid()), 1, timeoutMs);
        return found.empty() ? std::nullopt : std::optional<Json>(found.front());
    }
    std::vector<Json> waitForCount(std::string_view ev, std::size_t count,
                                   int timeoutMs = kDefaultWaitMs) const {
        return WaitForEvents({m_logFolder}, Event(ev, pid()), count, timeoutMs);
    }

    // The recorder's own window, once it has logged it (null when it never did).
    HWND waitWindow(int timeoutMs = kDefaultWaitMs) const {
        const auto window = waitFor("window", timeoutMs);
        return window ? reinterpret_cast<HWND>(window->value("hwnd", std::uintptr_t{0})) : nullptr;
    }

private:
    std::string m_logFolder;
};

} // namespace RecorderFixture
