#include "kit/ui/Control.h"

#include "tests/kit/ui/TestHost.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kit::Align;
using kit::Control;
using kit::RectF;
using kit::Side;
using kit::SizeF;

Control& addChild(Control& parent, Align align, RectF bounds) {
    auto child = std::make_unique<Control>();
    child->setBounds(bounds);
    child->setAlign(align);
    return parent.add(std::move(child));
}

// Sizes itself to its content, as a label does to its text.
class Sized final : public Control {
public:
    SizeF preferredSize() const override { return content; }
    SizeF content{10, 10};
};

TEST(ControlLayoutTest, ResizingTheParentRealignsAndMovesAnchoredChildren) {
    Control parent;
    parent.setBounds(0, 0, 200, 100);
    Control& top = addChild(parent, Align::Top, {0, 0, 50, 20});
    Control& client = addChild(parent, Align::Client, {});
    Control& corner = addChild(parent, Align::None, {150, 70, 190, 90});
    corner.setAnchors({Side::Right, Side::Bottom});
    EXPECT_EQ(client.boundsRect(), (RectF{0, 20, 200, 100}));

    parent.setSize({300, 150});
    EXPECT_EQ(top.boundsRect(), (RectF{0, 0, 300, 20}));
    EXPECT_EQ(client.boundsRect(), (RectF{0, 20, 300, 150}));
    EXPECT_EQ(corner.boundsRect(), (RectF{250, 120, 290, 140}));
    // Shrinking past the child and growing back puts it where it was.
    parent.setSize({20, 20});
    parent.setSize({200, 100});
    EXPECT_EQ(corner.boundsRect(), (RectF{150, 70, 190, 90}));
}

TEST(ControlLayoutTest, ChildChangesRealignTheParent) {
    Control parent;
    parent.setBounds(0, 0, 200, 100);
    Control& top = addChild(parent, Align::Top, {0, 0, 50, 20});
    Control& client = addChild(parent, Align::Client, {});

    top.setHeight(30); // an aligned child sized by hand
    EXPECT_EQ(client.boundsRect(), (RectF{0, 30, 200, 100}));
    top.margins().setBottom(5);
    EXPECT_EQ(client.boundsRect(), (RectF{0, 35, 200, 100}));
    top.setVisible(false); // takes no space
    EXPECT_EQ(client.boundsRect(), (RectF{0, 0, 200, 100}));
    top.setVisible(true);
    parent.padding().setLeft(10);
    EXPECT_EQ(client.boundsRect(), (RectF{10, 35, 200, 100}));
    client.sendToBack(); // order does not matter between Top and Client
    EXPECT_EQ(client.boundsRect(), (RectF{10, 35, 200, 100}));
}

TEST(ControlLayoutTest, AutoSizedChildAsksItsParentToRealign) {
    Control parent;
    parent.setBounds(0, 0, 200, 100);
    auto label = std::make_unique<Sized>();
    label->setAlign(Align::Top);
    Sized& sized = parent.add(std::move(label));
    Control& client = addChild(parent, Align::Client, {});
    sized.setAutoSize(true);
    EXPECT_EQ(client.boundsRect(), (RectF{0, 10, 200, 100}));
    sized.content = {10, 40};
    sized.adjustSize();
    EXPECT_EQ(sized.boundsRect(), (RectF{0, 0, 200, 40})); // the width is the layout's
    EXPECT_EQ(client.boundsRect(), (RectF{0, 40, 200, 100}));
}

// A child that takes a strip makes room as it comes and gives it back as it goes; one placed by
// hand (anchored or scaled) stays where it was put, moves no sibling, and follows the parent's
// later resizes from there.
TEST(ControlLayoutTest, ChildrenComingAndGoingMoveOnlyTheSiblingsTheyMakeRoomFor) {
    Control parent;
    parent.setBounds(0, 0, 200, 100);
    Control& client = addChild(parent, Align::Client, {});
    Control& top = addChild(parent, Align::Top, {0, 0, 50, 20});
    EXPECT_EQ(client.boundsRect(), (RectF{0, 20, 200, 100}));

    parent.setSize({300, 150});
    auto anchored = std::make_unique<Control>();
    anchored->setBounds(RectF{250, 120, 290, 140});
    anchored->setAnchors({Side::Right, Side::Bottom});
    Control& corner = parent.add(std::move(anchored));
    Control& scaled = addChild(parent, Align::Scale, {30, 15, 60, 45});
    EXPECT_EQ(corner.boundsRect(), (RectF{250, 120, 290, 140}));
    EXPECT_EQ(scaled.boundsRect(), (RectF{30, 15, 60, 45}));
    EXPECT_EQ(client.boundsRect(), (RectF{0, 20, 300, 150}));

    std::unique_ptr<Control> taken = parent.remove(top);
    EXPECT_EQ(client.boundsRect(), (RectF{0, 0, 300, 150}));
    taken = parent.remove(scaled);
    EXPECT_EQ(client.boundsRect(), (RectF{0, 0, 300, 150}));
    EXPECT_EQ(corner.boundsRect(), (RectF{250, 120, 290, 140}));

    parent.setSize({200, 100});
    EXPECT_EQ(corner.boundsRect(), (RectF{150, 70, 190, 90}));
    parent.add(std::move(taken));
    parent.setSize({600, 300});
    EXPECT_EQ(scaled.boundsRect(), (RectF{90, 45, 180, 135})); // three times the parent it came back to
}

// Stacks its children as a list does, in childrenAligned.
class Stack final : public Control {
public:
    int stackings = 0;

protected:
    void childrenAligned() override {
        ++stackings;
        float y = 0;
        for (Control* child : children()) {
            child->setBounds(0, y, width(), 10);
            y += 10;
        }
    }
};

// A container that places its children itself does so as each comes and goes, or once at the end
// of an update.
TEST(ControlLayoutTest, AContainerThatPlacesItsChildrenRestacksAsTheyComeAndGo) {
    Stack stack;
    stack.setBounds(0, 0, 50, 100);
    Control& a = addChild(stack, Align::None, {5, 50, 10, 60});
    Control& b = addChild(stack, Align::None, {5, 50, 10, 60});
    Control& c = addChild(stack, Align::None, {5, 50, 10, 60});
    EXPECT_EQ(c.boundsRect(), (RectF{0, 20, 50, 30}));
    stack.remove(b).reset();
    EXPECT_EQ(c.boundsRect(), (RectF{0, 10, 50, 20}));

    stack.beginUpdate();
    const int stackings = stack.stackings;
    Control& d = addChild(stack, Align::None, {5, 50, 10, 60});
    stack.remove(a).reset();
    EXPECT_EQ(stack.stackings, stackings);
    stack.endUpdate();
    EXPECT_EQ(c.boundsRect(), (RectF{0, 0, 50, 10}));
    EXPECT_EQ(d.boundsRect(), (RectF{0, 10, 50, 20}));
}

// Nested updates postpone layout and painting to the outermost end, also for descendants.
TEST(ControlLayoutTest, BeginEndUpdateNests) {
    kit::test::TestHost host;
    Control parent;
    parent.setHost(&host);
    parent.setBounds(0, 0, 200, 100);
    Control& box = addChild(parent, Align::Client, {});
    Control& inner = addChild(box, Align::Client, {});
    host.invalidated.clear();

    parent.beginUpdate();
    parent.beginUpdate();
    parent.setSize({300, 100});
    box.padding().setTop(10);
    parent.endUpdate();
    EXPECT_EQ(box.width(), 200);
    EXPECT_EQ(inner.boundsRect(), (RectF{0, 0, 200, 100}));
    EXPECT_TRUE(host.invalidated.empty());
    parent.endUpdate();
    EXPECT_EQ(box.width(), 300);
    EXPECT_EQ(inner.boundsRect(), (RectF{0, 10, 300, 100}));
    ASSERT_FALSE(host.invalidated.empty());
    EXPECT_EQ(host.invalidated.back(), (RectF{0, 0, 300, 100}));
    parent.endUpdate(); // unmatched: ignored
    EXPECT_FALSE(parent.isUpdating());
}

TEST(ControlLayoutTest, ResizedRunsOnceASizeChanges) {
    Control c;
    int resized = 0;
    c.onResized = [&](Control&) { ++resized; };
    c.setBounds(0, 0, 10, 10);
    c.setX(5);
    c.setBounds(5, 0, 10, 10);
    c.setWidth(-4); // negative sizes are 0
    EXPECT_EQ(c.width(), 0);
    EXPECT_EQ(resized, 2);
}

TEST(ControlLayoutTest, RepaintsGoUpInFormCoordinates) {
    kit::test::TestHost host;
    Control root;
    root.setHost(&host);
    root.setBounds(0, 0, 400, 300);
    Control& panel = addChild(root, Align::None, {100, 50, 300, 250});
    panel.scale().setPoint({2, 2});
    Control& leaf = addChild(panel, Align::None, {10, 10, 20, 30});
    host.invalidated.clear();
    leaf.repaint();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], (RectF{120, 70, 140, 110}));
    host.invalidated.clear();
    leaf.setX(0); // the old place and the new one
    ASSERT_EQ(host.invalidated.size(), 2u);
    EXPECT_EQ(host.invalidated[0], (RectF{120, 70, 140, 110}));
    EXPECT_EQ(host.invalidated[1], (RectF{100, 70, 120, 110}));
}

bool covered(const kit::test::TestHost& host, const RectF& r) {
    for (const RectF& i : host.invalidated)
        if (i.left <= r.left && i.top <= r.top && i.right >= r.right && i.bottom >= r.bottom)
            return true;
    return false;
}

// Children moved by layout are repainted where they were and where they are, and a child that
// is not moved is not asked to repaint.
TEST(ControlLayoutTest, LayoutRepaintsOldAndNewPlaces) {
    kit::test::TestHost host;
    Control root;
    root.setHost(&host);
    root.setBounds(0, 0, 400, 300);
    Control& panel = addChild(root, Align::None, {100, 100, 300, 200});
    addChild(panel, Align::Right, {0, 0, 10, 0}); // first: the tops end beside it
    Control& a = addChild(panel, Align::Top, {0, 0, 0, 20});
    addChild(panel, Align::Top, {0, 0, 0, 20});
    host.invalidated.clear();
    a.margins().setTop(30);
    EXPECT_TRUE(covered(host, {100, 120, 290, 140})); // the second top, before
    EXPECT_TRUE(covered(host, {100, 150, 290, 170})); // and after
    EXPECT_FALSE(covered(host, {290, 100, 300, 200})); // the right strip stays
}

} // namespace
