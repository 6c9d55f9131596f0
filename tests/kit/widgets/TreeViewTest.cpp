#include "kit/widgets/TreeView.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/widgets/Keys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::TreeNode;
using kit::TreeView;

// The designer's fixed tree: Information, Background, Visual Effects with three children (one
// hidden), on a view of 200 x 100 at (0, 0): rows 20 high, five in view.
class TreeViewTest : public testing::Test, public uitest::FormFixture {
public:
    TreeViewTest() {
        tree.setBounds({0, 0, 200, 100});
        tree.addNode("Information");
        tree.addNode("Background");
        TreeNode& effects = tree.addNode("Visual Effects");
        for (const char* name : {"Snow", "Rain", "Hidden", "Leaves"})
            effects.addNode(name);
        effects.child(2).setVisible(false);
        tree.onChange = [this](TreeView& t) { changes.push_back(t.selected() ? t.selected()->text() : "-"); };
    }

    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (const TreeNode* n : tree.rows())
            out.push_back(n->text());
        return out;
    }
    TreeNode& effects() { return tree.node(2); }
    static kit::PointF row(int index, float x = 100) { return {x, static_cast<float>(index) * 20 + 10}; }

    TreeView& tree = form.root().add(std::make_unique<TreeView>());
    std::vector<std::string> changes;
};

TEST_F(TreeViewTest, TheExpanderAndDoubleClicksOpenAndCloseNodes) {
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Information", "Background", "Visual Effects"}));
    window.click(row(2, 8)); // on the expander mark
    EXPECT_TRUE(effects().isExpanded());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Information", "Background", "Visual Effects", "Snow",
                                                    "Rain", "Leaves"}));
    EXPECT_TRUE(changes.empty()); // the mark does not select

    clock.advance(1000);
    window.click(row(2));
    window.click(row(2)); // a double click toggles
    EXPECT_FALSE(effects().isExpanded());
    EXPECT_EQ(changes, std::vector<std::string>{"Visual Effects"});
}

TEST_F(TreeViewTest, PressesAndKeysSelectRowsAndFoldingMovesTheSelectionUp) {
    effects().setExpanded(true);
    window.press(row(4), kit::MouseButton::Right); // a right press selects too
    window.release(row(4), kit::MouseButton::Right);
    EXPECT_EQ(tree.selected(), &effects().child(1));
    EXPECT_TRUE(tree.isFocused());

    window.keyDown(kit::keys::kDown); // past the hidden node
    window.keyDown(kit::keys::kDown);
    EXPECT_EQ(tree.scrollOffset(), 20); // the last row scrolled into view
    window.keyDown(kit::keys::kLeft);   // to the parent
    window.keyDown(kit::keys::kLeft);   // collapses
    EXPECT_FALSE(effects().isExpanded());
    window.keyDown(kit::keys::kRight); // expands
    window.keyDown(kit::keys::kRight); // to the first child
    window.keyDown(kit::keys::kHome);
    EXPECT_EQ(changes, (std::vector<std::string>{"Rain", "Leaves", "Visual Effects", "Snow", "Information"}));

    tree.setSelected(&effects().child(3), kit::Notify::No);
    effects().setExpanded(false); // the selection may not vanish from the rows
    EXPECT_EQ(tree.selected(), &effects());
    tree.removeNode(effects());
    EXPECT_EQ(tree.selected(), nullptr);
    EXPECT_EQ(changes.back(), "-");
}

} // namespace
