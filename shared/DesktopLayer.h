// The desktop layer as plain facts and the decisions taken on them: which shell windows hold
// the icons and the wallpaper, how a window is pinned behind the icons, and which top-level
// window of a started core process is its main window. The Windows side (MorvaneUnt) gathers
// the facts and carries the decisions out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DesktopLayer {

// A window handle kept as a number: this header is portable.
using WindowId = std::uintptr_t;

// Shell class names and titles the decisions look for.
inline constexpr std::string_view kProgmanClass = "Progman";
inline constexpr std::string_view kProgmanTitle = "Program Manager";
inline constexpr std::string_view kWorkerWClass = "WorkerW";
inline constexpr std::string_view kDefViewClass = "SHELLDLL_DefView";
inline constexpr std::string_view kListViewClass = "SysListView32";
inline constexpr std::string_view kListViewTitle = "FolderView";

struct WindowNode {
    WindowId id = 0;
    std::string className;
    std::string title;
    bool visible = false;
    std::vector<WindowNode> children; // direct children, front to back; may be left out where unneeded
};

// The top-level windows front to back, as EnumWindows meets them. Children are needed for
// Progman, the WorkerW windows, the window holding the icon view, and their children.
struct DesktopSnapshot {
    std::vector<WindowNode> topLevel;
};

// Where the empty WorkerW (the layer the shell paints the wallpaper into) was found.
enum class WorkerWPlace {
    None,
    TopLevelBeforeHost, // in front of the icon host
    TopLevelAfterHost,  // behind the icon host, where the shell's split usually puts it
    ProgmanChild,       // Progman holds the icon view and the wallpaper WorkerW itself
};

// What findDesktopWnd records; 0 where nothing was found.
struct DesktopWindows {
    WindowId progman = 0;
    WindowId emptyWorkerW = 0; // WorkerwUnderDeskIcon
    WindowId iconHost = 0;     // rootWorderWHandle: the top-level window holding the icon view
    WindowId defView = 0;      // SHELLDLL_DefViewHandle
    WindowId folderView = 0;   // SysListView32Handle
    WorkerWPlace workerPlace = WorkerWPlace::None;
};

DesktopWindows FindDesktopWindows(const DesktopSnapshot& snapshot);

// Why the recorded handles must be gathered again before pinning.
enum class RefreshReason {
    None,
    NoProgman,   // never found
    ProgmanGone, // the shell restarted: the recorded Progman is destroyed
    WorkerWGone, // the recorded WorkerW is destroyed
};
RefreshReason NeedsRefresh(WindowId progman, bool progmanAlive, WindowId emptyWorkerW, bool workerAlive);

// Where the pinned window goes in Progman's child z-order.
enum class HostOrder {
    BelowIconView,     // Progman holds the icon view: right below it, so the icons stay in front
    IconViewElsewhere, // the icons live in another top-level window in front of Progman
    NoIconView,        // no icon view was found
};

// The steps of pinning a window into the desktop layer.
struct PinPlan {
    WindowId parent = 0;      // Progman; 0: nothing to pin into
    WindowId hideWorkerW = 0; // a top-level empty WorkerW covering Progman; 0: nothing to hide
    WindowId insertAfter = 0; // the window to place the pinned one right behind; 0: none
    HostOrder order = HostOrder::NoIconView;
};
PinPlan PlanPin(const DesktopWindows& desktop);

// --- Core processes

// The class a core kind's main window has. Kinds are compared case-sensitively.
struct CoreWindowRule {
    std::string_view className;
    bool exactCase = false;
};
// Nothing for an unknown kind.
std::optional<CoreWindowRule> CoreWindowRuleForKind(std::string_view kind);
bool MatchesCoreWindow(const CoreWindowRule& rule, std::string_view className);

// The renderers that show their own window at start; every other kind starts hidden.
bool StartsHidden(std::string_view kind);

// The program path quoted, so a path with blanks stays one argument; then the parameters.
std::string CoreCommandLine(std::string_view programPath, std::string_view parameters);

} // namespace DesktopLayer
