/*
 * Tests the helpers that read and set kit objects through simpler values: a gradient's direction
 * and its start and stop colours, a stroke's size, a point value, a control's whole-number
 * position and rotation, and which list items are checked. Each test builds the kit object
 * directly, calls the helpers and checks the object's own fields, so the mapping between helper
 * values and kit fields is pinned in both directions.
 */
#include "shared/KClassHelper.h"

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
        // The start is moved off every table pair first, so each setDirection is seen to write
        // both points.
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
    // Any pair not in the table reads as gdVertical: both a half-moved start and {1,0} to {1,1}.
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
    g.startPosition = {1, 0};
    g.stopPosition = {1, 1};
    EXPECT_EQ(getDirection(g), TKGradientDirection::gdVertical);
}

TEST(KClassHelper, DirectionOutsideTheFourChangesNoPoint) {
    kit::Gradient g;
    setDirection(g, TKGradientDirection::gdBackwardDiagonal);
    for (const int value : {-1, 4, 100}) {
        // Values outside the four leave the backward diagonal's points in place.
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
    // The start colour is point 0 at offset 0 and the stop colour is point 1 at offset 1.
    EXPECT_EQ(g.points[0].offset, 0);
    EXPECT_EQ(g.points[1].offset, 1);

    g.points.resize(1);
    // With one point, SetStopColor adds none and GetStopColor gives 0; with no points, the start
    // colour behaves the same.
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
    // The callback counts the changes the value reports to its owner.
    kit::PointValue position({1, 2}, [&changes] { ++changes; });
    EXPECT_TRUE(eq(position, 1, 2));
    // eq compares exactly: 2.0001 does not match 2.
    EXPECT_FALSE(eq(position, 1, 2.0001f));
    get(position, 7.5f, -3);
    EXPECT_TRUE(eq(position, 7.5f, -3));
    // The get call above changed the value without running the callback.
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
    // SetLeft and SetTop move the 20 by 10 rect and keep its size: 13,-4 to 33,6.
    SetLeft(control, 13);
    SetTop(control, -4);
    EXPECT_EQ(control.absoluteRect(), (kit::RectF{13, -4, 33, 6}));
    // A quarter turn about the relative centre 0.5,0.5 swaps the outer width and height.
    SetRotateAngle(control, 90);
    EXPECT_EQ(GetRotateAngle(control), 90);
    EXPECT_EQ(GetRotateCenter(control), (kit::PointF{0.5f, 0.5f}));
    const kit::RectF turned = control.absoluteRect();
    EXPECT_NEAR(turned.width(), 10, 1e-4);
    EXPECT_NEAR(turned.height(), 20, 1e-4);
}

namespace {

// Items C, d, E and D, all checked, with check boxes shown; changes of the selection and of the
// check marks are counted as the list reports them.
struct LetterList {
    kit::ListBox list;
    int selectionChanges = 0;
    int checkChanges = 0;

    LetterList() {
        list.setShowCheckboxes(true);
        for (const char* text : {"C", "d", "E", "D"})
            list.addItem(text).setChecked(true);
        // The selection is set before the handlers are attached, so setup changes are not counted.
        list.setItemIndex(1);
        list.onChange = [this](kit::ListBox&) { ++selectionChanges; };
        list.onChangeCheck = [this](kit::ListBox&, kit::ListBoxItem&) { ++checkChanges; };
    }

    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (const kit::ListBoxItem* item : list.items())
            out.push_back(item->isChecked());
        return out;
    }
};

} // namespace

TEST(KClassHelper, OnlyCheckItemChecksAndSelectsThatItemAlone) {
    LetterList f;
    f.list.item(2)->setChecked(false);
    // With item 2 unchecked and the counter reset, OnlyCheckItem's own events give 4: three items
    // unchecked plus item 2 checked. The selection moves once, from 1 to 2.
    f.checkChanges = 0;
    OnlyCheckItem(f.list, *f.list.item(2));
    EXPECT_EQ(f.checks(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(f.list.itemIndex(), 2);
    EXPECT_TRUE(f.list.item(2)->isSelected());
    EXPECT_EQ(f.selectionChanges, 1);
    EXPECT_EQ(f.checkChanges, 4);
}

TEST(KClassHelper, OnlyCheckItemOfAnotherListUnchecksAllAndKeepsTheSelection) {
    LetterList f;
    kit::ListBox other;
    // An item from another list matches none of these: all four are unchecked, selection 1 is kept
    // and no selection event fires.
    OnlyCheckItem(f.list, other.addItem("C"));
    EXPECT_EQ(f.checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(f.list.itemIndex(), 1);
    EXPECT_EQ(f.selectionChanges, 0);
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
    // "D" matches both d and D, so text matching ignores case; the last match, 3, is selected.
    for (const auto& c : cases) {
        LetterList f;
        OnlyCheckItemByText(f.list, c.text);
        EXPECT_EQ(f.checks(), c.checks) << c.text;
        EXPECT_EQ(f.list.itemIndex(), c.selected) << c.text;
    }
}
