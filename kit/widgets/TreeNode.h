// A tree view's node: a text, an image index, tags, and child nodes shown when it is expanded.
#pragma once

#include "kit/meta/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class TreeView;

// Owned by its parent node or by the tree view; changes repaint the tree.
class TreeNode {
public:
    TreeNode(TreeView& tree, TreeNode* parent, std::string_view text)
        : m_tree(tree), m_parent(parent), m_text(text) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    TreeView& tree() const { return m_tree; }
    TreeNode* parent() const { return m_parent; } // nullptr at the top level
    int level() const;                            // 0 at the top level

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    const std::string& tagString() const { return m_tagString; }
    void setTagString(std::string_view tag) { m_tagString = tag; }
    meta::Object* tagObject() const { return m_tagObject; } // not owned
    void setTagObject(meta::Object* tag) { m_tagObject = tag; }

    // A hidden node takes its subtree out of the rows; hiding the selected one clears the selection.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isSelected() const;

    std::size_t childCount() const { return m_children.size(); }
    TreeNode& child(std::size_t i) const { return *m_children[i]; }
    TreeNode& addNode(std::string_view text);
    // Frees the child and its subtree (a selection inside it is cleared).
    void removeNode(TreeNode& child);
    bool isAncestorOf(const TreeNode& other) const;

private:
    friend class TreeView;

    TreeView& m_tree;
    TreeNode* m_parent; // not owned
    std::string m_text;
    int m_imageIndex = -1;
    std::int64_t m_tag = 0;
    std::string m_tagString;
    meta::Object* m_tagObject = nullptr; // not owned
    bool m_visible = true;
    bool m_expanded = false;
    std::vector<std::unique_ptr<TreeNode>> m_children;
};

} // namespace kit
