// A tree view: nodes in rows, indented by level, expanded and collapsed, one selected.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"
#include "kit/widgets/TreeNode.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

class ImageList;

// Rows are the visible nodes whose ancestors are all expanded, top to bottom. A left or right
// press on a row selects its node (onChange); a left press on the expander mark, or a double
// click on a row, expands or collapses it. Keys (when focused): Up and Down move the selection a
// row, Home and End to the ends, Right expands (or moves to the first child), Left collapses (or
// moves to the parent). The selected row is scrolled into view. The mouse is not captured.
class TreeView : public Control {
public:
    static constexpr float kRowHeight = 20;
    static constexpr float kIndent = 16;
    static constexpr float kWheelStep = 60; // dips per wheel notch

    TreeView();
    ~TreeView() override;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    std::size_t nodeCount() const { return m_nodes.size(); } // top level
    TreeNode& node(std::size_t i) const { return *m_nodes[i]; }
    TreeNode& addNode(std::string_view text);
    void removeNode(TreeNode& node);
    void clear();

    TreeNode* selected() const { return m_selected; }
    void setSelected(TreeNode* node, Notify notify = Notify::Yes);

    // Rows as now shown, and the node of the row under p (local), nullptr for none.
    std::vector<TreeNode*> rows() const;
    TreeNode* nodeAt(PointF p) const;
    float scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(float offset);

    void setImages(const ImageList* images); // not owned
    const TextSettings& textSettings() const { return m_textSettings; }
    void setTextSettings(const TextSettings& settings);

    std::function<void(TreeView&)> onChange;
    // After a node was expanded or collapsed, by the user or in code.
    std::function<void(TreeView&, TreeNode&)> onExpandChange;

protected:
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void dblClick() override;
    void keyDown(KeyEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;

private:
    friend class TreeNode;
    void nodeExpandChanged(TreeNode& node);
    void nodeLeaving(TreeNode& node); // hidden or about to be freed
    void revealSelected();
    int rowOf(const TreeNode* node, const std::vector<TreeNode*>& rows) const;
    void moveSelection(int key);

    std::vector<std::unique_ptr<TreeNode>> m_nodes;
    TreeNode* m_selected = nullptr;      // one of the nodes
    const ImageList* m_images = nullptr; // not owned
    TextSettings m_textSettings;
    float m_scrollOffset = 0;
};

} // namespace kit
