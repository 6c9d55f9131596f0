#include "kit/widgets/Splitter.h"

#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kit::Align;

// A 400-wide form: a panel docked at one side, the splitter beside it, the rest client.
struct Docked {
    explicit Docked(Align side) {
        panel.setAlign(side);
        panel.setSize({100, 100});
        splitter.setAlign(side);
        splitter.setSize({4, 4});
        splitter.setMinSize(30);
        rest.setAlign(Align::Client);
    }
    uitest::FormFixture f;
    kit::Control& panel = f.form.root().add(std::make_unique<kit::Control>());
    kit::Splitter& splitter = f.form.root().add(std::make_unique<kit::Splitter>());
    kit::Control& rest = f.form.root().add(std::make_unique<kit::Control>());

    // Drags the splitter from its middle by (dx, dy) in two steps, through the router.
    void drag(float dx, float dy) {
        const kit::PointF start = splitter.localToAbsolute({splitter.width() / 2, splitter.height() / 2});
        f.window.press(start);
        f.window.move({start.x + dx / 2, start.y + dy / 2});
        f.window.move({start.x + dx, start.y + dy});
        f.window.release({start.x + dx, start.y + dy});
    }
};

TEST(Splitter, DraggingResizesTheNeighbourWithinItsMinimum) {
    struct Case {
        const char* what;
        Align side;
        float dx, dy;
        float size; // the panel's width (Left/Right) or height (Top/Bottom) after the drag
    };
    const Case cases[] = {
        {"left, wider", Align::Left, 50, 0, 150},
        {"left, narrower", Align::Left, -40, 0, 60},
        {"left, to the minimum", Align::Left, -300, 0, 30},
        {"left, no further than leaves the rest its minimum", Align::Left, 500, 0, 400 - 4 - 30},
        {"right, dragged left widens", Align::Right, -50, 0, 150},
        {"top, down", Align::Top, 0, 60, 160},
        {"bottom, down to the minimum", Align::Bottom, 0, 200, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Docked d(c.side);
        d.drag(c.dx, c.dy);
        const bool vertical = c.side == Align::Left || c.side == Align::Right;
        EXPECT_FLOAT_EQ(vertical ? d.panel.width() : d.panel.height(), c.size);
        EXPECT_EQ(d.splitter.neighbour(), &d.panel);
    }
}

TEST(Splitter, WithoutANeighbourOnItsSideItDoesNothing) {
    Docked d(Align::Left);
    d.panel.setAlign(Align::Top);
    EXPECT_EQ(d.splitter.neighbour(), nullptr);
    const kit::SizeF before = d.panel.size();
    d.drag(50, 0);
    EXPECT_EQ(d.panel.size(), before);
}

} // namespace
