// The designer's theme tree and its property panel: the tree view's fixed items, one property tab
// per item with only the selected item's showing, the two panels' splitters, and the side each
// panel takes in the chosen layout.
#pragma once

#include "designer/FrmTessary.h"

#include <array>
#include <cstddef>

namespace kit {
class Panel;
class Splitter;
class TabControl;
class TabItem;
class TreeNode;
class TreeView;
} // namespace kit

namespace Tessary {

class TessaryForm;

class TessaryThemeTree {
public:
    static constexpr std::size_t kItemCount = 9;

    explicit TessaryThemeTree(TessaryForm& owner);
    TessaryThemeTree(const TessaryThemeTree&) = delete;
    TessaryThemeTree& operator=(const TessaryThemeTree&) = delete;

    // The tree panel, the property panel and their splitters, each after the one before on the root.
    void build(kit::Control& root);
    // Each fixed item remembers the path of its object in the theme tree (its tag text).
    void InitTreeViewItems();
    void placeSides(PanelLayout style);

    // The item's property tab (shown only while the item is selected).
    kit::TabItem& tab(ThemeItem item);
    // Shows the item's tab alone and selects its tree item, without telling the tree's handler.
    void select(ThemeItem item);
    ThemeItem selectedItem() const;
    bool isItemVisible(ThemeItem item) const;
    void setItemVisible(ThemeItem item, bool visible);

private:
    void buildTreePanel(kit::Control& root);
    void buildPropsPanel(kit::Control& root);
    void treeKeyDown(kit::KeyEvent& e);

    TessaryForm& m_owner;
    kit::Panel* m_pnlTree = nullptr; // the controls: not owned, in the form's tree
    kit::Panel* m_pnlProps = nullptr;
    kit::Splitter* m_splTree = nullptr;  // beside the tree panel, on its inner side
    kit::Splitter* m_splProps = nullptr; // beside the property panel, likewise
    kit::TreeView* m_tvTheme = nullptr;
    std::array<kit::TreeNode*, kItemCount> m_nodes{};
    kit::TabControl* m_tcProps = nullptr;
    std::array<kit::TabItem*, kItemCount> m_tabs{};
};

} // namespace Tessary
