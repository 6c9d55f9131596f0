// Test helper around the desktop shell stand-in fixtures\deskshell\DeskShell.exe: starts it with
// options and its own log folder, sends control verbs, reads its JSON-lines log, and ends it.
//
//   auto shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
//   ASSERT_TRUE(shell);
//   HWND progman = shell->progman();
//   ... the code under test sends 0x052C and pins a window ...
//   auto tree = shell->waitForTree([&](const Json& t) { return DeskTree::Find(t, "worker-empty"); });
//   shell->control("restart:200");
//
// A "tree" line: {"reason", "top": [{hwnd, class, role, visible}] front first,
//   "windows": [{hwnd, class, title, role, pid, parent, visible, screen, "children": [{hwnd, class,
//   title, pid, visible, client, screen, z, role?}] front first}]} for Progman, each WorkerW and
//   SHELLDLL_DefView. "visible" is the window's own WS_VISIBLE bit; rects are [l, t, r, b].
// Roles: "progman", "defview", "folderview", "worker-icons" (classic: the WorkerW holding the icon
//   view after the split), "worker-empty" (classic: the empty WorkerW), "worker-wallpaper" (newer:
//   Progman's WorkerW child), "tray", "secondary-tray", "start".
// Other lines: start, msg_052C {wParam, lParam, count}, visible {hwnd, class, role, visible},
//   syscommand {hwnd, class, role, wParam, lParam}, copydata (the common fields plus hwnd and role),
//   adopt (the child window "adopt:<class>" made), raise {hwnd, class, role} (a desktop window was
//   activated and the task bars are raised again),
//   shell_window {result, shell, progman}, foreign, conflict, control, restart, send, error, exit.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "base/win/UniqueHandle.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Queries on one "tree" line.
namespace DeskTree {

using Json = nlohmann::json;

HWND Handle(const Json& entry);
// The first window of that role among the top-level ones, the containers and their children.
std::optional<Json> Find(const Json& tree, std::string_view role);
// The container entry of a window (Progman, a WorkerW or SHELLDLL_DefView).
std::optional<Json> Container(const Json& tree, HWND window);
// A container's children, front first; empty when it is not in the tree.
std::vector<Json> Children(const Json& tree, HWND container);
// The roles of the fixture's top-level windows, front first ("tray", ..., "progman").
std::vector<std::string> TopRoles(const Json& tree);

} // namespace DeskTree

// Sends Progman the wallpaper-layer message 0x052C and answers what it returned (0xFFFF when it
// did not answer). Waits as long as the fixture's other waits: the answer comes only once the
// shell has made its windows, which takes long on a busy machine.
LRESULT SendSplitMessage(HWND progman);

class DeskShellFixture {
public:
    using Json = nlohmann::json;
    static constexpr int kWaitMs = 10000;

    // Starts the fixture with these options; null when it did not start or did not log its
    // windows in time (the reason is printed).
    static std::unique_ptr<DeskShellFixture> start(std::vector<std::string> options = {});
    // Ends it in order, or terminates it when it does not end within a few seconds.
    ~DeskShellFixture();
    DeskShellFixture(const DeskShellFixture&) = delete;
    DeskShellFixture& operator=(const DeskShellFixture&) = delete;

    DWORD pid() const { return m_pid; }
    HANDLE process() const { return m_process.get(); }
    std::string logFolder() const { return m_folder.path(); }

    // The fixture's windows as its latest tree line records them (they change with "restart").
    HWND progman() const { return window("progman"); }
    HWND defView() const { return window("defview"); }
    HWND folderView() const { return window("folderview"); }
    HWND window(std::string_view role) const;

    // Sends a control verb ("dump", "split", "drop-worker", "icons:hide", "restart:200") and returns
    // once the fixture has carried it out (a restart's re-creation comes after the delay).
    bool control(std::string_view verbAndArg) const;

    // Every logged line of that event name, in order.
    std::vector<Json> events(std::string_view ev) const;
    // Waits until `count` lines of that event name are logged; returns the count-th.
    std::optional<Json> waitFor(std::string_view ev, std::size_t count = 1, int timeoutMs = kWaitMs) const;

    Json latestTree() const;
    // Waits until the latest tree line satisfies `done` (the fixture logs one on every change).
    std::optional<Json> waitForTree(const std::function<bool(const Json&)>& done,
                                    int timeoutMs = kWaitMs) const;
    // Asks for a tree line now and returns it.
    Json dump() const;

private:
    DeskShellFixture() = default;
    bool waitForStart();

    TempFolder m_folder; // the log folder (FIXTURE_LOG_DIR of the fixture)
    Win::UniqueKernelHandle m_process;
    DWORD m_pid = 0;
};
