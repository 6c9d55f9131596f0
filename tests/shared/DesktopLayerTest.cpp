/*
 * Checks the desktop-layer logic against hand-built window trees. FindDesktopWindows takes a
 * DesktopSnapshot of top-level WindowNodes and reports which windows play each shell role. PlanPin
 * turns that result into a PinPlan of parent, WorkerW to hide, insertion point and host order.
 * Each layout case holds a snapshot with both expected results, so one loop checks the search and
 * then the plan built from it. The remaining tests cover how NeedsRefresh picks a reason from
 * which stored handles are alive, the class rule looked up per kind, which kinds start hidden, and
 * the quoting in a command line.
 */
#include "shared/DesktopLayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace DesktopLayer;

namespace {

// Window ids chosen so a mix-up shows in the failure message.
constexpr WindowId kProgman = 0x100;
constexpr WindowId kDefView = 0x110;
constexpr WindowId kList = 0x111;
constexpr WindowId kIconHost = 0x200;
constexpr WindowId kEmptyWorker = 0x300;
// A WorkerW nested under Progman rather than a top-level one, used where Progman also holds the
// wallpaper window.
constexpr WindowId kWallpaperChild = 0x120;
constexpr WindowId kTray = 0x400;
// Built with visible false; in layouts c and d it is the only top-level WorkerW, and the search
// still reports no empty WorkerW from it.
constexpr WindowId kHiddenWorker = 0x500;

// Fields go in the order id, class, title, visibility, children; title defaults to empty and
// visibility to true, so most nodes need only an id and a class.
WindowNode Node(WindowId id, std::string cls, std::string title = "", bool visible = true,
                std::vector<WindowNode> children = {}) {
    return WindowNode{id, std::move(cls), std::move(title), visible, std::move(children)};
}

// The icon view as the search accepts it: a SHELLDLL_DefView holding a SysListView32 titled
// FolderView. The second test shows that a list with another title is passed over.
WindowNode IconView() {
    return Node(kDefView, "SHELLDLL_DefView", "", true, {Node(kList, "SysListView32", "FolderView")});
}
// An unrelated top-level window, placed first in several snapshots so the search must skip windows
// of other classes.
WindowNode Tray() {
    return Node(kTray, "Shell_TrayWnd");
}
WindowNode HiddenWorker() {
    return Node(kHiddenWorker, "WorkerW", "", false);
}
// The title "Program Manager" is required, as the second test shows. With no children passed, the
// icon view has to live elsewhere.
WindowNode Progman(std::vector<WindowNode> children = {}) {
    return Node(kProgman, "Progman", "Program Manager", true, std::move(children));
}

// The name reaches failure output through SCOPED_TRACE; found is the expected DesktopWindows and
// plan the expected PinPlan.
struct LayoutCase {
    const char* name;
    DesktopSnapshot snapshot;
    DesktopWindows found;
    PinPlan plan;
};

// found lists progman, emptyWorkerW, iconHost, defView, folderView, workerPlace, and plan lists
// parent, hideWorkerW, insertAfter, order. In these cases a top-level empty WorkerW is marked for
// hiding whenever Progman exists, but a WorkerW inside Progman is not. insertAfter is the DefView
// only when Progman itself hosts the icons, and with no Progman the plan is all zeros.
std::vector<LayoutCase> Layouts() {
    const WindowNode iconHost = Node(kIconHost, "WorkerW", "", true, {IconView()});
    // The expected workerPlace follows from whether this window comes before or after the icon
    // host in the list. It also reads TopLevelBeforeHost when no host is found.
    const WindowNode emptyWorker = Node(kEmptyWorker, "WorkerW");
    return {
        {"a: empty WorkerW behind the icon host",
         {{Tray(), HiddenWorker(), iconHost, emptyWorker, Progman()}},
         {kProgman, kEmptyWorker, kIconHost, kDefView, kList, WorkerWPlace::TopLevelAfterHost},
         {kProgman, kEmptyWorker, 0, HostOrder::IconViewElsewhere}},
        {"b: empty WorkerW in front of the icon host",
         {{Tray(), emptyWorker, iconHost, Progman()}},
         {kProgman, kEmptyWorker, kIconHost, kDefView, kList, WorkerWPlace::TopLevelBeforeHost},
         {kProgman, kEmptyWorker, 0, HostOrder::IconViewElsewhere}},
        {"c: Progman holds the icon view and the wallpaper WorkerW",
         {{Tray(), HiddenWorker(), Progman({IconView(), Node(kWallpaperChild, "WorkerW")})}},
         {kProgman, kWallpaperChild, kProgman, kDefView, kList, WorkerWPlace::ProgmanChild},
         {kProgman, 0, kDefView, HostOrder::BelowIconView}},
        {"d: no WorkerW at all",
         {{Tray(), HiddenWorker(), Progman({IconView()})}},
         {kProgman, 0, kProgman, kDefView, kList, WorkerWPlace::None},
         {kProgman, 0, kDefView, HostOrder::BelowIconView}},
        {"icon view kept in Progman, empty WorkerW above it",
         {{emptyWorker, Progman({IconView()})}},
         {kProgman, kEmptyWorker, kProgman, kDefView, kList, WorkerWPlace::TopLevelBeforeHost},
         {kProgman, kEmptyWorker, kDefView, HostOrder::BelowIconView}},
        {"a hidden wallpaper child is not taken",
         {{Progman({IconView(), Node(kWallpaperChild, "WorkerW", "", false)})}},
         {kProgman, 0, kProgman, kDefView, kList, WorkerWPlace::None},
         {kProgman, 0, kDefView, HostOrder::BelowIconView}},
        {"no icon view anywhere",
         {{emptyWorker, Progman()}},
         {kProgman, kEmptyWorker, 0, 0, 0, WorkerWPlace::TopLevelBeforeHost},
         {kProgman, kEmptyWorker, 0, HostOrder::NoIconView}},
        {"no shell",
         {{Tray(), emptyWorker}},
         {0, kEmptyWorker, 0, 0, 0, WorkerWPlace::TopLevelBeforeHost},
         {0, 0, 0, HostOrder::NoIconView}},
    };
}

TEST(DesktopLayerTest, FindsTheShellWindowsAndPlansThePinInEveryLayout) {
    for (const auto& layout : Layouts()) {
        // All layouts share one set of assertions, so the trace names which layout failed.
        SCOPED_TRACE(layout.name);
        const DesktopWindows found = FindDesktopWindows(layout.snapshot);
        EXPECT_EQ(found.progman, layout.found.progman);
        EXPECT_EQ(found.emptyWorkerW, layout.found.emptyWorkerW);
        EXPECT_EQ(found.iconHost, layout.found.iconHost);
        EXPECT_EQ(found.defView, layout.found.defView);
        EXPECT_EQ(found.folderView, layout.found.folderView);
        EXPECT_EQ(found.workerPlace, layout.found.workerPlace);

        // PlanPin gets what the search actually found, not the expected value, so a search error
        // also surfaces as a plan mismatch.
        const PinPlan plan = PlanPin(found);
        EXPECT_EQ(plan.parent, layout.plan.parent);
        EXPECT_EQ(plan.hideWorkerW, layout.plan.hideWorkerW);
        EXPECT_EQ(plan.insertAfter, layout.plan.insertAfter);
        EXPECT_EQ(plan.order, layout.plan.order);
    }
}

// The look-alikes come first in the list, so a search that took the first candidate of each class
// would pick the wrong windows.
TEST(DesktopLayerTest, TheIconHostNeedsTheNamedListAndProgmanItsTitle) {
    const DesktopSnapshot snapshot{{
        // A view without "FolderView" is not the icon host, and a Progman of another title is
        // not the shell's.
        Node(0x1, "WorkerW", "", true,
             {Node(0x2, "SHELLDLL_DefView", "", true, {Node(0x3, "SysListView32", "Other")})}),
        Node(0x4, "Progman", "Something else"),
        Node(0x5, "workerw"),
        Node(kIconHost, "WorkerW", "", true, {IconView()}),
        Progman(),
    }};
    const DesktopWindows found = FindDesktopWindows(snapshot);
    EXPECT_EQ(found.iconHost, kIconHost);
    EXPECT_EQ(found.progman, kProgman);
    // The first WorkerW holds a view (of no icons): not empty; "workerw" is another class.
    EXPECT_EQ(found.emptyWorkerW, 0u);
}

// The rows show the order of checks. A zero Progman gives NoProgman, and a dead Progman gives
// ProgmanGone whatever the WorkerW state. A dead nonzero WorkerW gives WorkerWGone, and a zero
// WorkerW beside a live Progman needs nothing.
TEST(DesktopLayerTest, StaleHandlesAskForAFreshSearch) {
    struct Case {
        WindowId progman;
        bool progmanAlive;
        WindowId worker;
        bool workerAlive;
        RefreshReason reason;
    } cases[] = {
        {0, false, 0, false, RefreshReason::NoProgman},
        {kProgman, false, kEmptyWorker, true, RefreshReason::ProgmanGone},
        {kProgman, false, 0, false, RefreshReason::ProgmanGone},
        {kProgman, true, kEmptyWorker, false, RefreshReason::WorkerWGone},
        {kProgman, true, kEmptyWorker, true, RefreshReason::None},
        {kProgman, true, 0, false, RefreshReason::None},
    };
    // The streamed fields identify the failing row, since this loop has no trace of its own.
    for (const auto& c : cases)
        EXPECT_EQ(NeedsRefresh(c.progman, c.progmanAlive, c.worker, c.workerAlive), c.reason)
            << c.progman << " " << c.progmanAlive << " " << c.worker << " " << c.workerAlive;
}

// The rows show that kinds are matched with exact case and unknown or empty kinds get no rule.
// Some rules compare the class exactly and others ignore its case.
TEST(DesktopLayerTest, CoreKindsNameTheirWindowClass) {
    struct Case {
        const char* kind;
        const char* className;
        bool found;
    } cases[] = {
        {"quellon", "UnityWndClass", true},
        {"Sorbane", "UnityWndClass", true},
        {"trennic", "UnityWndClass", true},
        {"quellon", "unitywndclass", false}, // the Unity class is compared exactly
        {"varnet", "TFrmVarnet", true},
        {"varnet", "tfrmvarnet", true},
        {"qeu", "fmtfrmqeu", true},
        {"Pelliton", "TFrmWeb", true},
        {"Marquel", "TFRMVIDEO", true},
        {"Marquel", "tfrmweb", false},
        {"VARNET", "TFrmVarnet", false}, // kinds are compared exactly
        {"QUELLON", "UnityWndClass", false},
        {"xmv", "UnityWndClass", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // rule is tested before it is dereferenced, so a kind with no rule counts as not found
        // instead of failing.
        const auto rule = CoreWindowRuleForKind(c.kind);
        EXPECT_EQ(rule && MatchesCoreWindow(*rule, c.className), c.found) << c.kind << " / " << c.className;
    }
}

// Among the kinds shown, only these three exact spellings start visible; a differently cased kind
// and the empty kind start hidden.
TEST(DesktopLayerTest, OnlyTheUnityRenderersStartVisible) {
    for (const char* kind : {"trennic", "Sorbane", "quellon"})
        EXPECT_FALSE(StartsHidden(kind)) << kind;
    for (const char* kind : {"varnet", "Pelliton", "Marquel", "qeu", "Quellon", ""})
        EXPECT_TRUE(StartsHidden(kind)) << kind;
}

// The path is wrapped in double quotes so its spaces stay in one argument, and the arguments
// follow after one space. With empty arguments nothing follows the closing quote.
TEST(DesktopLayerTest, TheProgramPathIsQuoted) {
    EXPECT_EQ(CoreCommandLine(R"(C:\Program Files\Lumivo\Varnet.exe)", "1234 0"),
              R"("C:\Program Files\Lumivo\Varnet.exe" 1234 0)");
    EXPECT_EQ(CoreCommandLine(R"(C:\L\Quellon\Quellon.exe)", ""), R"("C:\L\Quellon\Quellon.exe")");
}

} // namespace
