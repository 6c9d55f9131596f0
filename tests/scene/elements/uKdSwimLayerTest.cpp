#include "scene/elements/uKdSwimLayer.h"

#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KRtti.h"
#include "shared/KUtils.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using uKdSwimLayer::TkdSwimLayer;
using uKdSwimLayer::TSwimDirection;
using uKdSwimLayer::TSwimStyle;

// A 40 x 20 layer in a 100 x 100 area, on the manual clock. The swim timer first fires at the
// first 10 ms tick after the start, then every 50 ms.
struct SwimFixture {
    scene::ManualSceneRuntime rt;
    kit::Control area;
    TkdSwimLayer& layer = area.add(std::make_unique<TkdSwimLayer>(rt.runtime()));
    std::vector<std::string> turns;

    SwimFixture() {
        area.setBounds(0, 0, 100, 100);
        layer.setBounds(0, 0, 40, 20);
        layer.OnSwimToLeftEvent = [this](TkdSwimLayer&) { turns.push_back("left"); };
        layer.OnSwimToRightEvent = [this](TkdSwimLayer&) { turns.push_back("right"); };
        layer.OnSwimToUpEvent = [this](TkdSwimLayer&) { turns.push_back("up"); };
        layer.OnSwimToDownEvent = [this](TkdSwimLayer&) { turns.push_back("down"); };
    }
    // Starts swimming and runs the first step.
    void start() {
        layer.setSwim(true);
        rt.advance(10);
    }
    void step(int count = 1) { rt.advance(50 * count); }
    float along() const { return layer.Style() == TSwimStyle::swVert ? layer.y() : layer.x(); }
};

// Straight across and straight up and down, without random speed, each step is exact: without
// KeepInRange the layer leaves its area and turns 2 past it (width + 2, -width - 2); with it, it
// turns as its far edge meets the area's. Swimming starts in StartDirection on the style's axis,
// so the vertical style, started with the default sdRight, moves at all (downwards).
TEST(TkdSwimLayer, TurnsWhereItsAxisEnds) {
    struct Row {
        TSwimStyle style;
        bool keepInRange;
        TSwimDirection start;
        float from; // along the axis
        std::vector<float> positions; // after each step
        std::vector<std::string> turns; // including the start's
    };
    const Row rows[] = {
        {TSwimStyle::swHorz, false, TSwimDirection::sdRight, 94, {98, 102, 98}, {"right", "left"}},
        {TSwimStyle::swHorz, false, TSwimDirection::sdLeft, -34, {-38, -42, -38}, {"left", "right"}},
        {TSwimStyle::swHorz, true, TSwimDirection::sdRight, 52, {56, 60, 56}, {"right", "left"}},
        {TSwimStyle::swHorz, true, TSwimDirection::sdLeft, 8, {4, 0, 4}, {"left", "right"}},
        {TSwimStyle::swVert, false, TSwimDirection::sdRight, 94, {98, 102, 98}, {"down", "up"}},
        {TSwimStyle::swVert, false, TSwimDirection::sdUp, -14, {-18, -22, -18}, {"up", "down"}},
        {TSwimStyle::swVert, true, TSwimDirection::sdDown, 72, {76, 80, 76}, {"down", "up"}},
        {TSwimStyle::swVert, true, TSwimDirection::sdLeft, 8, {4, 0, 4}, {"up", "down"}},
    };
    for (const Row& row : rows) {
        SwimFixture f;
        f.layer.setStyle(row.style);
        f.layer.setKeepInRange(row.keepInRange);
        f.layer.setStartDirection(row.start);
        f.layer.setRandomSpeed(false);
        f.layer.setSpeed(4);
        if (row.style == TSwimStyle::swVert)
            f.layer.setY(row.from);
        else
            f.layer.setX(row.from);
        std::vector<float> positions;
        f.start();
        positions.push_back(f.along());
        f.step();
        positions.push_back(f.along());
        f.step();
        positions.push_back(f.along());
        EXPECT_EQ(positions, row.positions) << static_cast<int>(row.style) << " " << row.from;
        EXPECT_EQ(f.turns, row.turns) << static_cast<int>(row.style) << " " << row.from;
        EXPECT_EQ(f.layer.swimParam().Speed, 4);
    }
}

// The fish changes its speed at random: wherever it turns, it has just crossed the turning line.
TEST(TkdSwimLayer, TheFishTurnsJustPastItsArea) {
    KUtils::SetRandomSeed(11);
    SwimFixture f;
    f.layer.setTopLimit(0);
    f.layer.setBottomLimit(0);
    std::vector<float> rightTurns;
    std::vector<float> leftTurns;
    f.layer.OnSwimToLeftEvent = [&](TkdSwimLayer& l) { rightTurns.push_back(l.x()); };
    f.layer.OnSwimToRightEvent = [&](TkdSwimLayer& l) { leftTurns.push_back(l.x()); };
    f.start();
    f.step(2000);
    ASSERT_GT(rightTurns.size(), 3u);
    ASSERT_GT(leftTurns.size(), 3u);
    for (float x : rightTurns) {
        EXPECT_GE(x, 102);
        EXPECT_LT(x, 102 + 5);
    }
    leftTurns.erase(leftTurns.begin()); // the start's
    for (float x : leftTurns) {
        EXPECT_LE(x, -42);
        EXPECT_GT(x, -42 - 5);
    }
    EXPECT_EQ(f.layer.y(), 0) << "no drift with both limits 0";
}

// The swim area is the parent's local rectangle, bounded above and below by the limits: a
// percentage of its height (rounded, halves to even) off BaseY, BaseY itself for 0, the edge
// for a negative limit, and never beyond the parent's edges.
TEST(TkdSwimLayer, TheLimitsBoundTheSwimArea) {
    struct Row {
        float height;
        float baseY;
        int top;
        int bottom;
        float areaTop;
        float areaBottom;
    };
    const Row rows[] = {
        {1000, 300, 10, 10, 200, 400}, {1000, 300, 0, 0, 300, 300}, {1000, 300, -1, -2, 0, 1000},
        {1000, 300, 50, 80, 0, 1000},  {25, 10, 10, 30, 8, 18}, // 2.5 -> 2, 7.5 -> 8
        {1000, 300, 0, -1, 300, 1000},
    };
    for (const Row& row : rows) {
        SwimFixture f;
        f.area.setBounds(0, 0, 640, row.height);
        f.layer.setBaseY(row.baseY);
        f.layer.setTopLimit(row.top);
        f.layer.setBottomLimit(row.bottom);
        f.layer.UpdateSwimRect();
        EXPECT_EQ(f.layer.swimRect(), (kit::RectF{0, row.areaTop, 640, row.areaBottom}))
            << row.height << " " << row.top << " " << row.bottom;
    }
}

// The fish drifts a pixel a step and bounces at its limits: with positive limits its top edge
// goes from one to the other; with negative ones its whole body stays in the area.
TEST(TkdSwimLayer, TheFishDriftsBetweenItsLimits) {
    struct Row {
        int top;
        int bottom;
        float minY;
        float maxY;
    };
    const Row rows[] = {{10, 10, 200, 400}, {-1, -1, 0, 1000 - 20}};
    for (const Row& row : rows) {
        KUtils::SetRandomSeed(5);
        SwimFixture f;
        f.area.setBounds(0, 0, 1000, 1000);
        f.layer.setY(300);
        f.layer.UpdateBaseY();
        f.layer.setTopLimit(row.top);
        f.layer.setBottomLimit(row.bottom);
        f.start();
        float lowest = f.layer.y();
        float highest = f.layer.y();
        for (int i = 0; i < 20000; ++i) {
            f.step();
            lowest = std::min(lowest, f.layer.y());
            highest = std::max(highest, f.layer.y());
        }
        // Long enough for this seed's drift to reach both ends.
        EXPECT_EQ(lowest, row.minY) << row.top;
        EXPECT_EQ(highest, row.maxY) << row.top;
    }
}

// The fish keeps its speed within 1..5 whether or not the speed is random; straight across a
// random speed may reach 6 or 7 within a step and is brought back at its end; without random
// speed it stays as set.
TEST(TkdSwimLayer, RandomSpeedsStayWithinTheirBounds) {
    struct Row {
        TSwimStyle style;
        bool random;
        int lowest;
        int highest;
        bool changes;
    };
    const Row rows[] = {
        {TSwimStyle::swFishSwim, true, 1, 5, true},
        {TSwimStyle::swFishSwim, false, 1, 5, true},
        {TSwimStyle::swHorz, true, 1, 7, true},
        {TSwimStyle::swHorz, false, 2, 2, false},
    };
    for (const Row& row : rows) {
        KUtils::SetRandomSeed(3);
        SwimFixture f;
        f.area.setBounds(0, 0, 1000, 1000);
        f.layer.setStyle(row.style);
        f.layer.setRandomSpeed(row.random);
        f.start();
        int lowest = f.layer.Speed();
        int highest = f.layer.Speed();
        bool changed = false;
        for (int i = 0; i < 20000; ++i) {
            f.step();
            lowest = std::min(lowest, f.layer.Speed());
            highest = std::max(highest, f.layer.Speed());
            changed = changed || f.layer.Speed() != 2;
        }
        EXPECT_GE(lowest, row.lowest) << static_cast<int>(row.style) << row.random;
        EXPECT_LE(highest, row.highest) << static_cast<int>(row.style) << row.random;
        EXPECT_EQ(changed, row.changes) << static_cast<int>(row.style) << row.random;
        if (row.style == TSwimStyle::swHorz && row.random) {
            EXPECT_GE(highest, 6) << "straight across, a random speed goes past 5";
        }
    }
}

// A new style moves the direction onto its axis at once: a swimming layer turns (and fires the
// turn) and moves on the new axis at the next step; a direction already on the axis stays.
TEST(TkdSwimLayer, AStyleChangeTurnsTheLayerOntoTheNewAxis) {
    SwimFixture f;
    f.layer.setStyle(TSwimStyle::swHorz);
    f.layer.setRandomSpeed(false);
    f.layer.setStartDirection(TSwimDirection::sdLeft);
    f.layer.setBounds(50, 50, 40, 20);
    f.start();
    EXPECT_EQ(f.layer.x(), 48);

    f.layer.setStyle(TSwimStyle::swVert); // no start direction on the axis: left's counterpart, up
    EXPECT_EQ(f.layer.swimParam().Direction, TSwimDirection::sdUp);
    EXPECT_EQ(f.layer.swimParam().State, "movingup");
    f.step();
    EXPECT_EQ(f.layer.boundsRect(), (kit::RectF{48, 48, 88, 68}));

    f.layer.setStyle(TSwimStyle::swFishSwim); // the start direction lies on this axis
    EXPECT_EQ(f.layer.swimParam().Direction, TSwimDirection::sdLeft);
    f.layer.setStyle(TSwimStyle::swHorz); // still on the axis: no turn
    EXPECT_EQ(f.turns, (std::vector<std::string>{"left", "up", "left"}));

    // A layer not swimming turns without a word.
    f.layer.setSwim(false);
    f.turns.clear();
    f.layer.setStyle(TSwimStyle::swVert);
    EXPECT_EQ(f.layer.swimParam().State, "movingup");
    EXPECT_TRUE(f.turns.empty());
}

// Swimming starts in StartDirection on the style's axis (a random one picks either side);
// stopping keeps the direction and starting again begins anew in StartDirection.
TEST(TkdSwimLayer, SwimmingStartsInTheStartDirection) {
    struct Row {
        TSwimStyle style;
        TSwimDirection start;
        TSwimDirection begins;
    };
    const Row rows[] = {
        {TSwimStyle::swFishSwim, TSwimDirection::sdLeft, TSwimDirection::sdLeft},
        {TSwimStyle::swFishSwim, TSwimDirection::sdDown, TSwimDirection::sdRight},
        {TSwimStyle::swHorz, TSwimDirection::sdUp, TSwimDirection::sdLeft},
        {TSwimStyle::swVert, TSwimDirection::sdUp, TSwimDirection::sdUp},
        {TSwimStyle::swVert, TSwimDirection::sdLeft, TSwimDirection::sdUp},
    };
    for (const Row& row : rows) {
        SwimFixture f;
        f.layer.setStyle(row.style);
        f.layer.setStartDirection(row.start);
        f.layer.setSwim(true);
        EXPECT_EQ(f.layer.swimParam().Direction, row.begins) << static_cast<int>(row.start);
        EXPECT_TRUE(f.layer.Swim());
    }

    SwimFixture f;
    f.layer.setStartDirection(TSwimDirection::sdRandom);
    bool right = false;
    bool left = false;
    for (int i = 0; i < 40; ++i) {
        f.layer.setSwim(true);
        right = right || f.layer.swimParam().Direction == TSwimDirection::sdRight;
        left = left || f.layer.swimParam().Direction == TSwimDirection::sdLeft;
        f.layer.setSwim(false);
        EXPECT_FALSE(f.layer.Swim());
    }
    EXPECT_TRUE(right && left);
}

// A scene file sets the layer by property name, its enumerations by ordinal.
TEST(TkdSwimLayer, ItsPropertiesAreSetByName) {
    SwimFixture f;
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "Style", kit::meta::Value{std::int64_t{2}}));
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "StartDirection", kit::meta::Value{std::string("1")}));
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "topLimit", kit::meta::Value{std::int64_t{10}}));
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "BaseY", kit::meta::Value{std::string("12,5")}));
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "KeepInRange", kit::meta::Value{true}));
    EXPECT_TRUE(KRtti::KSetPropValue(&f.layer, "Swim", kit::meta::Value{true}));
    EXPECT_EQ(f.layer.Style(), TSwimStyle::swVert);
    EXPECT_EQ(f.layer.StartDirection(), TSwimDirection::sdLeft);
    EXPECT_EQ(f.layer.TopLimit(), 10);
    EXPECT_EQ(f.layer.BaseY(), 12.5f);
    EXPECT_TRUE(f.layer.KeepInRange());
    EXPECT_TRUE(f.layer.Swim());
    EXPECT_EQ(f.layer.swimParam().Direction, TSwimDirection::sdUp);
}

// On a form, the layer swims in the client area wherever the window is, and a drag moves it
// with the pointer; the drop makes its Y the new BaseY, so the limits move with it.
struct SwimRuntime {
    scene::ManualSceneRuntime rt; // outlives the form, which owns the layer
};

struct FormSwimFixture : SwimRuntime, uitest::FormFixture {
    TkdSwimLayer& layer = form.root().add(std::make_unique<TkdSwimLayer>(rt.runtime()));

    FormSwimFixture() {
        window.moveTo({1920, 300, 2320, 600}); // a monitor whose top is not 0
        layer.setBounds(100, 100, 40, 20);
        layer.setBaseY(100);
        layer.setTopLimit(10);
        layer.setBottomLimit(10);
    }
};

TEST(TkdSwimLayer, DraggingMovesTheLayerAndItsLimits) {
    FormSwimFixture f;
    f.layer.UpdateSwimRect();
    EXPECT_EQ(f.layer.swimRect(), (kit::RectF{0, 70, 400, 130}));

    f.window.press({110, 105});
    f.window.move({130, 155});
    EXPECT_EQ(f.layer.boundsRect(), (kit::RectF{120, 150, 160, 170}));
    f.window.move({150, 205});
    f.window.release({150, 205});
    EXPECT_EQ(f.layer.boundsRect(), (kit::RectF{140, 200, 180, 220}));
    EXPECT_EQ(f.layer.BaseY(), 200);
    EXPECT_EQ(f.layer.swimRect(), (kit::RectF{0, 170, 400, 230}));

    // Moving without a press drags nothing; nor does the second press of a double click.
    f.window.move({10, 10});
    EXPECT_EQ(f.layer.x(), 140);
    f.clock.advance(1000);
    f.window.click({150, 205});
    f.window.press({150, 205});
    f.window.move({250, 250});
    EXPECT_EQ(f.layer.x(), 140);
    f.window.release({250, 250});
    EXPECT_EQ(f.layer.BaseY(), 200);
}

// A drag that loses the capture still ends and takes its Y as BaseY.
TEST(TkdSwimLayer, ADragEndsWhenTheCaptureIsLost) {
    FormSwimFixture f;
    f.window.press({110, 105});
    f.window.move({110, 125});
    f.window.loseCapture();
    EXPECT_EQ(f.layer.BaseY(), 120);
    f.window.move({110, 200});
    EXPECT_EQ(f.layer.y(), 120);
}

} // namespace
