#include "shared/DesktopLayer.h"

#include "shared/TextCase.h"

#include <array>
#include <utility>

namespace DesktopLayer {

namespace {

const WindowNode* FindChild(const WindowNode& parent, std::string_view className) {
    for (const auto& child : parent.children)
        if (child.className == className)
            return &child;
    return nullptr;
}

const WindowNode* FindChild(const WindowNode& parent, std::string_view className, std::string_view title) {
    for (const auto& child : parent.children)
        if (child.className == className && child.title == title)
            return &child;
    return nullptr;
}

bool IsProgman(const WindowNode& node) {
    return node.className == kProgmanClass && node.title == kProgmanTitle;
}

// A visible WorkerW without the icon view: the layer the shell paints the wallpaper into.
bool IsEmptyWorkerW(const WindowNode& node) {
    return node.className == kWorkerWClass && node.visible && !FindChild(node, kDefViewClass);
}

// The icon view and its list when the window holds them.
std::optional<std::pair<WindowId, WindowId>> IconViewOf(const WindowNode& node) {
    const WindowNode* defView = FindChild(node, kDefViewClass);
    if (!defView)
        return std::nullopt;
    const WindowNode* list = FindChild(*defView, kListViewClass, kListViewTitle);
    if (!list)
        return std::nullopt;
    return std::pair{defView->id, list->id};
}

} // namespace

DesktopWindows FindDesktopWindows(const DesktopSnapshot& snapshot) {
    DesktopWindows found;
    const WindowNode* progman = nullptr;
    // The whole list is walked: the empty WorkerW often lies right behind the icon host.
    for (const auto& node : snapshot.topLevel) {
        if (!progman && IsProgman(node)) {
            progman = &node;
            found.progman = node.id;
        }
        if (found.iconHost == 0) {
            if (const auto view = IconViewOf(node)) {
                found.iconHost = node.id;
                found.defView = view->first;
                found.folderView = view->second;
            }
        }
        if (found.emptyWorkerW == 0 && IsEmptyWorkerW(node)) {
            found.emptyWorkerW = node.id;
            found.workerPlace =
                found.iconHost ? WorkerWPlace::TopLevelAfterHost : WorkerWPlace::TopLevelBeforeHost;
        }
    }
    if (found.emptyWorkerW == 0 && progman) {
        for (const auto& child : progman->children) {
            if (IsEmptyWorkerW(child)) {
                found.emptyWorkerW = child.id;
                found.workerPlace = WorkerWPlace::ProgmanChild;
                break;
            }
        }
    }
    return found;
}

RefreshReason NeedsRefresh(WindowId progman, bool progmanAlive, WindowId emptyWorkerW, bool workerAlive) {
    if (progman == 0)
        return RefreshReason::NoProgman;
    if (!progmanAlive)
        return RefreshReason::ProgmanGone;
    if (emptyWorkerW != 0 && !workerAlive)
        return RefreshReason::WorkerWGone;
    return RefreshReason::None;
}

PinPlan PlanPin(const DesktopWindows& desktop) {
    PinPlan plan;
    if (desktop.progman == 0)
        return plan;
    plan.parent = desktop.progman;
    // A top-level WorkerW lies over Progman and would cover the pinned window. A WorkerW inside
    // Progman stays: the pinned window goes in front of it.
    if (desktop.workerPlace == WorkerWPlace::TopLevelBeforeHost ||
        desktop.workerPlace == WorkerWPlace::TopLevelAfterHost)
        plan.hideWorkerW = desktop.emptyWorkerW;
    if (desktop.defView == 0) {
        plan.order = HostOrder::NoIconView;
    } else if (desktop.iconHost == desktop.progman) {
        // A new child lands on top of its siblings, over the icons.
        plan.order = HostOrder::BelowIconView;
        plan.insertAfter = desktop.defView;
    } else {
        plan.order = HostOrder::IconViewElsewhere;
    }
    return plan;
}

std::optional<CoreWindowRule> CoreWindowRuleForKind(std::string_view kind) {
    struct Entry {
        std::string_view kind;
        CoreWindowRule rule;
    };
    static constexpr std::array<Entry, 7> kRules{{
        {"Sorbane", {"UnityWndClass", true}},
        {"trennic", {"UnityWndClass", true}},
        {"quellon", {"UnityWndClass", true}},
        {"Pelliton", {"tfrmweb", false}},
        {"Marquel", {"tfrmvideo", false}},
        {"qeu", {"FMTFrmQEU", false}},
        {"varnet", {"tfrmvarnet", false}},
    }};
    for (const auto& entry : kRules)
        if (entry.kind == kind)
            return entry.rule;
    return std::nullopt;
}

bool MatchesCoreWindow(const CoreWindowRule& rule, std::string_view className) {
    if (rule.exactCase)
        return className == rule.className;
    return TextCase::AsciiLower(className) == TextCase::AsciiLower(rule.className);
}

bool StartsHidden(std::string_view kind) {
    return kind != "trennic" && kind != "Sorbane" && kind != "quellon";
}

std::string CoreCommandLine(std::string_view programPath, std::string_view parameters) {
    std::string line;
    line.reserve(programPath.size() + parameters.size() + 3);
    line.append(1, '"').append(programPath).append(1, '"');
    if (!parameters.empty())
        line.append(1, ' ').append(parameters);
    return line;
}

} // namespace DesktopLayer
