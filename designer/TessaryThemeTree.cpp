/*
 * Builds the designer's theme tree and property panel, and keeps the two in step. One table,
 * kItems, drives both the tree's nodes and the tab control's tabs; each item's ThemeItem value
 * indexes m_nodes and m_tabs alike. A change of selection in the tree goes to the form's
 * SelectItem. select() shows only the chosen item's tab and selects its node quietly, so the
 * tree's handler does not fire again. placeSides later moves both panels and their splitters to
 * the sides a layout asks for. build must run before every other method, because they all
 * dereference the stored control pointers.
 */
#include "designer/TessaryThemeTree.h"

#include "designer/TessaryForm.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/Panel.h"
#include "kit/widgets/Splitter.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/TreeNode.h"
#include "kit/widgets/TreeView.h"
#include "shared/KLang.h"

#include <string>

namespace Tessary {

namespace {

using kit::Align;

constexpr float kTreeWidth = 220;
constexpr float kPropsWidth = 340;
constexpr float kPanelMinWidth = 120; // what a splitter leaves a panel, and the design area
constexpr float kEdgeMargin = 4;      // between a panel and the window's edges, as the tool bar keeps
// The key code that treeKeyDown compares KeyEvent::key against.
constexpr int kKeyF9 = 0x78;

struct ItemText {
    ThemeItem item;
    std::string_view text;
    std::string_view object; // the path of the item's object in the theme tree
};
// The order matters: an entry whose item comes after VisualEffects in the enum is nested under the
// last VisualEffects node built, so VisualEffects must appear before those entries.
constexpr std::array<ItemText, TessaryThemeTree::kItemCount> kItems = {
    {{ThemeItem::Information, "Information", "information"},
     {ThemeItem::Background, "Background", "background"},
     {ThemeItem::VisualEffects, "Visual Effects", "effects"},
     {ThemeItem::Vfx2d, "2D VFX", "effects.2dvfx"},
     {ThemeItem::Particles, "Floating Particles", "effects.particles"},
     {ThemeItem::Filter, "Filter", "effects.filters"},
     {ThemeItem::MouseTrack, "Mouse Track", "effects.mouseTrack"},
     {ThemeItem::MouseDown, "Mouse Down", "effects.mouseDown"},
     {ThemeItem::Visualizer, "Visualizer", "effects.visualizer"}}};

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

// Both arrays are indexed by the enum's underlying value, so every ThemeItem passed in must be
// below kItemCount.
std::size_t IndexOf(ThemeItem item) {
    return static_cast<std::size_t>(item);
}

// Off the window's bottom edge, and off its side edge for the outermost panel of that side.
kit::Insets PanelMargins(Align side, bool outermost) {
    // Example: Align::Left with outermost true gives 4 on the left and 4 on the bottom.
    // Align::Right with outermost false gives only the 4 on the bottom.
    const float edge = outermost ? kEdgeMargin : 0;
    return {side == Align::Left ? edge : 0, 0, side == Align::Right ? edge : 0, kEdgeMargin};
}

} // namespace

TessaryThemeTree::TessaryThemeTree(TessaryForm& owner) : m_owner(owner) {}

// Each control docks left after the one before, so the row reads tree, splitter, properties,
// splitter. The minimum size stops a drag from making a panel narrower than 120.
void TessaryThemeTree::build(kit::Control& root) {
    buildTreePanel(root);
    m_splTree = &root.addPlaced<kit::Splitter>({.name = "splTree", .align = Align::Left});
    buildPropsPanel(root);
    m_splProps = &root.addPlaced<kit::Splitter>({.name = "splProps", .align = Align::Left});
    for (kit::Splitter* splitter : {m_splTree, m_splProps})
        splitter->setMinSize(kPanelMinWidth);
}

void TessaryThemeTree::buildTreePanel(kit::Control& root) {
    m_pnlTree =
        &root.addPlaced<kit::Panel>({.name = "pnlTree", .align = Align::Left, .size = {kTreeWidth, 0}});
    m_tvTheme = &m_pnlTree->addPlaced<kit::TreeView>(
        {.name = "tvTheme", .align = Align::Client, .margins = {4, 4, 4, 4}});
    kit::TreeNode* effects = nullptr;
    for (const ItemText& item : kItems) {
        // Items after VisualEffects become its children; `effects` has already been set by the
        // VisualEffects entry earlier in the table.
        const bool underEffects = item.item > ThemeItem::VisualEffects;
        kit::TreeNode& node =
            underEffects ? effects->addNode(Lang(item.text)) : m_tvTheme->addNode(Lang(item.text));
        node.setTag(static_cast<int>(item.item));
        m_nodes[IndexOf(item.item)] = &node;
        if (item.item == ThemeItem::VisualEffects)
            effects = &node;
    }
    effects->setExpanded(true);
    // The Visualizer item starts hidden in the tree, and setItemVisible can show it later.
    m_nodes[IndexOf(ThemeItem::Visualizer)]->setVisible(false);
    // The node's tag holds its ThemeItem, set just above. When nothing is selected, nothing is
    // reported.
    m_tvTheme->onChange = [this](kit::TreeView&) {
        if (kit::TreeNode* node = m_tvTheme->selected())
            m_owner.self.SelectItem(static_cast<ThemeItem>(node->tag()));
    };
    m_tvTheme->onKeyDown = [this](kit::Control&, kit::KeyEvent& e) { treeKeyDown(e); };
}

// The property panel's tab control holds one tab per item, each hidden until its item is selected.
void TessaryThemeTree::buildPropsPanel(kit::Control& root) {
    m_pnlProps =
        &root.addPlaced<kit::Panel>({.name = "pnlProps", .align = Align::Left, .size = {kPropsWidth, 0}});
    m_tcProps = &m_pnlProps->addPlaced<kit::TabControl>(
        {.name = "tcProps", .align = Align::Client, .margins = {4, 4, 4, 4}});
    for (const ItemText& item : kItems) {
        kit::TabItem& tab = m_tcProps->addTab(Lang(item.text));
        tab.setTag(static_cast<int>(item.item));
        tab.setTabVisible(false); // one tab at a time: the selected item's
        m_tabs[IndexOf(item.item)] = &tab;
    }
}

// The gallery upload has no button: its key works only where the theme tree has the focus.
void TessaryThemeTree::treeKeyDown(kit::KeyEvent& e) {
    // Any modifier set that contains both Ctrl and Alt qualifies, so Ctrl+Alt+Shift+F9 also
    // triggers the upload.
    const bool ctrlAlt = e.shift.contains(kit::ShiftKey::Ctrl) && e.shift.contains(kit::ShiftKey::Alt);
    if (e.key != kKeyF9 || !ctrlAlt)
        return;
    // The key is marked handled even when no upload handler is set, so it does not travel further.
    e.handled = true;
    if (m_owner.self.onUploadToGallery)
        m_owner.self.onUploadToGallery();
}

void TessaryThemeTree::InitTreeViewItems() {
    // For example, the Floating Particles node gets the tag text "effects.particles".
    for (const ItemText& item : kItems)
        m_nodes[IndexOf(item.item)]->setTagString(std::string(item.object));
}

void TessaryThemeTree::placeSides(PanelLayout style) {
    // AllRight puts both panels on the right and AllLeft puts both on the left. Any other style
    // puts the tree on the left and the properties on the right.
    const Align treeSide = style == PanelLayout::AllRight ? Align::Right : Align::Left;
    const Align propsSide = style == PanelLayout::AllLeft ? Align::Left : Align::Right;
    // A splitter follows its panel in the child order, so it docks on the panel's inner side.
    m_pnlTree->setAlign(treeSide);
    m_pnlTree->margins().setInsets(PanelMargins(treeSide, true));
    m_splTree->setAlign(treeSide);
    m_pnlProps->setAlign(propsSide);
    // The tree panel is always outermost on its side. The property panel gets the side margin only
    // when it sits alone on the other side.
    m_pnlProps->margins().setInsets(PanelMargins(propsSide, propsSide != treeSide));
    m_splProps->setAlign(propsSide);
}

kit::TabItem& TessaryThemeTree::tab(ThemeItem item) {
    return *m_tabs[IndexOf(item)];
}

void TessaryThemeTree::select(ThemeItem item) {
    const std::size_t index = IndexOf(item);
    kit::TabItem& shown = *m_tabs[index];
    // Every other tab is hidden, so only the selected item's tab header is ever visible.
    for (kit::TabItem* other : m_tabs)
        other->setTabVisible(other == &shown);
    m_tcProps->setActiveTab(shown);
    // Notify::No keeps onChange from calling SelectItem again. The check skips reselecting a node
    // that is already selected.
    if (m_tvTheme->selected() != m_nodes[index])
        m_tvTheme->setSelected(m_nodes[index], kit::Notify::No);
}

ThemeItem TessaryThemeTree::selectedItem() const {
    const kit::TabItem* tab = m_tcProps->activeTab();
    // With no active tab, the result falls back to Information.
    return tab ? static_cast<ThemeItem>(tab->tag()) : ThemeItem::Information;
}

bool TessaryThemeTree::isItemVisible(ThemeItem item) const {
    // This reports only the tree node's visibility, not the tab's.
    return m_nodes[IndexOf(item)]->isVisible();
}

void TessaryThemeTree::setItemVisible(ThemeItem item, bool visible) {
    m_nodes[IndexOf(item)]->setVisible(visible);
}

} // namespace Tessary
