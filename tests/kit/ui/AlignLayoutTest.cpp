#include "kit/ui/AlignLayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using kit::Align;
using kit::AlignItem;
using kit::Insets;
using kit::RectF;
using kit::Side;

constexpr RectF kParent{0, 0, 200, 100};
constexpr RectF kChild{20, 30, 60, 50}; // 40 x 20

AlignItem item(Align align, Insets margins = {}) {
    return {align, kit::kDefaultAnchors, margins, kChild, kChild, {200, 100}};
}

// One child alone in a 200 x 100 parent with padding 10/5/10/5 and margins 1/2/3/4: the space
// left is {10, 5, 190, 95}, less the margins {11, 7, 187, 91} (176 x 84).
TEST(AlignLayoutTest, EachModeAloneWithMarginsAndPadding) {
    const struct {
        Align align;
        RectF expected;
    } cases[] = {
        {Align::None, kChild},
        {Align::Top, {11, 7, 187, 27}},
        {Align::Left, {11, 7, 51, 91}},
        {Align::Right, {147, 7, 187, 91}},
        {Align::Bottom, {11, 71, 187, 91}},
        {Align::MostTop, {11, 7, 187, 27}},
        {Align::MostBottom, {11, 71, 187, 91}},
        {Align::MostLeft, {11, 7, 51, 91}},
        {Align::MostRight, {147, 7, 187, 91}},
        {Align::Client, {11, 7, 187, 91}},
        {Align::Contents, {1, 2, 197, 96}}, // the whole parent: padding does not count
        {Align::Center, {79, 39, 119, 59}},
        {Align::VertCenter, {11, 39, 187, 59}},
        {Align::HorzCenter, {79, 7, 119, 91}},
        {Align::Horizontal, {11, 30, 187, 50}},
        {Align::Vertical, {20, 7, 60, 91}},
        {Align::Scale, kChild}, // the parent has its design size
        {Align::Fit, {15, 7, 183, 91}}, // 2:1 kept: 168 x 84
        {Align::FitLeft, {11, 7, 179, 91}},
        {Align::FitRight, {19, 7, 187, 91}},
    };
    static_assert(std::size(cases) == std::size(kit::kAlignNames));
    for (const auto& c : cases) {
        std::vector<AlignItem> items{item(c.align, {1, 2, 3, 4})};
        kit::alignItems(kParent, {10, 5, 10, 5}, items);
        EXPECT_EQ(items[0].bounds, c.expected) << kit::kAlignNames[static_cast<int>(c.align)];
    }
}

// The order: Most* first, then the sides in child order, then the rest in what is left.
TEST(AlignLayoutTest, OrderOfModes) {
    const struct {
        const char* what;
        std::vector<Align> aligns;
        std::vector<RectF> expected;
    } cases[] = {
        {"a later MostLeft goes before an earlier Top", {Align::Top, Align::MostLeft},
         {{40, 0, 200, 20}, {0, 0, 40, 100}}},
        {"Left then Top in child order", {Align::Left, Align::Top}, {{0, 0, 40, 100}, {40, 0, 200, 20}}},
        {"Top then Left in child order", {Align::Top, Align::Left}, {{0, 0, 200, 20}, {0, 20, 40, 100}}},
        {"Client takes what the later strips leave", {Align::Client, Align::Top, Align::Bottom},
         {{0, 20, 200, 80}, {0, 0, 200, 20}, {0, 80, 200, 100}}},
        {"stacked tops", {Align::Top, Align::Top, Align::MostTop},
         {{0, 20, 200, 40}, {0, 40, 200, 60}, {0, 0, 200, 20}}},
        {"Contents ignores the strips", {Align::Top, Align::Contents}, {{0, 0, 200, 20}, {0, 0, 200, 100}}},
        {"Center in the space left", {Align::Left, Align::Center}, {{0, 0, 40, 100}, {100, 40, 140, 60}}},
    };
    for (const auto& c : cases) {
        std::vector<AlignItem> items;
        for (Align a : c.aligns)
            items.push_back(item(a));
        kit::alignItems(kParent, {}, items);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].bounds, c.expected[i]) << c.what << ", child " << i;
    }
}

// Strips that do not fit leave no negative room to later strips' sizes.
TEST(AlignLayoutTest, StripsLargerThanTheParent) {
    std::vector<AlignItem> items{item(Align::Top), item(Align::Top), item(Align::Client)};
    kit::alignItems({0, 0, 200, 30}, {}, items);
    EXPECT_EQ(items[1].bounds, (RectF{0, 20, 200, 40}));
    EXPECT_LE(items[2].bounds.height(), 0); // the control clamps a negative size to 0
}

// The design rectangle sits in a 200 x 100 parent that grows to 300 x 150.
TEST(AlignLayoutTest, AnchorsAndScaleFollowTheParentsGrowth) {
    const struct {
        const char* what;
        Align align;
        kit::Anchors anchors;
        RectF expected;
    } cases[] = {
        {"left top stays", Align::None, kit::kDefaultAnchors, kChild},
        {"right bottom moves", Align::None, {Side::Right, Side::Bottom}, {120, 80, 160, 100}},
        {"all sides stretch", Align::None, kit::kAllSides, {20, 30, 160, 100}},
        {"no sides keep the centre", Align::None, {}, {70, 55, 110, 75}},
        {"left right stretch, vertically centred", Align::None, {Side::Left, Side::Right}, {20, 55, 160, 75}},
        {"Scale", Align::Scale, kit::kDefaultAnchors, {30, 45, 90, 75}},
    };
    for (const auto& c : cases) {
        AlignItem one = item(c.align);
        one.anchors = c.anchors;
        std::vector<AlignItem> items{one};
        kit::alignItems({0, 0, 300, 150}, {}, items);
        EXPECT_EQ(items[0].bounds, c.expected) << c.what;
    }
}

// Fit keeps the design's aspect, so fitting again and again does not drift.
TEST(AlignLayoutTest, FitKeepsTheDesignAspect) {
    std::vector<AlignItem> items{item(Align::Fit)};
    for (float width : {300.0f, 77.0f, 301.0f, 200.0f}) {
        kit::alignItems({0, 0, width, 100}, {}, items);
        EXPECT_FLOAT_EQ(items[0].bounds.width(), 2 * items[0].bounds.height()) << width;
    }
}

} // namespace
