#include "kit/widgets/TreeNode.h"

#include "kit/widgets/TreeView.h"

#include <algorithm>

namespace kit {

int TreeNode::level() const {
    int level = 0;
    for (const TreeNode* p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

void TreeNode::setText(std::string_view text) {
    m_text = text;
    m_tree.repaint();
}

void TreeNode::setImageIndex(int index) {
    m_imageIndex = index;
    m_tree.repaint();
}

void TreeNode::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible)
        m_tree.nodeLeaving(*this);
    m_tree.repaint();
}

void TreeNode::setExpanded(bool expanded) {
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_tree.nodeExpandChanged(*this);
}

bool TreeNode::isSelected() const {
    return m_tree.selected() == this;
}

TreeNode& TreeNode::addNode(std::string_view text) {
    m_children.push_back(std::make_unique<TreeNode>(m_tree, this, text));
    m_tree.repaint();
    return *m_children.back();
}

void TreeNode::removeNode(TreeNode& child) {
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end())
        return;
    m_tree.nodeLeaving(child);
    m_children.erase(it);
    m_tree.repaint();
}

bool TreeNode::isAncestorOf(const TreeNode& other) const {
    for (const TreeNode* p = other.m_parent; p; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

} // namespace kit
