#include "kit/anim/AnimationDriver.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlClasses.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ToolBar.h"
#include "tests/kit/ui/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::Control;

Control& addNamed(Control& parent, std::string_view name) {
    auto child = std::make_unique<Control>();
    child->setName(name);
    return parent.add(std::move(child));
}

std::vector<std::string> names(const Control& parent) {
    std::vector<std::string> out;
    for (const Control* c : parent.children())
        out.push_back(c->name());
    return out;
}

class ControlTreeTest : public ::testing::Test {
protected:
    ControlTreeTest() { root.setHost(&host); }

    kit::test::TestHost host;
    Control root;
};

TEST_F(ControlTreeTest, FindChildIgnoresCaseAndLooksOneLevelOnly) {
    Control& a = addNamed(root, "Label1");
    addNamed(a, "Inner");
    EXPECT_EQ(root.findChild("label1"), &a);
    EXPECT_EQ(root.findChild("LABEL1"), &a);
    EXPECT_EQ(root.findChild("Inner"), nullptr);
    EXPECT_EQ(root.findChild("Label"), nullptr);
}

TEST_F(ControlTreeTest, FindDescendantSearchesDepthFirst) {
    Control& a = addNamed(root, "a");
    Control& inner = addNamed(a, "Inner");
    Control& deep = addNamed(inner, "target");
    addNamed(root, "target"); // a later sibling of the first branch
    EXPECT_EQ(root.findDescendant("TARGET"), &deep);
    EXPECT_EQ(root.findDescendant("inner"), &inner);
    EXPECT_EQ(a.findDescendant("a"), nullptr); // itself is not below itself
    EXPECT_EQ(root.findDescendant("none"), nullptr);
}

TEST_F(ControlTreeTest, ZOrder) {
    for (const char* n : {"a", "b", "c"})
        addNamed(root, n);
    Control& a = *root.findChild("a");
    a.bringToFront();
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "c", "a"}));
    a.sendToBack();
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "b", "c"}));
    a.setIndex(999);
    EXPECT_EQ(a.index(), 2);
    a.setIndex(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "a", "c"}));
    root.add(std::make_unique<Control>(), 0).setName("first");
    root.add(std::make_unique<Control>(), -999).setName("last");
    EXPECT_EQ(names(root), (std::vector<std::string>{"first", "b", "a", "c", "last"}));
}

// A borrowed child freed by its creator leaves its parent; a parent freed first lets it go.
TEST_F(ControlTreeTest, BorrowedChildren) {
    auto borrowed = std::make_unique<Control>();
    root.attach(*borrowed);
    ASSERT_EQ(root.childCount(), 1u);
    borrowed.reset();
    EXPECT_EQ(root.childCount(), 0u);

    Control other;
    {
        auto parent = std::make_unique<Control>();
        parent->attach(other);
        EXPECT_EQ(other.parent(), parent.get());
    }
    EXPECT_EQ(other.parent(), nullptr);
}

TEST_F(ControlTreeTest, RemoveGivesBackOwnershipAndMovingReparents) {
    Control& a = addNamed(root, "a");
    Control& b = addNamed(root, "b");
    std::unique_ptr<Control> taken = root.remove(a);
    EXPECT_EQ(taken.get(), &a);
    EXPECT_EQ(a.parent(), nullptr);
    b.add(std::move(taken));
    EXPECT_EQ(a.parent(), &b);
    EXPECT_EQ(root.remove(a), nullptr); // not root's child
    Control borrowed;
    root.attach(borrowed);
    EXPECT_EQ(root.remove(borrowed), nullptr); // borrowed: stays its creator's
    EXPECT_EQ(borrowed.parent(), nullptr);
}

// Many children, owned and borrowed, added at the end, the front and the middle and taken out from
// anywhere: the order stays as made and each removal takes out exactly the child named.
TEST_F(ControlTreeTest, ManyChildrenKeepTheirOrderAsTheyComeAndGo) {
    std::vector<std::unique_ptr<Control>> borrowed;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = std::string("c").append(std::to_string(i));
        if (i % 3 == 0) {
            borrowed.push_back(std::make_unique<Control>());
            borrowed.back()->setName(name);
            root.attach(*borrowed.back());
        } else {
            addNamed(root, name);
        }
        expected.push_back(name);
    }
    root.add(std::make_unique<Control>(), 0).setName("front");
    expected.insert(expected.begin(), "front");
    root.add(std::make_unique<Control>(), 150).setName("middle");
    expected.insert(expected.begin() + 150, "middle");
    ASSERT_EQ(names(root), expected);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        ASSERT_EQ(root.child(i)->index(), static_cast<int>(i));

    const auto isBorrowed = [&](const Control& c) {
        return std::any_of(borrowed.begin(), borrowed.end(), [&](const auto& b) { return b.get() == &c; });
    };
    const auto removeAt = [&](std::size_t at) {
        Control& child = *root.child(at);
        const std::unique_ptr<Control> taken = root.remove(child);
        EXPECT_EQ(taken == nullptr, isBorrowed(child)) << child.name();
        EXPECT_EQ(child.parent(), nullptr) << child.name();
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (const std::size_t at : {std::size_t{0}, root.childCount() - 1, std::size_t{150}, std::size_t{1}})
        removeAt(at);
    ASSERT_EQ(names(root), expected);
    // A borrowed child freed by its creator leaves from the middle.
    const auto third = std::find(expected.begin(), expected.end(), "c99");
    expected.erase(third);
    borrowed[33].reset();
    ASSERT_EQ(names(root), expected);
    while (root.childCount() > 2)
        removeAt(root.childCount() % 2 ? root.childCount() - 1 : root.childCount() / 2);
    EXPECT_EQ(names(root), expected);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        EXPECT_EQ(root.child(i)->index(), static_cast<int>(i));
}

// Freeing, hiding or disabling a control gives up capture and focus held in its subtree.
TEST_F(ControlTreeTest, InputIsWithdrawnFromFreedHiddenAndDisabledSubtrees) {
    const struct {
        const char* what;
        void (*act)(Control& root, Control& parent);
    } cases[] = {
        {"freed", [](Control& r, Control& p) { r.remove(p).reset(); }},
        {"hidden", [](Control&, Control& p) { p.setVisible(false); }},
        {"disabled", [](Control&, Control& p) { p.setEnabled(false); }},
        {"removed", [](Control& r, Control& p) { static std::unique_ptr<Control> kept; kept = r.remove(p); }},
    };
    for (const auto& c : cases) {
        Control& parent = addNamed(root, "parent");
        Control& leaf = addNamed(parent, "leaf");
        leaf.setCanFocus(true);
        ASSERT_TRUE(leaf.setFocus());
        leaf.captureMouse();
        ASSERT_TRUE(leaf.isFocused() && leaf.isCaptured());
        c.act(root, parent);
        EXPECT_EQ(host.focus, nullptr) << c.what;
        EXPECT_EQ(host.captured, nullptr) << c.what;
        while (root.childCount() > 0)
            root.remove(*root.child(0));
    }
}

TEST_F(ControlTreeTest, FocusNeedsCanFocusVisibleAndEnabled) {
    Control& parent = addNamed(root, "parent");
    Control& leaf = addNamed(parent, "leaf");
    EXPECT_FALSE(leaf.setFocus());
    leaf.setCanFocus(true);
    parent.setEnabled(false);
    EXPECT_FALSE(leaf.setFocus());
    parent.setEnabled(true);
    parent.setVisible(false);
    EXPECT_FALSE(leaf.setFocus());
    parent.setVisible(true);
    EXPECT_TRUE(leaf.setFocus());
    Control loose;
    loose.setCanFocus(true);
    EXPECT_FALSE(loose.setFocus()); // on no form
}

TEST_F(ControlTreeTest, PostToAFreedControlDoesNothing) {
    kit::ManualDispatcher dispatcher;
    auto control = std::make_unique<Control>();
    int ran = 0;
    dispatcher.post(control->token(), [&] { ++ran; });
    dispatcher.post(control->token(), [&] { ++ran; });
    dispatcher.processPending();
    EXPECT_EQ(ran, 2);
    dispatcher.post(control->token(), [&] { ++ran; });
    control.reset();
    dispatcher.processPending();
    EXPECT_EQ(ran, 2);
}

// What holds a control from outside its tree hears of its freeing, also as part of its parent's.
TEST_F(ControlTreeTest, OnFreeingTellsOfEachFreedControlOnce) {
    std::vector<std::string> freed;
    const auto record = [&](Control& c) { freed.push_back(c.name()); };
    Control& parent = addNamed(root, "parent");
    addNamed(parent, "child").onFreeing = record;
    parent.onFreeing = record;
    Control& kept = addNamed(root, "kept");
    kept.onFreeing = record;
    root.remove(parent).reset();
    EXPECT_EQ(freed, (std::vector<std::string>{"parent", "child"}));
    std::unique_ptr<Control> taken = root.remove(kept);
    EXPECT_EQ(freed.size(), 2u); // taken out of the tree is not freed
}

TEST_F(ControlTreeTest, OwnedAnimationsDriveAPathAndStopWithTheControl) {
    kit::ManualClock clock;
    kit::ManualTimerService timers(clock);
    kit::AnimationDriver driver(timers, clock);
    Control& c = addNamed(root, "c");
    auto& move = c.addAnimation(std::make_unique<kit::FloatAnimation>(driver, c, c.token(), "Position.X"));
    move.setDuration(0.1);
    move.setStopValue(100);
    move.start();
    timers.advance(48);
    EXPECT_NEAR(c.x(), 48, 1);
    EXPECT_EQ(driver.runningCount(), 1u);
    root.remove(c).reset();
    EXPECT_EQ(driver.runningCount(), 0u);
    timers.advance(100); // nothing touches the freed control
}

TEST_F(ControlTreeTest, ClassesAreCreatedByName) {
    kit::ControlClasses classes;
    kit::registerControlClasses(classes);
    std::unique_ptr<Control> made = classes.create("control");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->classInfo(), &Control::staticClass());
    EXPECT_EQ(classes.create("Nothing"), nullptr);
}

// A control whose constructor takes an argument, as a busy mark takes its animation driver.
class Counter final : public Control {
public:
    explicit Counter(int start) : value(start) {}
    int value;
};

TEST_F(ControlTreeTest, AddPlacedNamesSizesAlignsAndLabelsTheChild) {
    root.setBounds(0, 0, 200, 100);
    auto& label = root.addPlaced<kit::Label>(
        {.name = "lbOK", .align = kit::Align::Right, .size = {80, 28}, .margins = {1, 2, 3, 4}, .text = "OK"});
    EXPECT_EQ(label.parent(), &root);
    EXPECT_EQ(label.name(), "lbOK");
    EXPECT_EQ(label.align(), kit::Align::Right);
    EXPECT_EQ(label.margins().insets(), (kit::Insets{1, 2, 3, 4}));
    EXPECT_EQ(label.text(), "OK");
    // Right keeps the width and takes the height between the margins.
    EXPECT_EQ(label.boundsRect(), (kit::RectF{117, 2, 197, 96}));

    auto& counter = root.addPlaced<Counter>(
        {.name = "counter", .position = {10, 20}, .size = {30, 40}, .hitTestable = false}, 7);
    EXPECT_EQ(counter.value, 7);
    EXPECT_EQ(counter.align(), kit::Align::None);
    EXPECT_EQ(counter.boundsRect(), (kit::RectF{10, 20, 40, 60}));
    EXPECT_FALSE(counter.isHitTestable());
    EXPECT_EQ(root.findChild("counter"), &counter);
}

TEST_F(ControlTreeTest, AddPlacedKeepsWhatItIsNotGiven) {
    const kit::Button plain;
    auto& button = root.addPlaced<kit::Button>({.name = "bt"});
    EXPECT_EQ(button.size(), plain.size());
    EXPECT_EQ(button.text(), plain.text());
    EXPECT_TRUE(button.isHitTestable());
    EXPECT_FALSE(root.addPlaced<kit::Layout>({.name = "ly"}).isHitTestable());
    EXPECT_EQ(root.addPlaced<kit::ToolBar>({.name = "bar"}).align(), kit::Align::Top);
}

} // namespace
