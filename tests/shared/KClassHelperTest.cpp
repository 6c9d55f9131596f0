#include "KClassHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace KClassHelper;

TEST(KClassHelper, EveryDirectionReadsBackAsSet) {
    struct Case {
        TKGradientDirection direction;
        kit::PointF start, stop;
    } cases[] = {
        {TKGradientDirection::gdVertical, {0, 0}, {0, 1}},
        {TKGradientDirection::gdHorizontal, {0, 0}, {1, 0}},
        {TKGradientDirection::gdForwardDiagonal, {0, 0}, {1, 1}},
        {TKGradientDirection::gdBackwardDiagonal, {1, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        kit::Gradient g;
        g.startPosition = {0.3f, 0.3f};
        setDirection(g, c.direction);
        EXPECT_EQ(g.startPosition, c.start);
        EXPECT_EQ(g.stopPosition, c.stop);
        EXPECT_EQ(getDirection(g), c.direction);
    }
}

TEST(KClassHelper, PointsOffTheTableReadAsVertical) {
    kit::Gradient g;
    g.startPosition = {0.5f, 0};
    g.stopPosition = {1, 0};
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
    g.startPosition = {1, 0};
    g.stopPosition = {1, 1};
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
}

TEST(KClassHelper, DirectionOutsideTheFourChangesNoPoint) {
    kit::Gradient g;
    setDirection(g, TKGradientDirection::gdBackwardDiagonal);
    for (const int value : {-1, 4, 100}) {
        setDirection(g, static_cast<TKGradientDirection>(value));
        EXPECT_EQ(g.startPosition, (kit::PointF{1, 0})) << value;
        EXPECT_EQ(g.stopPosition, (kit::PointF{0, 1})) << value;
    }
}

TEST(KClassHelper, StartAndStopColoursAreTheFirstTwoPoints) {
    kit::Gradient g;
    SetStartColor(g, 0xFF112233);
    SetStopColor(g, 0x80445566);
    EXPECT_EQ(GetStartColor(g), 0xFF112233u);
    EXPECT_EQ(GetStopColor(g), 0x80445566u);
    EXPECT_EQ(g.points[0].offset, 0);
    EXPECT_EQ(g.points[1].offset, 1);

    g.points.resize(1);
    SetStopColor(g, 0xFFFFFFFF);
    EXPECT_EQ(GetStopColor(g), 0u);
    ASSERT_EQ(g.points.size(), 1u);
    g.points.clear();
    SetStartColor(g, 0xFFFFFFFF);
    EXPECT_EQ(GetStartColor(g), 0u);
    EXPECT_TRUE(g.points.empty());
}

TEST(KClassHelper, StrokeSizeIsItsThickness) {
    kit::Stroke s;
    setSize(s, 2.5f);
    EXPECT_EQ(s.thickness, 2.5f);
    EXPECT_EQ(getSize(s), 2.5f);
}

TEST(KClassHelper, SilentPositionSetTellsNoOwner) {
    int changes = 0;
    kit::PointValue position({1, 2}, [&changes] { ++changes; });
    EXPECT_TRUE(eq(position, 1, 2));
    EXPECT_FALSE(eq(position, 1, 2.0001f));
    get(position, 7.5f, -3);
    EXPECT_TRUE(eq(position, 7.5f, -3));
    EXPECT_EQ(changes, 0);
}

TEST(KClassHelper, WholePositionsTruncateTowardsZero) {
    const struct {
        float value;
        int whole;
    } cases[] = {{12.7f, 12}, {-3.9f, -3}, {0.5f, 0}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases) {
        kit::Control control;
        control.setBounds(kit::RectF{c.value, c.value, c.value + 10, c.value + 10});
        EXPECT_EQ(GetLeft(control), c.whole) << c.value;
        EXPECT_EQ(GetTop(control), c.whole) << c.value;
    }
}

TEST(KClassHelper, WholePositionsAndRotationMoveTheControl) {
    kit::Control control;
    control.setBounds(kit::RectF{0, 0, 20, 10});
    SetLeft(control, 13);
    SetTop(control, -4);
    EXPECT_EQ(control.absoluteRect(), (kit::RectF{13, -4, 33, 6}));
    SetRotateAngle(control, 90);
    EXPECT_EQ(GetRotateAngle(control), 90);
    EXPECT_EQ(GetRotateCenter(control), (kit::PointF{0.5f, 0.5f}));
    const kit::RectF turned = control.absoluteRect();
    EXPECT_NEAR(turned.width(), 10, 1e-4);
    EXPECT_NEAR(turned.height(), 20, 1e-4);
}

namespace {

// The little of a list box that the helpers use.
struct FakeItem {
    std::string label;
    bool checked = true;
    const std::string& text() const { return label; }
    void setChecked(bool c) { checked = c; }
};

struct FakeList {
    std::vector<FakeItem> items;
    int selected = 0;
    int count() const { return static_cast<int>(items.size()); }
    FakeItem& item(int i) { return items[static_cast<std::size_t>(i)]; }
    void setItemIndex(int i) { selected = i; }

    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (const FakeItem& item : items)
            out.push_back(item.checked);
        return out;
    }
};

FakeList letters() {
    return FakeList{{{"C"}, {"d"}, {"E"}, {"D"}}};
}

} // namespace

static_assert(CheckListBox<FakeList>);

TEST(KClassHelper, OnlyCheckItemChecksAndSelectsThatItemAlone) {
    FakeList list = letters();
    list.items[2].checked = false;
    OnlyCheckItem(list, list.items[2]);
    EXPECT_EQ(list.checks(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(list.selected, 2);
}

TEST(KClassHelper, OnlyCheckItemByTextChecksEveryMatchAndSelectsTheLast) {
    const struct {
        const char* text;
        std::vector<bool> checks;
        int selected;
    } cases[] = {
        {"D", {false, true, false, true}, 3},
        {"c", {true, false, false, false}, 0},
        {"all", {false, false, false, false}, 1}, // nothing matches: the selection stays
    };
    for (const auto& c : cases) {
        FakeList list = letters();
        list.selected = 1;
        OnlyCheckItemByText(list, c.text);
        EXPECT_EQ(list.checks(), c.checks) << c.text;
        EXPECT_EQ(list.selected, c.selected) << c.text;
    }
}
